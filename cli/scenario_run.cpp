#include "cli/scenario_run.h"

#include <algorithm>
#include <optional>
#include <span>
#include <unordered_set>

#include "base/number.h"
#include "base/shown_text.h"
#include "cli/fault_text.h"
#include "cli/run_observers.h"
#include "cli/run_record.h"
#include "scenario/duration.h"
#include "scenario/timed_changes.h"
#include "syntax/check.h"
#include "trace/run_chart.h"
#include "trace/vcd_trace.h"

namespace cli {

using base::Printable;
using trace::VcdTrace, trace::ChartOperand, trace::kFailurePasses, trace::RunChart, trace::DependenciesOf;
using scenario::Operand, scenario::ValueOf, scenario::SetValue, scenario::NameOf, scenario::Condition,
    scenario::ConditionList, scenario::Holds, scenario::Command, scenario::ScenarioTest, scenario::Scenario,
    scenario::SecondsText, scenario::TimedChange, scenario::TimedChanges, scenario::StepUnits, scenario::RunSettings,
    scenario::RunObserver, scenario::HeadlessRun;

namespace {

using End = HeadlessRun::End;

// How many printer bytes a failure message shows.
constexpr size_t kBytesShown = 16;
// How many conditions a failure names: a check of millions of them fails in a line, not in megabytes.
constexpr size_t kConditionsShown = 10;

// One number for each operand, so that many conditions on few operands are told apart cheaply.
uint32_t KeyOf(const Operand& o) {
  return static_cast<uint32_t>(o.kind) << 20 | static_cast<uint32_t>(o.area) << 12 |
         static_cast<uint32_t>(o.segment) << 3 | static_cast<uint32_t>(o.bit);
}

std::string Number(int64_t n) { return std::to_string(n); }

}  // namespace

class TestRunner {
 public:
  TestRunner(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& test, int64_t max_steps,
             const TestTrace& trace, const TestHooks& hooks);
  TestOutcome Run();
  const HeadlessRun& headless() const { return run_; }

 private:
  static RunSettings SettingsOf(const ScenarioTest& test, int64_t max_steps);
  // The record of the run when a check looks at it, the trace when one is wanted, `also`, and the record
  // of the checks' operands when failures are drawn: what the run reports to.
  RunObserver* Listen(const TestTrace& trace, RunObserver* also, bool draw_failures);
  void Do(const Command& c);
  void Set(const Command& c);
  void Pulse(const Command& c);
  // A value the scenario sets, by `writer`, at the moment the run stands at.
  void Write(const Operand& operand, int64_t value, RunRecord::Writer writer);
  // Every timed change whose time has come by now.
  void MakeDueChanges();
  // On toward `step_goal` steps completed or the end of pass `pass_goal` (-1: none), as HeadlessRun::RunTo
  // goes, stopping on the way between the steps where timed changes fall due to make them.
  End Advance(int64_t step_goal, int64_t pass_goal);
  // The steps completed when the virtual time first reaches `micros`.
  int64_t StepsAt(int64_t micros) const { return (micros + run_.step_micros() - 1) / run_.step_micros(); }
  // A pass or a step command: its passes or steps, or for its time.
  End RunFor(const Command& c);
  // Whether a command that runs the list can run at all; fails it when the list has ended.
  bool CanRun(const Command& c);
  // What an end of a run before its goal means for the command that asked for it.
  void Ended(const Command& c, End end);
  void HoldOrUntil(const Command& c);
  void ExpectPrinter(const Command& c);

  // The conditions that do not hold now, with their values and writers; empty when all hold.
  std::string Differences(const ConditionList& conditions) const { return Described(conditions, false); }
  // Looked at after every step of a hold or an until: no text is made until there is something to say.
  bool AllHold(std::span<const Condition> conditions) const;
  // Those that hold now (`holding`) or do not, so.
  std::string Described(const ConditionList& conditions, bool holding) const;
  std::string WriterOf(const Operand& operand) const;
  std::string Moment() const;
  void Fail(const Command& c, const std::string& moment, const std::string& detail);
  // The chart of the conditions that do not hold now (or, `holding`, of those that do), when failures are
  // drawn and none is drawn yet.
  void Draw(const ConditionList& conditions, bool holding = false);
  void BeginTrace();

