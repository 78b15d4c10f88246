// omrix test SCENARIO...: every test of every scenario file, each on a fresh controller, with a report.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/commands.h"
#include "cli/junit_report.h"
#include "cli/list_check.h"
#include "cli/options.h"
#include "cli/paths.h"
#include "cli/scenario.h"
#include "cli/scenario_run.h"
#include "cli/stop_signals.h"
#include "omrix_version.h"

namespace cli {

const char* const kTestUsage =
    "usage: omrix test SCENARIO... [--list LIST.awl] [--max-steps N] [--junit FILE] [--vcd-dir DIR]\n"
    "\n"
    "Runs every test of every scenario file, in order, each on a fresh controller on virtual time, and\n"
    "prints PASS NAME or FAIL NAME for each, the failure messages below it indented by two blanks, and as\n"
    "the last line N passed, N failed. A scenario with a mistake is reported as FILE:LINE: what is wrong\n"
    "and its tests are not run; the other files still run.\n"
    "\n"
    "  --list LIST.awl   test this list instead of the one each scenario file names\n"
    "  --max-steps N     no test runs more than N steps (default 100000000); a command that would fails\n"
    "  --junit FILE      write a JUnit XML report\n"
    "  --vcd-dir DIR     write a trace of each test, DIR/BASENAME.N.vcd (DIR is made when missing)\n"
    "\n"
    "Exit status: 0 every test passed, 1 a test failed, 2 a usage error or a malformed scenario, 3 a list\n"
    "that is not usable (its faulty lines as check prints them), 4 a report or trace cannot be written,\n"
    "128+N ended by signal N. When several apply, the highest.\n";

namespace {

struct TestRequest {
  std::vector<std::string> scenarios;
  std::string list;  // empty: the one each file names
  int64_t max_steps = RunSettings{}.max_steps;
  std::string junit;
  std::string vcd_dir;
  bool help = false;
};

TestRequest Parse(const std::vector<std::string>& args) {
  TestRequest r;
  Arguments a(args);
  bool options_done = false;
  std::string value;
  while (!a.Done()) {
    const std::string arg(a.Next());
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      r.scenarios.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help") {
      r.help = true;
    } else if (a.Value(arg, "--list", value)) {
      if (value.empty()) throw UsageError{"--list needs a file name"};
      r.list = value;
    } else if (a.Value(arg, "--max-steps", value)) {
      r.max_steps = NumberOption("--max-steps", value, 1, kMaxCount);
    } else if (a.Value(arg, "--junit", value)) {
      if (value.empty()) throw UsageError{"--junit needs a file name"};
      r.junit = value;
    } else if (a.Value(arg, "--vcd-dir", value)) {
      if (value.empty()) throw UsageError{"--vcd-dir needs a directory"};
      r.vcd_dir = value;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (r.help) return r;
  if (r.scenarios.empty()) throw UsageError{"no scenario to run"};
  if (!r.vcd_dir.empty()) {
    // Traces are named after their scenario files, so two files of one name would overwrite each other's.
    std::map<std::string, std::string> by_stem;
    for (const std::string& s : r.scenarios) {
      const auto [at, fresh] = by_stem.emplace(StemOf(s), s);
      if (!fresh) throw UsageError{"--vcd-dir: " + at->second + " and " + s + " would write the same traces"};
    }
  }
  return r;
}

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

// The faults of a list as check prints them, as text.
std::string FaultsText(const std::string& path, const CheckedList& list) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  if (out == nullptr) return path + ": is not usable\n";
  PrintFaults(out, path, list);
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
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
  void Worse(int status) { status_ = std::max(status_, status); }
  int status() const { return status_; }
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  const std::vector<SuiteResult>& suites() const { return suites_; }

 private:
  const CheckedList& Checked(const std::string& list);
  // Test `index` of the scenario against the list of the store, with its trace when one is wanted; false
  // when a stop signal ended it.
  bool RunOne(const Scenario& scenario, size_t index, const std::string& list, const syntax::AWL_STORE& store,
              SuiteResult& suite);
  // The trace of test `number` of a scenario: DIR/BASENAME.N.vcd.
  std::string TracePath(const std::string& scenario, size_t number) const;
  // Reports a trace that cannot be written.
  void TraceFailed(const std::string& error);

  const TestRequest& r_;
  std::map<std::string, CheckedList> lists_;
  std::set<std::string> lists_shown_;
  std::vector<SuiteResult> suites_;
  int status_ = 0;
  int passed_ = 0, failed_ = 0;
};

const CheckedList& TestSession::Checked(const std::string& list) {
  auto at = lists_.find(list);
  if (at == lists_.end()) at = lists_.emplace(list, CheckListFile(list)).first;
  return at->second;
}

std::string TestSession::TracePath(const std::string& scenario, size_t number) const {
  return r_.vcd_dir + "/" + StemOf(scenario) + "." + std::to_string(number) + ".vcd";
}

void TestSession::TraceFailed(const std::string& error) {
  std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
  Worse(4);
}

bool TestSession::RunOne(const Scenario& scenario, size_t index, const std::string& list,
                         const syntax::AWL_STORE& store, SuiteResult& suite) {
  const ScenarioTest& test = scenario.tests[index];
  const auto started = std::chrono::steady_clock::now();
  const size_t number = index + 1;
  AtomicFile trace_file;
  TestTrace trace;
  std::string error;
  if (!r_.vcd_dir.empty() && !trace_file.Open(TracePath(scenario.path, number), error)) TraceFailed(error);
  if (trace_file.file() != nullptr) {
    trace.file = trace_file.file();
    trace.scope = StemOf(list);
    trace.comment = "omrix " + std::string(kOmrixVersion) + " test " + std::to_string(number) + " of " +
                    StemOf(scenario.path) + " at speed " + std::to_string(test.settings.speed);
  }
  const TestOutcome outcome = RunTest(store, scenario, test, r_.max_steps, trace);
  if (outcome.interrupted) return false;
  if (trace.file != nullptr && (outcome.trace_failed || !trace_file.Commit(error)))
    TraceFailed(error.empty() ? TracePath(scenario.path, number) + ": cannot be written" : error);

  std::printf("%s %s\n", outcome.passed() ? "PASS" : "FAIL", test.name.c_str());
  for (const std::string& failure : outcome.failures) std::printf("  %s\n", failure.c_str());
  std::fflush(stdout);
  (outcome.passed() ? passed_ : failed_)++;
  if (!outcome.passed()) Worse(1);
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
    const CheckedList& checked = Checked(list);
    // A list the file names and that cannot be read is a mistake of the file, at its line.
    if (checked.problem != shell::ListFileProblem::kNone) {
      scenario.faults.push_back(
          {scenario.list_line, "list " + list + ": " + std::string(shell::InPlainWords(checked.problem))});
    }
  }
  if (!scenario.usable()) {
    for (const ScenarioFault& fault : scenario.faults) {
      const std::string message = FaultMessage(scenario, fault);
      std::printf("%s\n", message.c_str());
      suite.errors.push_back(message);
    }
    Worse(2);
  } else if (const CheckedList& checked = Checked(list); !checked.usable()) {
    const std::string faults = FaultsText(list, checked);
    if (lists_shown_.insert(list).second) std::fputs(faults.c_str(), stdout);
    // In the report each fault is one error, without the line shown below it.
    for (const std::string& line : LinesOf(faults))
      if (line.rfind("  ", 0) != 0) suite.errors.push_back(line);
    Worse(3);
  } else {
    const syntax::AWL_STORE store = StoreOf(checked);
    for (size_t i = 0; i < scenario.tests.size(); ++i) {
      if (StopRequested() || !RunOne(scenario, i, list, store, suite)) return false;
    }
  }
  std::fflush(stdout);
  suite.seconds = SecondsSince(started);
  suites_.push_back(std::move(suite));
  return true;
}

}  // namespace

