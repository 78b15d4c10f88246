// omrix test SCENARIO...: every test of every scenario file, each on a fresh controller, with a report.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/junit_report.h"
#include "cli/options.h"
#include "cli/paths.h"
#include "cli/prove_run.h"
#include "cli/scenario.h"
#include "cli/scenario_run.h"
#include "cli/stop_signals.h"
#include "files/atomic_file.h"
#include "files/list_check.h"
#include "omrix_version.h"

namespace cli {

namespace {

struct TestRequest {
  std::vector<std::string> scenarios;
  std::string list;  // empty: the one each file names
  int64_t max_steps = RunSettings{}.max_steps;
  std::string junit;
  std::string vcd_dir;
  std::string counterexample_dir;
  bool stats = false;
};

constexpr Option<TestRequest> kOptions[] = {
    {"--list", "LIST.awl", "test this list instead of the one each scenario file names",
     [](TestRequest& r, const Given& g) { r.list = NameOption(g); }},
    {"--max-steps", "N", "no test runs more than N steps (default 100000000); a command that would fails",
     [](TestRequest& r, const Given& g) { r.max_steps = NumberOption(g, 1, kMaxCount); }},
    {"--junit", "FILE", "write a JUnit XML report", [](TestRequest& r, const Given& g) { r.junit = NameOption(g); }},
    {"--vcd-dir", "DIR", "write a trace of each test, DIR/BASENAME.N.vcd (DIR is made when missing)",
     [](TestRequest& r, const Given& g) { r.vcd_dir = NameOption(g, "a directory"); }},
    {"--counterexample-dir", "DIR",
     "write the run each prove block finds, DIR/BASENAME.N.test, a\n"
     "scenario file that omrix test replays (DIR is made when missing)",
     [](TestRequest& r, const Given& g) { r.counterexample_dir = NameOption(g, "a directory"); }},
    {"--stats", "", "tell the states, transitions, seconds and peak memory of each prove block",
     [](TestRequest& r, const Given&) { r.stats = true; }},
};

void Finish(TestRequest& r) {
  if (r.scenarios.empty()) throw UsageError{"no scenario to run"};
  // Traces and counterexamples are named after their scenario files, so two files of one name would
  // overwrite each other's.
  for (const auto& [dir, option, what] : {std::tuple{r.vcd_dir, "--vcd-dir", "traces"},
                                          std::tuple{r.counterexample_dir, "--counterexample-dir", "counterexamples"}}) {
    if (dir.empty()) continue;
    std::map<std::string, std::string> by_stem;
    for (const std::string& s : r.scenarios) {
      const auto [at, fresh] = by_stem.emplace(StemOf(s), s);
      if (!fresh) throw UsageError{std::string(option) + ": " + at->second + " and " + s + " would write the same " + what};
    }
  }
}

ExitStatus Run(const TestRequest& r);

const CommandSpec<TestRequest> kTest = {
    kTestCommand,
    "Runs every test of every scenario file, in order, each on a fresh controller on virtual time, and\n"
    "prints PASS NAME or FAIL NAME for each, the failure messages below it indented by two blanks, and as\n"
    "the last line N passed, N failed. A prove block is run as a proof of its question for every\n"
    "input sequence, as omrix prove runs one: it passes when proved or reached, and its answer is\n"
    "printed below it. A scenario with a mistake is reported as FILE:LINE: what is wrong and its tests\n"
    "are not run; the other files still run.\n",
    kOptions,
    [](TestRequest& r, std::string_view scenario) { r.scenarios.emplace_back(scenario); },
    Finish,
    "Exit status: 0 every test passed, 1 a test failed, 2 a usage error or a malformed scenario, 3 a list\n"
    "that is not usable (its faulty lines as check prints them), 4 a report, a trace or the output cannot be\n"
    "written, 128+N ended by signal N. When several apply, the highest.",
    Run,
};

// A directory for traces or counterexamples, made when missing.
bool MakeOutputDirectory(const std::string& dir, std::string& error) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = dir + ": is not a directory";
    return false;
  }
  if (mkdir(dir.c_str(), 0777) == 0) return true;
  error = dir + ": cannot be made (" + std::strerror(errno) + ")";
  return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One command's run over its scenario files, with the worst status so far.
class TestSession {
 public:
  explicit TestSession(const TestRequest& r) : r_(r) {}
  // The file's tests, or what keeps them from running; false when a stop signal ended it.
  bool RunFile(const std::string& path);
  void Worse(ExitStatus status) { status_ = cli::Worse(status_, status); }
  ExitStatus status() const { return status_; }
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<SuiteResult>& suites() const { return suites_; }