  const syntax::AWL_STORE& store_;
  const Scenario& scenario_;
  const ScenarioTest& test_;
  int64_t max_steps_;
  std::optional<RunRecord> record_;  // only when a check asks what it holds
  std::optional<VcdTrace> trace_;
  std::optional<RunChart> recorded_;  // what a failure's chart may draw, when failures are drawn
  std::vector<ChartOperand> set_;     // the operands the test sets, in the order it first sets them
  std::optional<chart::Chart> drawn_;
  bool drawn_named_ = false;  // its title and settings are given
  std::string trace_comment_;
  bool trace_begun_ = false;
  RunObservers listeners_;
  HeadlessRun run_;
  bool nothing_left_ = false;  // the list can execute nothing more
  bool at_limit_ = false;      // the step limit is reached: the test ends
  bool interrupted_ = false;
  End last_end_ = End::kReached;
  TimedChanges changes_;
  std::vector<std::string> failures_;
};

RunSettings TestRunner::SettingsOf(const ScenarioTest& test, int64_t max_steps) {
  RunSettings s = test.settings;
  s.max_steps = max_steps;
  return s;
}

TestRunner::TestRunner(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& test,
                       int64_t max_steps, const TestTrace& trace, const TestHooks& hooks)
    : store_(store),
      scenario_(scenario),
      test_(test),
      max_steps_(max_steps),
      run_(store, SettingsOf(test, max_steps), Listen(trace, hooks.also, hooks.draw_failures), hooks.tally) {
  if (recorded_) recorded_->Read(run_.controller().memory);
}

// Called as the run is made, which the record, the trace and the fan-out are made before.
RunObserver* TestRunner::Listen(const TestTrace& trace, RunObserver* also, bool draw_failures) {
  // Only a check asks who wrote a value or what the printer got; a test without one, such as a run of
  // omrix run, runs with nobody listening, at full speed.
  const bool checked = std::any_of(test_.commands.begin(), test_.commands.end(), [](const Command& c) {
    return c.kind != Command::Kind::kSet && c.kind != Command::Kind::kPulse && c.kind != Command::Kind::kPass &&
           c.kind != Command::Kind::kStep;
  });
  if (checked) listeners_.Add(&record_.emplace(store_));
  if (trace.file != nullptr) {
    trace_.emplace(trace.file, StepUnits(test_.settings.speed), trace.scope, store_, OperandsOf(test_));
    trace_comment_ = trace.comment;
    listeners_.Add(&*trace_);
  }
  if (also != nullptr) listeners_.Add(also);
  if (draw_failures) {
    // What any failure's chart may draw, each once: the operands the test sets, those its checks look at,
    // and what these depend on in the list.
    std::vector<ChartOperand> rows;
    std::unordered_set<uint32_t> drawn, set, checked;
    const auto add = [&](const Operand& o) {
      if (drawn.insert(KeyOf(o)).second) rows.push_back({false, o});
    };
    for (const Command& c : test_.commands)
      for (const auto& [operand, value] : c.sets) {
        if (set.insert(KeyOf(operand)).second) set_.push_back({false, operand});
        add(operand);
      }
    std::vector<Operand> looked_at;
    for (const Command& c : test_.commands)
      for (const Condition& condition : c.conditions)
        if (checked.insert(KeyOf(condition.operand)).second) looked_at.push_back(condition.operand);
    for (const Operand& o : looked_at) {
      for (const ChartOperand& row : DependenciesOf(store_, o)) add(row.operand);
      add(o);
    }
    if (!looked_at.empty()) {
      recorded_.emplace(std::move(rows), chart::Axis::Unit::kPass, test_.settings.speed, kFailurePasses);
      listeners_.Add(&*recorded_);
    }
  }
  return listeners_.Listener();
}

TestOutcome TestRunner::Run() {
  size_t keep = kBytesShown;
  for (const Command& c : test_.commands) keep = std::max(keep, c.bytes.size() + 1);
  if (record_) record_->Start(keep);
  run_.Start();
  for (const Command& c : test_.commands) {
    Do(c);
    if (interrupted_) return {{}, {}, true, false, End::kInterrupted};
    if (at_limit_) break;
  }
  TestOutcome outcome{std::move(failures_), {}, false, false, last_end_};
  outcome.chart = std::move(drawn_);
  if (trace_) {
    BeginTrace();
    trace_->Finish(run_.steps());
    outcome.trace_failed = trace_->failed();
  }
  return outcome;
}

void TestRunner::Do(const Command& c) {
  switch (c.kind) {
    case Command::Kind::kSet: return Set(c);
    case Command::Kind::kPulse: return Pulse(c);
    case Command::Kind::kPass:
    case Command::Kind::kStep:
      BeginTrace();
      if (CanRun(c)) Ended(c, RunFor(c));
      return;
    case Command::Kind::kExpect: {
      const std::string differences = Differences(c.conditions);
      if (!differences.empty()) {
        Draw(c.conditions);
        Fail(c, Moment(), differences);
      }
      return;
    }
    case Command::Kind::kExpectNot:
      // Fails only where they hold all at once, and then every one of them is the failure.
      if (AllHold(std::vector<Condition>(c.conditions.begin(), c.conditions.end()))) {
        Draw(c.conditions, true);
        Fail(c, Moment(), Described(c.conditions, true));
      }
      return;
    case Command::Kind::kExpectPrinter: return ExpectPrinter(c);
    case Command::Kind::kExpectHalted:
      if (!run_.halted()) Fail(c, Moment(), "the list has not halted");
      return;
    case Command::Kind::kHold:
    case Command::Kind::kUntil:
      BeginTrace();
      return HoldOrUntil(c);
  }
}

void TestRunner::Set(const Command& c) {
  using Kind = RunRecord::Writer::Kind;
  const int64_t now = run_.Micros();
  if (c.at > now) {
    for (const auto& [operand, value] : c.sets) changes_.Add({c.at, operand, value, c.line, false});
    return;
  }
  // A time that has passed is a mistake of the scenario; one that is now is made at once.
  if (c.at >= 0 && c.at < now) return Fail(c, Moment(), c.time_text + " has passed already");
  const RunRecord::Writer writer{c.at < 0 ? Kind::kScenario : Kind::kTimedSet, c.line, now};
  for (const auto& [operand, value] : c.sets) Write(operand, value, writer);
}

void TestRunner::Pulse(const Command& c) {
  const int64_t end = run_.Micros() + c.micros;
  for (const auto& [bit, value] : c.sets) {
    // Set first, which forgets the end of an earlier pulse on the bit, then the end of this one.
    Write(bit, value, {RunRecord::Writer::Kind::kPulse, c.line});
    changes_.Add({end, bit, 1 - value, c.line, true});
  }
}

void TestRunner::Write(const Operand& operand, int64_t value, RunRecord::Writer writer) {
  if (recorded_) recorded_->Stopped();
  changes_.Written(operand);
  SetValue(run_.controller().memory, operand, value);
  if (record_) record_->SetByScenario(operand, writer);
  if (trace_) trace_->SetFromOutside(operand, run_.steps());
}

void TestRunner::MakeDueChanges() {
  using Kind = RunRecord::Writer::Kind;
  while (!changes_.empty() && changes_.next().due <= run_.Micros()) {
    const TimedChange change = changes_.TakeNext();
    const Kind kind = change.pulse_end ? Kind::kPulseEnd : Kind::kTimedSet;
    Write(change.operand, change.value, {kind, change.line, run_.Micros()});
  }
}

// A change due at time T is made between the two steps where the run's time first reaches T or passes
// it: after the step that ends at or after T, before the next one, so that every check from that moment
// on sees it. When the next step ends a pass, that is before its block end runs. A change never falls
// due at a pass end the run stands at: the run stops short of the block end for it.
HeadlessRun::End TestRunner::Advance(int64_t step_goal, int64_t pass_goal) {
  for (;;) {
    MakeDueChanges();
    int64_t goal = step_goal;
    if (!changes_.empty()) {
      const int64_t due = StepsAt(changes_.next().due);
      if (goal < 0 || due < goal) goal = due;
    }
    const End end = run_.RunTo(goal, pass_goal);
    const bool reached =
        (pass_goal >= 0 && run_.passes() >= pass_goal) || (step_goal >= 0 && run_.steps() >= step_goal);
    if (end == End::kReached && !reached) {
      // Stopped for a change; a halt in that very step ends the run short of its goal.
      if (!run_.halted()) continue;
      MakeDueChanges();
      return End::kHalted;
    }
    MakeDueChanges();
    return end;
  }
}

HeadlessRun::End TestRunner::RunFor(const Command& c) {
  const bool passes = c.kind == Command::Kind::kPass;
  if (c.micros == 0) return passes ? Advance(-1, run_.passes() + c.count) : Advance(run_.steps() + c.count, -1);
  const End end = Advance(StepsAt(run_.Micros() + c.micros), -1);
  // On from the step that reaches the time to the end of its pass, the first at or after that time; a halt
  // there has ended that pass already.
  if (!passes || end != End::kReached || run_.halted()) return end;
  return Advance(-1, run_.passes() + 1);
}

// The trace begins with the values in place before the first step, those of the test's first sets among
// them, so that they show at time 0.
void TestRunner::BeginTrace() {
  if (!trace_ || trace_begun_) return;
  trace_->Begin(run_.controller().memory, trace_comment_);
  trace_begun_ = true;
}

bool TestRunner::CanRun(const Command& c) {
  if (run_.halted()) {
    Fail(c, Moment(), "the list has halted");
    return false;
  }
  if (nothing_left_) {
    Fail(c, Moment(), "the list has nothing left to run");
    return false;
  }
  return true;
}

void TestRunner::Ended(const Command& c, End end) {
  last_end_ = end;
  switch (end) {
    case End::kReached: break;
    case End::kHalted: Fail(c, Moment(), "the list has halted"); break;
    case End::kNothingLeft:
      nothing_left_ = true;
      Fail(c, Moment(), "the list has nothing left to run");
      break;
    case End::kStepLimit:
      at_limit_ = true;
      Fail(c, Moment(), "the test reached the step limit of " + base::Counted(max_steps_, "step") + " (--max-steps)");
      break;
    case End::kInterrupted: interrupted_ = true; break;
  }
}

// A hold checks its conditions at every moment it runs through and reports the first that fails, but runs
// on to its end all the same, so that the commands after it start where they would have. An until stops
// at the first moment its conditions hold. Both look at the end of every pass, or, counted in steps or
// "each step", after every step and at every pass end on the way.
void TestRunner::HoldOrUntil(const Command& c) {
  if (!CanRun(c)) return;
  const bool hold = c.kind == Command::Kind::kHold;
  const bool every_moment = c.in_steps || c.every_step;
  const int64_t goal = c.micros > 0 ? run_.Micros() + c.micros : (c.in_steps ? run_.steps() : run_.passes()) + c.count;
  // Its steps or passes have run, or the first pass end at or after its time has come.
  const auto done = [&] {
    if (c.micros > 0) return (run_.at_pass_end() || run_.halted()) && run_.Micros() >= goal;
    return c.in_steps ? run_.steps() == goal && !run_.at_pass_end() : run_.passes() == goal;
  };
  // Read out of the compact store once, not at every step.
  const std::vector<Condition> conditions(c.conditions.begin(), c.conditions.end());
  std::string failure, failed_at;
  End end;
  for (;;) {
    // The halt ends the last pass, a moment like any other: the conditions are looked at there too.
    end = every_moment ? Advance(run_.steps() + 1, run_.passes() + 1) : Advance(-1, run_.passes() + 1);
    if (end != End::kReached) break;
    const bool holds = AllHold(conditions);
    if (!hold && holds) return;
    if (hold && !holds && failure.empty()) {
      failure = Differences(c.conditions);
      failed_at = Moment();
      Draw(c.conditions);
    }
    if (done()) {
      if (!hold) {
        const std::string span = c.micros > 0 ? c.time_text : base::Counted(c.count, c.in_steps ? "step" : "pass");
        failure = "not within " + span + ": " + Differences(c.conditions);
        failed_at = Moment();
        Draw(c.conditions);
      }
      break;
    }
    // Halted short of the goal: the rest would need steps after the halt.
    if (run_.halted()) {
      end = End::kHalted;
      break;
    }
  }
  if (!failure.empty()) Fail(c, failed_at, failure);
  // The list ended before the goal: that fails the command unless a check failed first; the step limit
  // and a stop signal always count, since they end the test.
  if (end != End::kReached && (failure.empty() || end == End::kStepLimit || end == End::kInterrupted)) Ended(c, end);
}

void TestRunner::ExpectPrinter(const Command& c) {
  const std::vector<uint8_t>& got = record_->printer_bytes();
  const int64_t count = record_->printer_count();
  if (count != static_cast<int64_t>(c.bytes.size()) || got != c.bytes) {
    std::string detail = "the printer got ";
    if (count == 0) detail += "no byte";
    for (size_t i = 0; i < got.size() && i < kBytesShown; ++i) detail += (i ? " " : "") + Number(got[i]);
    if (count > static_cast<int64_t>(kBytesShown)) detail += " ... (" + Number(count) + " bytes)";
    Fail(c, Moment(), detail);
  }
  record_->ForgetPrinterBytes();
}

bool TestRunner::AllHold(std::span<const Condition> conditions) const {
  for (const Condition& condition : conditions)
    if (!Holds(condition, ValueOf(run_.controller().memory, condition.operand))) return false;
  return true;
}

std::string TestRunner::Described(const ConditionList& conditions, bool holding) const {
  std::string s;
  size_t named = 0, more = 0;
  for (const Condition& condition : conditions) {
    const int64_t value = ValueOf(run_.controller().memory, condition.operand);
    if (Holds(condition, value) != holding) continue;
    if (named == kConditionsShown) {
      ++more;
      continue;
    }
    ++named;
    s += (s.empty() ? "" : "; ") + NameOf(condition.operand) + " is " + Number(value) + ", " + WriterOf(condition.operand);
  }
  if (more > 0) s += "; and " + Number(static_cast<int64_t>(more)) + " more";
  return s;
}

std::string TestRunner::WriterOf(const Operand& operand) const {
  using Kind = RunRecord::Writer::Kind;
  const RunRecord::Writer w = record_->LastWriter(operand);
  const std::string place = Printable(scenario_.path, true) + ":" + Number(w.at);  // of the scenario, when it set it
  switch (w.kind) {
    case Kind::kNobody: break;
    case Kind::kScenario:
      // A scenario made from the command line has no lines to name.
      if (scenario_.path.empty()) return "last set from the command line";
      return "last set by " + place;
    case Kind::kTimedSet: return "last set by " + place + " at " + SecondsText(w.micros) + " s";
    case Kind::kPulse: return "last set by the pulse of " + place;
    case Kind::kPulseEnd: return "last set by the end of the pulse of " + place + " at " + SecondsText(w.micros) + " s";
    case Kind::kClock: return "last written by the clock at the start of pass " + Number(w.at);
    case Kind::kBlockEnd: return "last written by the block end of pass " + Number(w.at);
    case Kind::kList: {
      const std::string text(syntax::WrittenForm(store_.AWL[w.at]).view());
      return "last written by line " + Number(w.at) + " \"" + text + "\"";
    }
  }
  return "not written since the test began";
}

std::string TestRunner::Moment() const { return MomentOf(run_); }

// The virtual time first, then where the run stands in its passes and steps: at a pass end the time is
// that of the steps completed, which is when the clock is read for the next pass.
std::string MomentOf(const HeadlessRun& run) {
  const std::string pass = Number(run.passes()), step = Number(run.steps());
  const std::string at = "at " + SecondsText(run.Micros()) + " s, ";
  if (run.halted()) return at + "after the halt at the end of pass " + pass + " (step " + step + ")";
  if (run.at_pass_end()) return at + "the end of pass " + pass + " (step " + step + ")";
  if (run.steps() == 0) return at + "the start";
  return at + "after step " + step + " (in pass " + Number(run.passes() + 1) + ")";
}

void TestRunner::Fail(const Command& c, const std::string& moment, const std::string& detail) {
  const std::string where = scenario_.path.empty() ? "" : Printable(scenario_.path, true) + ":" + Number(c.line) + ": ";
  failures_.push_back(where + Printable(c.text, true) + " failed " + moment + ": " + detail);
  // A chart is drawn where a check finds its failure, and that check's message is the next one.
  if (drawn_ && !drawn_named_) {
    drawn_->title = test_.name;
    drawn_->settings = failures_.back();
    drawn_named_ = true;
  }
}

// Above the operands that failed, what the test set and what they depend on in the list, so that the
// chart shows why they have the values they have.
void TestRunner::Draw(const ConditionList& conditions, bool holding) {
  if (!recorded_ || drawn_) return;
  std::vector<ChartOperand> failing;
  std::unordered_set<uint32_t> seen;
  for (const Condition& condition : conditions)
    if (Holds(condition, ValueOf(run_.controller().memory, condition.operand)) == holding &&
        seen.insert(KeyOf(condition.operand)).second)
      failing.push_back({false, condition.operand});
  std::vector<ChartOperand> rows;
  std::unordered_set<uint32_t> above;
  const auto add = [&](const Operand& o) {
    if (!seen.contains(KeyOf(o)) && above.insert(KeyOf(o)).second) rows.push_back({false, o});
  };
  for (const ChartOperand& row : set_) add(row.operand);
  for (const ChartOperand& f : failing)
    for (const ChartOperand& row : DependenciesOf(store_, f.operand)) add(row.operand);
  rows.insert(rows.end(), failing.begin(), failing.end());
  drawn_ = recorded_->UpToNow(rows);
}

TestRun::TestRun(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& test, int64_t max_steps,
                 const TestTrace& trace, const TestHooks& hooks)
    : runner_(std::make_unique<TestRunner>(store, scenario, test, max_steps, trace, hooks)) {}

TestRun::~TestRun() = default;

TestOutcome TestRun::Run() { return runner_->Run(); }

const HeadlessRun& TestRun::headless() const { return runner_->headless(); }

TestOutcome RunTest(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& test,
                    int64_t max_steps, const TestTrace& trace, const TestHooks& hooks) {
  return TestRun(store, scenario, test, max_steps, trace, hooks).Run();
}

std::vector<Operand> OperandsOf(const ScenarioTest& test) {
  std::vector<Operand> operands;
  std::unordered_set<uint32_t> seen;
  const auto add = [&](const Operand& operand) {
    if (seen.insert(KeyOf(operand)).second) operands.push_back(operand);
  };
  for (const Command& c : test.commands) {
    for (const auto& [operand, value] : c.sets) add(operand);
    for (const Condition& condition : c.conditions) add(condition.operand);
  }
  return operands;
}

}  // namespace cli
