#pragma once
// Running one test of a scenario: a fresh controller on the list of a store, the test's commands in
// order on virtual time, and a failure message for each command that does not hold. A failed check does
// not end the test: the later ones still run and report, so one run shows every difference.
//
// A failure message names the scenario line, the command, the moment (its virtual time, then where the run
// stands in its passes and steps) and the values, and who last wrote each value that is wrong:
//   latch.test:9: hold A0.0=1 failed at 0.0008 s, the end of pass 2 (step 8): A0.0 is 0, last written by line
//   4 "RA0.0"
//
// The virtual time of a moment is that of the steps completed: at the end of a pass, of the steps before
// the one whose block end ended it, which is when the clock is read for the next pass. A change asked for
// at a later time (the end of a pulse, a timed set) is made between two steps, after the first step whose
// end reaches its time: when the step after it would begin with a block end, before that block end, so
// that the end of the pass, the printer byte and every check from that moment on see the change. Changes
// due at the same time are made in the order they were asked for; those still to come when the test ends,
// or after the halt, are never made.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "engine/tally.h"
#include "scenario/scenario.h"
#include "syntax/store.h"

namespace cli {

// Where a test's trace goes, when it is wanted.
struct TestTrace {
  std::FILE* file = nullptr;  // null: no trace
  std::string scope;          // the name of the list
  std::string comment;
};

struct TestOutcome {
  std::vector<std::string> failures;  // in the order they came
  std::vector<std::string> notes;     // what else the test has to say, passed or not: a proof's answer
  bool interrupted = false;           // a stop signal ended the test; nothing else about it counts
  bool trace_failed = false;          // the trace could not be written
  // How the last command that ran the list ended: short of its goal when the list halted, had nothing
  // left to run or reached the step limit.
  scenario::HeadlessRun::End end = scenario::HeadlessRun::End::kReached;
  // When failures are drawn: the chart of the test's first failed check of conditions, its rows the
  // operands of the conditions that failed, over the passes up to the failure (at most the last 60). Its
  // title is the test's name, its settings line the failure's message.
  std::optional<chart::Chart> chart = std::nullopt;
  bool passed() const { return failures.empty(); }
};

class TestRunner;

// What a host asks of a test's run beyond its checks, each off unless given.
struct TestHooks {
  scenario::RunObserver* also = nullptr;  // a listener to the run besides the test's own
  // The test records the operands of its checks as it runs, so that a check that fails can be drawn (a test
  // that is not drawn records nothing).
  bool draw_failures = false;
  engine::LineTally* tally = nullptr;  // where the run's steps are counted line by line (its coverage)
};

// One test run against the list of `store`, and the run as it ended, for a look at it once the test is
// over. `max_steps` bounds the test: a command that would go beyond it fails, and the test ends there. A
// test owns its controller: tests run side by side on threads share nothing but the store and the
// scenario, which they only read.
class TestRun {
 public:
  TestRun(const syntax::AWL_STORE& store, const scenario::Scenario& scenario, const scenario::ScenarioTest& test,
          int64_t max_steps, const TestTrace& trace, const TestHooks& hooks = {});
  ~TestRun();
  TestOutcome Run();
  const scenario::HeadlessRun& headless() const;

 private:
  std::unique_ptr<TestRunner> runner_;
};

// The test run, when nothing of the run is wanted after it.
TestOutcome RunTest(const syntax::AWL_STORE& store, const scenario::Scenario& scenario,
                    const scenario::ScenarioTest& test, int64_t max_steps, const TestTrace& trace,
                    const TestHooks& hooks = {});

// The moment a run stands at, as failure messages name it: "at 0.0008 s, the end of pass 2 (step 8)".
std::string MomentOf(const scenario::HeadlessRun& run);

// Every operand the test sets or checks, for the trace to show although the list may not name it.
std::vector<scenario::Operand> OperandsOf(const scenario::ScenarioTest& test);

}  // namespace cli