 private:
  // Test `index` of the scenario against the list of the store, with its trace when one is wanted; false
  // when a stop signal ended it.
  bool RunOne(const Scenario& scenario, size_t index, const std::string& list, const syntax::AWL_STORE& store,
              SuiteResult& suite);
  // The trace of test `number` of a scenario: DIR/BASENAME.N.vcd.
  std::string TracePath(const std::string& scenario, size_t number) const;
  // Reports a trace or a counterexample that cannot be written.
  void TraceFailed(const files::WriteFailure& failure);
  // Prove block `number` of the scenario, as RunOne runs a test; `traced`: the trace holds a run.
  TestOutcome Prove(const Scenario& scenario, const ScenarioTest& block, size_t number, const std::string& list,
                    const syntax::AWL_STORE& store, const TestTrace& trace, bool& traced);

  const TestRequest& r_;
  CheckedLists lists_;
  std::vector<SuiteResult> suites_;
  ExitStatus status_ = ExitStatus::kOk;
  int passed_ = 0, failed_ = 0;
};

std::string TestSession::TracePath(const std::string& scenario, size_t number) const {
  return r_.vcd_dir + "/" + StemOf(scenario) + "." + std::to_string(number) + ".vcd";
}

void TestSession::TraceFailed(const files::WriteFailure& failure) {
  std::fprintf(stderr, "omrix test: %s\n", WriteFailureText(failure).c_str());
  Worse(ExitStatus::kCannotWrite);
}

TestOutcome TestSession::Prove(const Scenario& scenario, const ScenarioTest& block, size_t number,
                               const std::string& list, const syntax::AWL_STORE& store, const TestTrace& trace,
                               bool& traced) {
  ProveSettings settings;
  settings.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  settings.stats = r_.stats;
  ProveOutcome proved = RunProveBlock(store, scenario, block, settings, trace);
  traced = proved.replay.has_value();
  if (proved.replay && !r_.counterexample_dir.empty()) {
    const std::string path = r_.counterexample_dir + "/" + StemOf(scenario.path) + "." + std::to_string(number) + ".test";
    const std::string comment = "Made by omrix " + std::string(kOmrixVersion) + " test from prove \"" + block.name +
                                "\", " + Printable(scenario.path, true) + ":" + std::to_string(block.line) + ".";
    files::WriteFailure failure;
    if (!WriteScenarioFile(path, ReplayFileText(proved, ListSeenFrom(path, list), comment), failure)) TraceFailed(failure);
  }
  return std::move(proved.outcome);
}

bool TestSession::RunOne(const Scenario& scenario, size_t index, const std::string& list,
                         const syntax::AWL_STORE& store, SuiteResult& suite) {
  const ScenarioTest& test = scenario.tests[index];
  const auto started = std::chrono::steady_clock::now();
  const size_t number = index + 1;
  files::AtomicFile trace_file;
  TestTrace trace;
  if (!r_.vcd_dir.empty() && !trace_file.Open(TracePath(scenario.path, number), files::kOutputRules))
    TraceFailed(trace_file.failure());
  if (trace_file.stream() != nullptr) {
    trace.file = trace_file.stream();
    trace.scope = StemOf(list);
    trace.comment = "omrix " + std::string(kOmrixVersion) + " test " + std::to_string(number) + " of " +
                    StemOf(scenario.path) + " at speed " + std::to_string(test.settings.speed);
  }
  bool traced = true;
  const TestOutcome outcome = test.prove ? Prove(scenario, test, number, list, store, trace, traced)
                                         : RunTest(store, scenario, test, r_.max_steps, trace);
  if (outcome.interrupted) return false;
  if (trace.file != nullptr && !traced) {
    trace_file.Abandon();  // a proof that found no run has none to trace
  } else if (trace.file != nullptr) {
    if (outcome.trace_failed) trace_file.MarkIncomplete();
    if (!trace_file.Commit()) TraceFailed(trace_file.failure());
  }

  std::printf("%s %s\n", outcome.passed() ? "PASS" : "FAIL", test.name.c_str());
  for (const std::string& failure : outcome.failures) std::printf("  %s\n", failure.c_str());
  for (const std::string& note : outcome.notes) std::printf("  %s\n", note.c_str());
  std::fflush(stdout);
  (outcome.passed() ? passed_ : failed_)++;
  if (!outcome.passed()) Worse(ExitStatus::kFailed);
  suite.cases.push_back({test.name, SecondsSince(started), outcome.failures});
  return true;
}

bool TestSession::RunFile(const std::string& path) {
  const auto started = std::chrono::steady_clock::now();
  SuiteResult suite;
  suite.name = path;
  Scenario scenario = ReadScenarioFile(path, !r_.list.empty());
  std::string list = r_.list;
  if (scenario.usable() && list.empty()) {
    list = BesideFile(path, scenario.list);
    const files::CheckedList& checked = lists_.Checked(list);
    // A list the file names and that cannot be read is a mistake of the file, at its line.
    if (checked.problem != files::ListFileProblem::kNone) {
      scenario.faults.push_back(
          {scenario.list_line, "list " + list + ": " + std::string(files::InPlainWords(checked.problem))});
    }
  }
  if (!scenario.usable()) {
    for (const ScenarioFault& fault : scenario.faults) {
      const std::string message = FaultMessage(scenario, fault);
      std::printf("%s\n", message.c_str());
      suite.errors.push_back(message);
    }
    Worse(ExitStatus::kUsage);
  } else if (const syntax::AWL_STORE* store = lists_.Load(list); store == nullptr) {
    // In the report each fault is one error, without the line shown below it.
    for (std::string& line : FaultLines(lists_.Checked(list))) suite.errors.push_back(std::move(line));
    Worse(ExitStatus::kListNotUsable);
  } else {
    for (size_t i = 0; i < scenario.tests.size(); ++i) {
      if (StopRequested() || !RunOne(scenario, i, list, *store, suite)) return false;
    }
  }
  std::fflush(stdout);
  suite.seconds = SecondsSince(started);
  suites_.push_back(std::move(suite));
  return true;
}

ExitStatus Run(const TestRequest& r) {
  // From before the first file is made, so that a stop signal always finds them to remove.
  StopSignals signals;
  // Whatever cannot be written is found before any test runs.
  files::AtomicFile report;
  if (!r.junit.empty() && !report.Open(r.junit, files::kOutputRules)) {
    std::fprintf(stderr, "omrix test: %s\n", WriteFailureText(report.failure()).c_str());
    return ExitStatus::kCannotWrite;
  }
  std::string error;
  for (const std::string& dir : {r.vcd_dir, r.counterexample_dir}) {
    if (!dir.empty() && !MakeOutputDirectory(dir, error)) {
      std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
      return ExitStatus::kCannotWrite;
    }
  }

  TestSession session(r);
  for (const std::string& path : r.scenarios) {
    if (!session.RunFile(path)) {
      report.Abandon();
      return signals.EndByStopSignal();
    }
  }
  std::printf("%d passed, %d failed\n", session.passed(), session.failed());
  if (!r.junit.empty() && !(report.Write(JunitReport(session.suites())) && report.Commit())) {
    std::fprintf(stderr, "omrix test: %s\n", WriteFailureText(report.failure()).c_str());
    session.Worse(ExitStatus::kCannotWrite);
  }
  return session.status();
}

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kTest, args); }

}  // namespace

const CommandEntry kTestCommand = {
    "test", "SCENARIO... [--list LIST.awl] [--max-steps N] [--junit FILE] [--vcd-dir DIR]\n"
    "[--counterexample-dir DIR] [--stats]",
    "runs the tests of scenario files against their lists: PASS or FAIL for each test", Main};

}  // namespace cli
