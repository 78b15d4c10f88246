// omrix test SCENARIO...: every test of every scenario file, each on a fresh controller, with a report.
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/headless_run.h"
#include "cli/junit_report.h"
#include "cli/options.h"
#include "cli/paths.h"
#include "cli/scenario.h"
#include "cli/scenario_run.h"
#include "cli/stop_signals.h"
#include "files/atomic_file.h"
#include "files/error_reason.h"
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
  std::vector<Scenario> read;  // the scenario files as read before the run, in their order
};

constexpr Option<TestRequest> kOptions[] = {
    {"--list", "LIST.awl", "test this list instead of the one each scenario file names",
     [](TestRequest& r, const Given& g) { r.list = NameOption(g); }},
    {"--max-steps", "N", "no test runs more than N steps (default 100000000); a command that would fails",
     [](TestRequest& r, const Given& g) { r.max_steps = NumberOption(g, 1, kMaxCount); }},
    {"--junit", "FILE", "write a JUnit XML report; - for standard output, the lines of the tests\n"
     "then going to standard error",
     [](TestRequest& r, const Given& g) { r.junit = NameOption(g); }},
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

// The trace of test `number` of a scenario: DIR/BASENAME.N.vcd.
std::string TracePath(const TestRequest& r, const std::string& scenario, size_t number) {
  return r.vcd_dir + "/" + StemOf(scenario) + "." + std::to_string(number) + ".vcd";
}

// The scenario files are read here, before anything runs, since the lists they name are inputs too and
// the number of their tests decides the traces.
CommandFiles FilesOf(TestRequest& r) {
  CommandFiles files;
  for (const std::string& path : r.scenarios) {
    r.read.push_back(ReadScenarioFile(path, !r.list.empty()));
    files.inputs.push_back({path, "the scenario file"});
  }
  if (!r.list.empty()) files.inputs.push_back({r.list, "the list being tested (--list)"});
  // The list a scenario names is an input even when the scenario is faulty and is not run: the user meant
  // it as one.
  for (const Scenario& s : r.read) {
    if (r.list.empty() && !s.list.empty()) files.inputs.push_back({BesideFile(s.path, s.list), "the list " + s.path + " tests"});
  }
  if (!r.vcd_dir.empty()) {
    files.outputs.emplace_back(r.vcd_dir, "--vcd-dir " + r.vcd_dir, "the directory of the traces (--vcd-dir)");
    files.outputs.back().directory = true;
    for (const Scenario& s : r.read) {
      if (!s.usable()) continue;
      for (size_t n = 1; n <= s.tests.size(); ++n) {
        const std::string trace = TracePath(r, s.path, n);
        const std::string of = " of test " + std::to_string(n) + " of " + s.path + " (--vcd-dir)";
        files.outputs.emplace_back(trace, "the trace " + trace + of, "the trace" + of);
        files.outputs.back().within = r.vcd_dir;
      }
    }
  }
  if (!r.junit.empty()) files.outputs.emplace_back(r.junit, "--junit " + r.junit, "the report (--junit)");
  return files;
}

const CommandSpec<TestRequest> kTest = {
    kTestCommand,
    "Runs every test of every scenario file, in order, each on a fresh controller on virtual time, and\n"
    "prints PASS NAME or FAIL NAME for each, the failure messages below it indented by two blanks, and as\n"
    "the last line N passed, N failed. A scenario with a mistake is reported as FILE:LINE: what is wrong\n"
    "and its tests are not run; the other files still run.\n",
    kOptions,
    [](TestRequest& r, std::string_view scenario) { r.scenarios.emplace_back(scenario); },
    Finish,
    FilesOf,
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
  error = dir + ": cannot be made (" + files::ReasonOf(errno) + ")";
  return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One command's run over its scenario files, with the worst status so far. What it says of the tests
// goes to `out`: standard output, unless the report goes there.
class TestSession {
 public:
  TestSession(const TestRequest& r, std::FILE* out) : r_(r), out_(out) {}
  // The file's tests, or what keeps them from running; false when a stop signal ended it.
  bool RunFile(const Scenario& scenario);
  void Worse(ExitStatus status) { status_ = cli::Worse(status_, status); }
  ExitStatus status() const { return status_; }
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<SuiteResult>& suites() const { return suites_; }

 private:
  // Test `index` of the scenario against the list in the store, with its trace when one is wanted; false
  // when a stop signal ended it.
  bool RunOne(const Scenario& scenario, size_t index, const std::string& list, SuiteResult& suite);
  // Reports a trace that cannot be written.
  void TraceFailed(const files::WriteFailure& failure);

  const TestRequest& r_;
  std::FILE* out_;
  CheckedLists lists_;
  std::vector<SuiteResult> suites_;
  ExitStatus status_ = ExitStatus::kOk;
  int passed_ = 0, failed_ = 0;
};

void TestSession::TraceFailed(const files::WriteFailure& failure) {
  std::fprintf(stderr, "omrix test: %s\n", WriteFailureText(failure).c_str());
  Worse(ExitStatus::kCannotWrite);
}

bool TestSession::RunOne(const Scenario& scenario, size_t index, const std::string& list, SuiteResult& suite) {
  const ScenarioTest test = scenario.tests[index];
  const auto started = std::chrono::steady_clock::now();
  const size_t number = index + 1;
  files::AtomicFile trace_file;
  TestTrace trace;
  if (!r_.vcd_dir.empty() && !trace_file.Open(TracePath(r_, scenario.path, number), files::kOutputRules)) {
    if (StopRequested()) return false;
    TraceFailed(trace_file.failure());
  }
  if (trace_file.stream() != nullptr) {
    trace.file = trace_file.stream();
    trace.scope = StemOf(list);
    trace.comment = "omrix " + std::string(kOmrixVersion) + " test " + std::to_string(number) + " of " +
                    StemOf(scenario.path) + " at speed " + std::to_string(test.settings.speed);
  }
  const TestOutcome outcome = RunTest(scenario, test, r_.max_steps, trace);
  if (outcome.interrupted) return false;
  if (trace.file != nullptr) {
    if (outcome.trace_failed) trace_file.MarkIncomplete();
    if (!trace_file.Commit()) TraceFailed(trace_file.failure());
  }

  const std::string name(test.name);
  std::fprintf(out_, "%s %s\n", outcome.passed() ? "PASS" : "FAIL", name.c_str());
  for (const std::string& failure : outcome.failures) std::fprintf(out_, "  %s\n", failure.c_str());
  std::fflush(out_);
  (outcome.passed() ? passed_ : failed_)++;
  if (!outcome.passed()) Worse(ExitStatus::kFailed);
  // Kept for the report alone: a file of a million tests costs no memory for a report nobody asked for.
  if (!r_.junit.empty()) suite.cases.push_back({name, SecondsSince(started), outcome.failures});
  return true;
}

bool TestSession::RunFile(const Scenario& scenario) {
  const auto started = std::chrono::steady_clock::now();
  SuiteResult suite;
  suite.name = scenario.path;
  std::vector<ScenarioFault> faults = scenario.faults;
  std::string list = r_.list;
  if (scenario.usable() && list.empty()) {
    list = BesideFile(scenario.path, scenario.list);
    const files::CheckedList& checked = lists_.Checked(list);
    // A list the file names and that cannot be read is a mistake of the file, at its line.
    if (checked.problem != files::ListFileProblem::kNone) {
      faults.push_back({scenario.list_line, "list " + list + ": " + std::string(files::InPlainWords(checked.problem))});
    }
  }
  if (!faults.empty()) {
    for (const ScenarioFault& fault : faults) {
      const std::string message = FaultMessage(scenario, fault);
      std::fprintf(out_, "%s\n", message.c_str());
      suite.errors.push_back(message);
    }
    Worse(ExitStatus::kUsage);
  } else if (!lists_.Load(list, out_)) {
    // In the report each fault is one error, without the line shown below it.
    for (std::string& line : FaultLines(lists_.Checked(list))) suite.errors.push_back(std::move(line));
    Worse(ExitStatus::kListNotUsable);
  } else {
    for (size_t i = 0; i < scenario.tests.size(); ++i) {
      if (StopRequested() || !RunOne(scenario, i, list, suite)) return false;
    }
  }
  std::fflush(out_);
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
    if (StopRequested()) return signals.EndByStopSignal();
    return CannotWrite(kTestCommand.name, WriteFailureText(report.failure()));
  }
  std::string error;
  if (!r.vcd_dir.empty() && !MakeTraceDirectory(r.vcd_dir, error)) {
    std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
    return ExitStatus::kCannotWrite;
  }

  // With the report on standard output, the lines of the tests go to standard error, as the values at the
  // end of omrix run do with its trace there.
  std::FILE* out = report.to_standard_output() ? stderr : stdout;
  TestSession session(r, out);
  for (const Scenario& scenario : r.read) {
    if (!session.RunFile(scenario)) {
      report.Abandon();
      return signals.EndByStopSignal();
    }
  }
  std::fprintf(out, "%d passed, %d failed\n", session.passed(), session.failed());
  std::fflush(out);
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
