#include "cli/headless_run.h"

#include <csignal>

#include "engine/compiled.h"
#include "engine/memory.h"
#include "engine/random.h"
#include "engine/step.h"

namespace cli {
namespace {

volatile std::sig_atomic_t g_stop = 0;

// How many steps run between two looks at the stop flag: often enough to stop at once, rare enough to cost
// nothing.
constexpr int64_t kStepsBetweenLooks = 1 << 16;

constexpr int64_t kMicrosPerUnit = 100;

}  // namespace

void RequestStop() { g_stop = 1; }
bool StopRequested() { return g_stop != 0; }

HeadlessRun::HeadlessRun(const RunSettings& settings, RunObserver* listener)
    : settings_(settings),
      listener_(listener),
      clock_(settings.clock_start),
      step_units_(StepUnits(settings.speed)) {}

void HeadlessRun::Start() {
  engine::ResetEngine();
  clock_ = engine::VirtualClock(settings_.clock_start);
  engine::UseClock(clock_);
  engine::SeedRandom(settings_.seed);
  engine::StartSimulation();
  steps_ = 0;
  passes_ = 0;
  cut_ = false;
  halted_ = false;
}

HeadlessRun::End HeadlessRun::Steps(int64_t n) { return Run(steps_ + n, -1); }

HeadlessRun::End HeadlessRun::Passes(int64_t n) { return Run(-1, passes_ + n); }

HeadlessRun::End HeadlessRun::NextMoment() { return Run(steps_ + 1, passes_ + 1); }

// One loop for both kinds of goal: a step goal counts completed steps, a pass goal stops right after the
// block end that ends the pass; with both, the one reached first ends the run. The controller runs bursts of whole steps up to the next block end that
// takes effect; the clock, read only at the start of a pass, is set at those points.
HeadlessRun::End HeadlessRun::Run(int64_t step_goal, int64_t pass_goal) {
  if (halted_) return End::kHalted;
  if (pass_goal >= 0 && passes_ >= pass_goal) return End::kReached;
  for (;;) {
    if (steps_ == step_goal) return End::kReached;
    if (steps_ >= settings_.max_steps) return End::kStepLimit;
    if (StopRequested()) return End::kInterrupted;
    if (cut_) {
      // Instruction 1 of the pass that the last burst began, at the time its step starts.
      clock_.Advance(steps_ * step_units_ * kMicrosPerUnit - clock_.micros());
      cut_ = false;
      engine::StepInstruction(listener_);
      ++steps_;
      continue;
    }
    int64_t limit = settings_.max_steps - steps_;
    if (step_goal >= 0 && step_goal - steps_ < limit) limit = step_goal - steps_;
    if (limit > kStepsBetweenLooks) limit = kStepsBetweenLooks;
    const engine::Burst burst = engine::RunSteps(limit, listener_);
    steps_ += burst.steps;
    switch (burst.end) {
      case engine::StepEnd::kIdle:
        return End::kNothingLeft;
      case engine::StepEnd::kHalted:
        ++passes_;
        ++steps_;  // the halting step is over: nothing more of it runs
        halted_ = true;
        return End::kHalted;
      case engine::StepEnd::kPassEnded:
        ++passes_;
        cut_ = true;
        if (passes_ == pass_goal) return End::kReached;
        break;
      case engine::StepEnd::kStepped:
        break;
    }
  }
}

}  // namespace cli
