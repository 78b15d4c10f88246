// omrix test SCENARIO...: every test of every scenario file, each on a fresh controller, with a report.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/junit_report.h"
#include "cli/options.h"
#include "cli/paths.h"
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
};

constexpr Option<TestRequest> kOptions[] = {
    {"--list", "LIST.awl", "test this list instead of the one each scenario file names",
     [](TestRequest& r, const Given& g) { r.list = NameOption(g); }},
    {"--max-steps", "N", "no test runs more than N steps (default 100000000); a command that would fails",
     [](TestRequest& r, const Given& g) { r.max_steps = NumberOption(g, 1, kMaxCount); }},
    {"--junit", "FILE", "write a JUnit XML report", [](TestRequest& r, const Given& g) { r.junit = NameOption(g); }},
    {"--vcd-dir", "DIR", "write a trace of each test, DIR/BASENAME.N.vcd (DIR is made when missing)",
     [](TestRequest& r, const Given& g) { r.vcd_dir = NameOption(g, "a directory"); }},
};

void Finish(TestRequest& r) {
  if (r.scenarios.empty()) throw UsageError{"no scenario to run"};
  if (!r.vcd_dir.empty()) {
    // Traces are named after their scenario files, so two files of one name would overwrite each other's.
    std::map<std::string, std::string> by_stem;
    for (const std::string& s : r.scenarios) {
      const auto [at, fresh] = by_stem.emplace(StemOf(s), s);
      if (!fresh) throw UsageError{"--vcd-dir: " + at->second + " and " + s + " would write the same traces"};
    }
  }
}

ExitStatus Run(const TestRequest& r);

const CommandSpec<TestRequest> kTest = {
    kTestCommand,
    "Runs every test of every scenario file, in order, each on a fresh controller on virtual time, and\n"
    "prints PASS NAME or FAIL NAME for each, the failure messages below it indented by two blanks, and as\n"
    "the last line N passed, N failed. A scenario with a mistake is reported as FILE:LINE: what is wrong\n"
    "and its tests are not run; the other files still run.\n",
    kOptions,
    [](TestRequest& r, std::string_view scenario) { r.scenarios.emplace_back(scenario); },
    Finish,
    "Exit status: 0 every test passed, 1 a test failed, 2 a usage error or a malformed scenario, 3 a list\n"
    "that is not usable (its faulty lines as check prints them), 4 a report, a trace or the output cannot be\n"
    "written, 128+N ended by signal N. When several apply, the highest.",
    Run,
};

// The directory for the traces, made when missing.
bool MakeTraceDirectory(const std::string& dir, std::string& error) {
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

// How many mistakes of one scenario file are shown.
constexpr size_t kMistakesShown = 10;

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
  // Reports a trace that cannot be written.
  void TraceFailed(const files::WriteFailure& failure);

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
  const TestOutcome outcome = RunTest(store, scenario, test, r_.max_steps, trace);
  if (outcome.interrupted) return false;
  if (trace.file != nullptr) {
    if (outcome.trace_failed) trace_file.MarkIncomplete();
    if (!trace_file.Commit()) TraceFailed(trace_file.failure());
  }

  std::printf("%s %s\n", outcome.passed() ? "PASS" : "FAIL", Printable(test.name, true).c_str());
  for (const std::string& failure : outcome.failures) std::printf("  %s\n", failure.c_str());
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
          {scenario.list_line, "list " + Shortened(list) + ": " + std::string(files::InPlainWords(checked.problem))});
    }
  }
  if (!scenario.usable()) {
    // The first few mistakes: a file that is no scenario at all would otherwise give one for each line.
    for (size_t i = 0; i < scenario.faults.size() && i < kMistakesShown; ++i)
      suite.errors.push_back(FaultMessage(scenario, scenario.faults[i]));
    if (scenario.faults.size() > kMistakesShown) {
      suite.errors.push_back(Printable(path, true) + ": " + std::to_string(scenario.faults.size() - kMistakesShown) +
                             " more mistakes not shown");
    }
    for (const std::string& message : suite.errors) std::printf("%s\n", message.c_str());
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
  if (!r.vcd_dir.empty() && !MakeTraceDirectory(r.vcd_dir, error)) {
    std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
    return ExitStatus::kCannotWrite;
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
    "test", "SCENARIO... [--list LIST.awl] [--max-steps N] [--junit FILE] [--vcd-dir DIR]",
    "runs the tests of scenario files against their lists: PASS or FAIL for each test", Main};

}  // namespace cli