int TestCommand(const std::vector<std::string>& args) {
  TestRequest r;
  try {
    r = Parse(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "omrix test: %s\n%s", e.reason.c_str(), kTestUsage);
    return 2;
  }
  if (r.help) {
    std::fputs(kTestUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
  }

  // From before the first file is made, so that a stop signal always finds them to remove.
  StopSignals signals;
  // Whatever cannot be written is found before any test runs.
  AtomicFile report;
  std::string error;
  if ((!r.junit.empty() && !report.Open(r.junit, error)) || (!r.vcd_dir.empty() && !MakeTraceDirectory(r.vcd_dir, error))) {
    std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
    return 4;
  }

  TestSession session(r);
  for (const std::string& path : r.scenarios) {
    if (!session.RunFile(path)) {
      report.Abandon();
      return signals.EndByStopSignal();
    }
  }
  std::printf("%d passed, %d failed\n", session.passed(), session.failed());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "omrix test: the output cannot be written\n");
    session.Worse(4);
  }
  if (!r.junit.empty()) {
    const std::string xml = JunitReport(session.suites());
    if (std::fwrite(xml.data(), 1, xml.size(), report.file()) != xml.size() || !report.Commit(error)) {
      if (error.empty()) error = r.junit + ": cannot be written";
      std::fprintf(stderr, "omrix test: %s\n", Printable(error, true).c_str());
      report.Abandon();
      session.Worse(4);
    }
  }
  return session.status();
}

}  // namespace cli
