#pragma once
// A list run without a screen on exact virtual time. Each step lasts (101 - speed) x 100 microseconds of
// virtual time; the clock fields and the second marker follow the controller's virtual clock from a given
// start, the random marker a generator from a given seed, so a run gives the same result on every machine.
//
// Steps are counted as they complete. The end of a pass falls inside a step: after the block end's work
// and before instruction 1 of the next pass runs. A run that stops there has `steps` completed steps and
// the next one begun; the next run goes on with instruction 1 of that step. The halt also ends a pass, at
// its block end, and completes its step, since nothing more of it runs: a run of the passes or steps up to
// the halt has done what was asked, and only a run that needs a step after it falls short.
//
// A run owns its controller and the list compiled for it, and shares nothing that changes with any other
// run, so that runs go side by side on threads; whether a stop signal has arrived (base/stop_signals.h)
// is the one thing they all look at.
#include <cstdint>

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "engine/observer.h"
#include "engine/tally.h"
#include "syntax/store.h"

namespace scenario {

// The length of a step at a speed, in units of 100 microseconds.
constexpr int64_t StepUnits(int speed) { return 101 - speed; }
inline constexpr int64_t kMicrosPerUnit = 100;

struct RunSettings {
  int speed = 100;  // 1 to 100
  int64_t clock_start = engine::kDefaultStartSeconds;
  uint64_t seed = 1;
  // No run completes more steps than this, all its parts together; the block end that ends the last pass
  // asked for may still run, since the run stops before its step completes.
  int64_t max_steps = 100'000'000;
};

// A listener to a headless run: what each step reports. A step is complete once it has reported its line
// (LineExecuted) or the halt.
using RunObserver = engine::StepObserver;

class HeadlessRun {
 public:
  enum class End : uint8_t {
    kReached,      // the steps or passes asked for have run; the last of them may have ended in the halt
    kHalted,       // the halt marker ended the list at a block end before that
    kStepLimit,    // max_steps steps have run before that
    kNothingLeft,  // the list can execute nothing more (a list of "BE" alone, after its step)
    kInterrupted,  // a stop signal arrived
  };

  // The list of `store` is compiled here, once for every Start. `listener` may be null; so may `tally`,
  // which has every step of the run added to it (tally.h). Both are kept, not owned.
  HeadlessRun(const syntax::AWL_STORE& store, const RunSettings& settings, RunObserver* listener,
              engine::LineTally* tally = nullptr);
  // The controller runs the run's own list.
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // A fresh controller on the list, as at the start of a simulation after program start.
  void Start();

  End Steps(int64_t n);
  // On to the end of the n-th pass from now (0: nothing).
  End Passes(int64_t n);
  // On to the next moment a check can look at: the end of the next step, or the end of a pass when one
  // comes first, inside that step.
  End NextMoment();
  // On to whichever comes first: `step_goal` steps completed in all, or the end of pass `pass_goal` (-1:
  // no such goal). A step goal stops between two steps, also where the next one would end a pass.
  End RunTo(int64_t step_goal, int64_t pass_goal) { return Run(step_goal, pass_goal); }

  // Between the parts of a run its memory is the caller's to read and to change.
  engine::Controller& controller() { return controller_; }
  const engine::Controller& controller() const { return controller_; }
  int64_t steps() const { return steps_; }
  int64_t passes() const { return passes_; }
  bool halted() const { return halted_; }
  // The run stands at the end of a pass: the step that ended it is begun, its instruction 1 not yet run.
  bool at_pass_end() const { return cut_; }
  // The virtual time now, in units of 100 microseconds: `steps` times (101 - speed).
  int64_t Time() const { return steps_ * step_units_; }
  // The same in microseconds; and the length of a step.
  int64_t Micros() const { return Time() * kMicrosPerUnit; }
  int64_t step_micros() const { return step_units_ * kMicrosPerUnit; }

 private:
  End Run(int64_t step_goal, int64_t pass_goal);

  RunSettings settings_;
  RunObserver* listener_;
  engine::LineTally* tally_;
  engine::CompiledList list_;
  engine::Controller controller_;
  int64_t step_units_;
  int64_t steps_ = 0;
  int64_t passes_ = 0;
  bool cut_ = false;  // the step after `steps` has run its block end and not yet its instruction
  bool halted_ = false;
};

}  // namespace scenario
