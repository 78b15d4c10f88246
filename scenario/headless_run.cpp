#include "scenario/headless_run.h"

#include "base/stop_signals.h"

namespace scenario {

using base::StopRequested;

namespace {

// How many steps run between two looks at the stop flag: often enough to stop at once, rare enough to cost
// nothing.
constexpr int64_t kStepsBetweenLooks = 1 << 16;

}  // namespace

HeadlessRun::HeadlessRun(const syntax::AWL_STORE& store, const RunSettings& settings, RunObserver* listener,
                         engine::LineTally* tally)
    : settings_(settings), listener_(listener), tally_(tally), list_(store), step_units_(StepUnits(settings.speed)) {}

void HeadlessRun::Start() {
  controller_ = engine::Controller();
  controller_.UseVirtualClock(settings_.clock_start, step_units_ * kMicrosPerUnit);
  controller_.SeedRandom(settings_.seed);
  controller_.Start(list_);
  steps_ = 0;
  passes_ = 0;
  cut_ = false;
  halted_ = false;
}

HeadlessRun::End HeadlessRun::Steps(int64_t n) { return Run(steps_ + n, -1); }

HeadlessRun::End HeadlessRun::Passes(int64_t n) { return Run(-1, passes_ + n); }

HeadlessRun::End HeadlessRun::NextMoment() { return Run(steps_ + 1, passes_ + 1); }

// One loop for both kinds of goal: a step goal counts completed steps, a pass goal stops right after the
// block end that ends the pass; with both, the one reached first ends the run. The controller runs bursts
// across pass ends, its virtual clock moving with its steps, and stops at a goal itself; the run only
// looks at the stop flag between bursts.
HeadlessRun::End HeadlessRun::Run(int64_t step_goal, int64_t pass_goal) {
  if (halted_) return End::kHalted;
  if (pass_goal >= 0 && passes_ >= pass_goal) return End::kReached;
  for (;;) {
    if (steps_ == step_goal) return End::kReached;
    int64_t limit = settings_.max_steps - steps_;
    if (limit <= 0) {
      // The limit counts the steps that ran. The block end that ends the last pass asked for completes no
      // step when the run stops there, so it runs within the limit; one that halts completes its step.
      const bool goal_ends_next = pass_goal - passes_ == 1 && controller_.PassEndsNext() &&
                                  !controller_.memory.M_[engine::M_HALT];
      if (!goal_ends_next) return End::kStepLimit;
      limit = 1;
    }
    if (StopRequested()) return End::kInterrupted;
    if (step_goal >= 0 && step_goal - steps_ < limit) limit = step_goal - steps_;
    if (limit > kStepsBetweenLooks) limit = kStepsBetweenLooks;
    const int64_t pass_limit = pass_goal >= 0 ? pass_goal - passes_ : INT64_MAX;
    const engine::Burst burst = controller_.Run(limit, pass_limit, listener_, tally_);
    steps_ += burst.steps;
    passes_ += burst.passes;
    cut_ = burst.end == engine::StepEnd::kPassEnded;
    switch (burst.end) {
      case engine::StepEnd::kIdle:
        return End::kNothingLeft;
      case engine::StepEnd::kHalted: {
        halted_ = true;
        // The halt ends its pass: a goal that is that pass, or the halting step, is reached.
        const bool reached = (pass_goal >= 0 && passes_ >= pass_goal) || (step_goal >= 0 && steps_ >= step_goal);
        return reached ? End::kReached : End::kHalted;
      }
      case engine::StepEnd::kPassEnded:
        return End::kReached;  // the burst stops at a pass end only at the pass goal
      case engine::StepEnd::kStepped:
        break;
    }
  }
}

}  // namespace scenario
