// omrix test SCENARIO...: every test of every scenario file, each on a fresh controller, with a report.
// The files are read and their lists checked first; then the tests run as jobs on a number of threads,
// and what each test reports is printed in the order of the files and of their tests, so that the output,
// the report and the traces are the same for any number of threads. Against a class of lists every test
// of every file runs against each list in turn, the same jobs list by list, and a matrix of them ends it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/cores.h"
#include "base/number.h"
#include "base/paths.h"
#include "base/shown_text.h"
#include "base/stop_signals.h"
#include "chart/svg_chart.h"
#include "cli/chart_output.h"
#include "cli/checked_lists.h"
#include "cli/class_lists.h"
#include "cli/class_stores.h"
#include "cli/commands.h"
#include "cli/coverage_output.h"
#include "cli/fault_text.h"
#include "cli/options.h"
#include "cli/ordered_jobs.h"
#include "cli/prove_run.h"
#include "cli/scenario_run.h"
#include "cli/shared_options.h"
#include "files/atomic_file.h"
#include "files/list_check.h"
#include "omrix_version.h"
#include "report/class_matrix.h"
#include "report/coverage.h"
#include "report/junit_report.h"
#include "scenario/headless_run.h"
#include "scenario/prove_block.h"
#include "scenario/scenario.h"

namespace cli {

using base::Printable, base::Shortened, base::StemOf, base::PlaceBelow, base::Below, base::BesideFile, base::StopRequested;
using report::ClassMatrix, report::MatrixText, report::MatrixCsv, report::Coverage, report::CaseResult,
    report::SuiteResult, report::JunitWriter;
using scenario::Operand, scenario::ScenarioTest, scenario::ScenarioFault, scenario::Scenario,
    scenario::ReadScenarioFile, scenario::FaultMessage, scenario::RunSettings;

namespace {

struct TestRequest {
  std::vector<std::string> scenarios;
  // In the place of the one each file names: one list, or the lists of a class, with those below lists_dir.
  std::vector<std::string> lists;
  std::string lists_dir;
  bool list_named = false;  // --list was given: an argument after it that ends in ".awl" is a list too
  std::string csv;
  RunSettings settings;  // of --max-steps alone: each test has its own
  std::string junit;
  std::string vcd_dir;
  bool chart = false;
  std::string svg_dir;
  std::string coverage;
  int threads = 0;  // 0: one for each core
  std::string counterexample_dir;
  bool stats = false;
  int64_t max_states = ProveSettings{}.max_states;
  prove::Engines engines = prove::Engines::kBoth;
  bool warnings_as_errors = false;
  std::vector<std::string> class_lists;  // the lists of a class, once every argument is read; empty: no class
  std::vector<PassedOver> passed_over;  // the files below lists_dir that look like lists, but are none
  std::vector<Scenario> read;  // the scenario files as read before the run, in their order
};

// A class: more than one list, a directory of them, or its matrix asked for. One list alone is a test of
// that list.
bool IsClass(const TestRequest& r) { return r.lists.size() > 1 || !r.lists_dir.empty() || !r.csv.empty(); }

constexpr Option<TestRequest> kOptions[] = {
    {"--list", "LIST.awl",
     "test this list instead of the one each scenario file names; every argument after\n"
     "it that ends in .awl is one too (--list class/*.awl): several are a class, each\n"
     "list in turn against every test, with a matrix of them at the end",
     [](TestRequest& r, const Given& g) {
       r.lists.emplace_back(NameOption(g));
       r.list_named = true;
     }},
    {"--lists", "DIR", "a class: every .awl file below DIR, in the order of their paths",
     [](TestRequest& r, const Given& g) { r.lists_dir = NameOption(g, "a directory"); }},
    FileOutput<TestRequest>("--csv", "FILE",
                            "write the matrix of a class for a spreadsheet (CSV, RFC 4180); - for standard\n"
                            "output, the lines of the tests then going to standard error",
                            &TestRequest::csv, "the matrix"),
    kMaxStepsOption<TestRequest>,
    FileOutput<TestRequest>("--junit", "FILE",
                            "write a JUnit XML report; - for standard output, the lines of the tests\n"
                            "then going to standard error",
                            &TestRequest::junit, "the report"),
    DirectoryOutput<TestRequest>("--vcd-dir", "DIR",
                                 "write a trace of each test, DIR/PATH.N.vcd, PATH the scenario file's path without\n"
                                 "its extension (DIR and the directories below it are made when missing); of a\n"
                                 "class, DIR/LIST/PATH.N.vcd, LIST the list's path without its extension",
                                 &TestRequest::vcd_dir, "the directory of the traces"),
    {"--chart", "", "draw each failed test's chart also when standard output is not a terminal",
     [](TestRequest& r, const Given&) { r.chart = true; }},
    DirectoryOutput<TestRequest>("--svg-dir", "DIR",
                                 "write the chart of each failed test, DIR/PATH.N.svg, PATH as for --vcd-dir (DIR and the\n"
                                 "directories below it are made when missing)",
                                 &TestRequest::svg_dir, "the directory of the charts"),
    FileOutput<TestRequest>("--coverage", "FILE",
                            "write the coverage of the lists tested as an lcov tracefile, for genhtml, and a line\n"
                            "for each list on standard error",
                            &TestRequest::coverage, "the coverage"),
    DirectoryOutput<TestRequest>("--counterexample-dir", "DIR",
                                 "write the run each prove block finds, DIR/PATH.N.test, PATH as for --vcd-dir, a\n"
                                 "scenario file that omrix test replays (DIR and the directories below it are made)",
                                 &TestRequest::counterexample_dir, "the directory of the counterexamples"),
    kStatsOption<TestRequest>,
    kMaxStatesOption<TestRequest>,
    kEngineOption<TestRequest>,
    kWarningsAsErrorsOption<TestRequest>,
    kJobsOption<TestRequest>,
};

void Operand(TestRequest& r, std::string_view operand) {
  if (r.list_named && IsListName(operand))
    r.lists.emplace_back(operand);
  else
    r.scenarios.emplace_back(operand);
}

// The directories of traces, charts and counterexamples, each with its option and what it holds.
std::vector<std::tuple<const std::string*, const char*, const char*>> OutputDirectories(const TestRequest& r) {
  return {{&r.vcd_dir, "--vcd-dir", "traces"},
          {&r.svg_dir, "--svg-dir", "charts"},
          {&r.counterexample_dir, "--counterexample-dir", "counterexamples"}};
}

// Each of `paths` in a place of its own below every output directory given, as PlaceBelow names it:
// else two of them would write the same files.
void OwnPlaces(const TestRequest& r, const std::vector<std::string>& paths) {
  for (const auto& [dir, option, what] : OutputDirectories(r)) {
    if (dir->empty()) continue;
    std::map<std::string, std::string> by_place;
    for (const std::string& path : paths) {
      const auto [at, fresh] = by_place.emplace(PlaceBelow(path), path);
      if (!fresh)
        throw UsageError{std::string(option) + ": " + at->second + " and " + path + " would write the same " + what};
    }
  }
}

void Finish(TestRequest& r) {
  if (r.scenarios.empty()) throw UsageError{"no scenario to run"};
  if (!r.csv.empty() && r.lists.empty() && r.lists_dir.empty())
    throw UsageError{"--csv writes the matrix of a class: name its lists with --list or --lists"};
  // Traces, charts and counterexamples are named after the paths of their scenario files, and in a class
  // below those of its lists.
  OwnPlaces(r, r.scenarios);
  if (!IsClass(r)) return;
  std::string error;
  if (!ClassLists(r.lists, r.lists_dir, r.class_lists, r.passed_over, error)) throw UsageError{error};
  OwnPlaces(r, r.class_lists);
}

ExitStatus Run(const TestRequest& r, Outputs& outputs);

// The scenario files are read here, before anything runs, since the lists they name are inputs too and
// the number of their tests decides the traces.
CommandFiles FilesOf(TestRequest& r) {
  CommandFiles files;
  const bool list_given = !r.lists.empty() || !r.lists_dir.empty();
  for (const std::string& path : r.scenarios) {
    r.read.push_back(ReadScenarioFile(path, list_given));
    files.inputs.push_back({path, "the scenario file"});
  }
  const bool of_class = !r.class_lists.empty();
  if (of_class) {
    for (const std::string& list : r.class_lists) files.inputs.push_back({list, "a list of the class"});
  } else if (!r.lists.empty()) {
    files.inputs.push_back({r.lists[0], "the list being tested (--list)"});
  }
  // The list a scenario names is an input even when the scenario is faulty and is not run: the user meant
  // it as one.
  for (const Scenario& s : r.read) {
    if (!list_given && !s.list.empty()) files.inputs.push_back({BesideFile(s.path, s.list), "the list " + s.path + " tests"});
  }
  // The files of a test go below the directory of their kind, and in a class below the place of each list.
  std::vector<std::string> places = {""};
  if (of_class) {
    places.clear();
    for (const std::string& list : r.class_lists) places.push_back(PlaceBelow(list) + "/");
  }
  const auto against = [&](size_t place) { return of_class ? " against " + r.class_lists[place] : std::string(); };
  for (const auto& [dir, option, what, extension] :
       {std::tuple{&r.vcd_dir, "--vcd-dir", "trace", ".vcd"}, std::tuple{&r.svg_dir, "--svg-dir", "chart", ".svg"}}) {
    if (dir->empty()) continue;
    const std::string kind(what);
    for (size_t p = 0; p < places.size(); ++p) {
      for (const Scenario& s : r.read) {
        if (!s.usable() || s.tests.empty()) continue;
        OutputSeries series{Below(*dir, places[p] + PlaceBelow(s.path)), extension, {}, option, kind, "test",
                            s.path + against(p) + " (" + option + ")", files.outputs.size()};
        for (size_t n = 1; n <= s.tests.size(); ++n) series.numbers.push_back(static_cast<uint32_t>(n));
        files.series.push_back(std::move(series));
      }
    }
  }
  // The run each prove block finds.
  if (!r.counterexample_dir.empty()) {
    const std::string& dir = r.counterexample_dir;
    for (size_t p = 0; p < places.size(); ++p) {
      for (const Scenario& s : r.read) {
        if (!s.usable()) continue;
        OutputSeries series{Below(dir, places[p] + PlaceBelow(s.path)), ".test", {}, "--counterexample-dir", "counterexample",
                            "prove block", s.path + against(p) + " (--counterexample-dir)", files.outputs.size()};
        for (size_t n = 1; n <= s.tests.size(); ++n)
          if (s.tests[n - 1].prove != nullptr) series.numbers.push_back(static_cast<uint32_t>(n));
        if (!series.numbers.empty()) files.series.push_back(std::move(series));
      }
    }
  }
  return files;
}

const CommandSpec<TestRequest> kTest = {
    kTestCommand,
    "Runs every test of every scenario file, each on a fresh controller on virtual time, on as many\n"
    "threads as --jobs says, and prints in the order of the files and their tests PASS NAME or FAIL NAME\n"
    "for each (PASS FILE: NAME when several files are given) with its failures below it, each as\n"
    "FILE:LINE: what failed, and as the last line N passed, N failed, with the files not run and why. A\n"
    "scenario with a mistake is reported as FILE:LINE: what is wrong and its tests are not run; the other\n"
    "files still run. Under a failed test's messages, when standard output is a terminal or with --chart,\n"
    "comes the chart of its first failed expect, hold or until: the operands that failed, over the passes\n"
    "up to the failure (at most the last 60); the JUnit report carries it in plain ASCII. A prove block is\n"
    "run as a proof of its question for every input sequence, as omrix prove runs one: it passes when\n"
    "proved or reached, and its answer is printed below it.\n"
    "\n"
    "Against a class (several --list, or --lists DIR) every test and prove block of the files runs against\n"
    "each list in turn: under LIST PATH the lines of that list, and at the end the tests by number and a\n"
    "matrix, a row a list, PASS or FAIL a test, N of M passed, or why the list is not usable. When the\n"
    "cells do not fit the width COLUMNS gives (else 80), each is one character, . passed and F failed, in\n"
    "blocks of as many tests as fit. The JUnit report then has a testsuite a list, the coverage a record a\n"
    "list, and the traces, charts and counterexamples go below DIR/LIST/, LIST the list's path without its\n"
    "extension.\n"
    "\n"
    "The scenario language, every command of it, is described in omrix(1) under SCENARIO FILES.\n",
    kOptions,
    Operand,
    Finish,
    FilesOf,
    "Exit status: 0 every test passed, 1 a test failed, 2 a usage error, a malformed scenario or a class\n"
    "whose lists cannot be found, 3 a list that is not usable (its faulty lines as check prints them), 4 a\n"
    "report, a trace, a chart, the coverage, the matrix or the output cannot be written, 128+N ended by\n"
    "signal N. When several apply, the highest.",
    Run,
};

// What is printed reaches a pipe or a file at least this often, so that a CI log shows the tests as they
// pass, and not once for each test, which would cost a write for each.
constexpr auto kFlushEvery = std::chrono::milliseconds(20);

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr size_t kNoRow = ~size_t{0};

// A scenario file against the list its tests run against, as planned before any test runs. A file that
// cannot run is a plan without a store.
struct FilePlan {
  enum class NotRun : uint8_t { kRun, kMalformed, kUnreadable, kListNotUsable };
  const Scenario* scenario = nullptr;  // as the command read it, before anything ran
  std::vector<ScenarioFault> faults;   // its own, and a list it names that cannot be read
  std::string list;
  const syntax::AWL_STORE* store = nullptr;  // the list, when it is usable
  // Of a class: the row whose store the tests run against, made as they come (ClassStores); no store
  // then.
  size_t row = kNoRow;
  NotRun why = NotRun::kRun;
  bool shows_list = false;  // the list's faults are printed with this file, the first to name it
  // DIR/PATH, before ".N.vcd", ".N.svg", ".N.test"; empty: none written. Their directories are made as
  // the first file in them is written.
  std::string traces;
  std::string charts;
  std::string counterexamples;
  size_t first_job = 0;
};

// A list of a class, and the plans of the usable scenario files against it, when it is usable.
struct ClassRow {
  std::string list;
  bool usable = false;
  size_t first_plan = 0, plans = 0;
};

// One test of a file against the list of its plan, run on whichever thread is free. Every job only reads
// the plans and the stores, and writes its own result.
struct Job {
  size_t plan;
  size_t test;
};

struct JobResult {
  TestOutcome outcome;
  std::unique_ptr<engine::LineTally> tally;  // the test's coverage, when it is wanted
  double seconds = 0;
  std::vector<std::string> write_failures;  // of its trace, for standard error
};

// One command's run over its scenario files: the plan, the jobs, and what is printed of them in order,
// with the worst status so far.
// What it says of the tests goes to `out`: standard output, unless the report goes there.
class TestSession {
 public:
  TestSession(const TestRequest& r, Outputs& outputs, std::FILE* out)
      : r_(r), outputs_(outputs), out_(out), lists_(r.warnings_as_errors) {
    if (!r.junit.empty()) junit_.emplace();
  }
  // Reads every file and checks the lists they name.
  void Plan();
  // Runs the jobs and prints what each file and test reports, in order; false when a stop signal ended it.
  bool RunAll();
  // "N passed, N failed", and the files that were not run; of a class, how its lists did too.
  std::string Summary() const;
  void Worse(ExitStatus status) { status_ = cli::Worse(status_, status); }
  ExitStatus status() const { return status_; }
  // The report as it was made, when one is asked for.
  JunitWriter* junit() { return junit_ ? &*junit_ : nullptr; }
  const Coverage& coverage() const { return coverage_; }
  const ClassMatrix& matrix() const { return matrix_; }

 private:
  bool of_class() const { return !r_.class_lists.empty(); }
  FilePlan PlanFile(const Scenario& scenario);
  void PlanClass();
  // Where a plan's traces, charts and counterexamples go, below DIR as PATH (of a class, as LIST/PATH).
  void PlaceOutputs(FilePlan& plan);
  JobResult RunJob(const Job& job) const;
  // The list a plan's tests run against: its store, or its row's in a class.
  const syntax::AWL_STORE& StoreOf(const FilePlan& plan) const {
    return plan.row != kNoRow ? stores_.Take(plan.row) : *plan.store;
  }
  // A prove block's job: its proof, and the trace and the file of the run it finds.
  void Prove(const FilePlan& plan, const ScenarioTest& block, const std::string& number, bool draw,
             files::AtomicFile& trace_file, const TestTrace& trace, JobResult& result) const;
  void PrintNotRun(const FilePlan& plan, SuiteResult& suite);
  void PrintJob(const FilePlan& plan, const Job& job, const JobResult& result, SuiteResult& suite);
  // The jobs of a plan in order, printed as they are done; false when a stop signal ended them.
  bool PrintPlan(OrderedJobs& jobs, const FilePlan& plan, SuiteResult& suite, std::vector<bool>* passed);
  // A class: the files that cannot run, once, then each list under its heading, then the matrix.
  bool PrintClass(OrderedJobs& jobs);
  // The chart of a failed test: under its messages, in its SVG, in the report.
  void DrawFailure(const chart::Chart& drawn, const std::string& svg, CaseResult& result);
  void FlushNowAndThen();

  const TestRequest& r_;
  Outputs& outputs_;  // which jobs write their files below, from any thread
  std::FILE* out_;
  CheckedLists lists_;
  // The stores of a class's lists, taken by the jobs as they run.
  mutable ClassStores stores_;
  std::vector<FilePlan> plans_;
  std::vector<ClassRow> rows_;
  std::vector<Job> jobs_;
  // Each job's result from when it is done until it is printed: a slot a job, so that a file of a million
  // tests costs a pointer for each, not a result.
  std::vector<std::unique_ptr<JobResult>> results_;
  int prove_threads_ = 1;  // of each prove block: the threads the jobs leave
  // Made as the results are printed, the cases not kept.
  std::optional<JunitWriter> junit_;
  Coverage coverage_;
  ClassMatrix matrix_;
  ExitStatus status_ = ExitStatus::kOk;
  int passed_ = 0, failed_ = 0;
  std::chrono::steady_clock::time_point flushed_ = std::chrono::steady_clock::now();
};

FilePlan TestSession::PlanFile(const Scenario& scenario) {
  const std::string& path = scenario.path;
  FilePlan plan;
  plan.scenario = &scenario;
  plan.faults = scenario.faults;
  plan.list = r_.lists.empty() ? "" : r_.lists[0];
  if (scenario.usable() && plan.list.empty()) {
    plan.list = BesideFile(path, scenario.list);
    const files::CheckedList& checked = lists_.Checked(plan.list);
    // A list the file names and that cannot be read is told at the file's line, and is a list that is
    // not usable, as one given with --list is.
    if (checked.problem != files::ListFileProblem::kNone) {
      plan.faults.push_back(
          {scenario.list_line, "list " + Shortened(plan.list) + ": " + std::string(files::InPlainWords(checked.problem))});
      plan.why = FilePlan::NotRun::kListNotUsable;
      return plan;
    }
  }
  if (!plan.faults.empty()) {
    const bool unreadable = plan.faults.size() == 1 && plan.faults[0].line == 0;
    plan.why = unreadable ? FilePlan::NotRun::kUnreadable : FilePlan::NotRun::kMalformed;
    return plan;
  }
  plan.store = lists_.Store(plan.list);
  if (plan.store == nullptr) {
    plan.why = FilePlan::NotRun::kListNotUsable;
    plan.shows_list = lists_.FirstShowing(plan.list);
    return plan;
  }
  PlaceOutputs(plan);
  return plan;
}

void TestSession::PlaceOutputs(FilePlan& plan) {
  const Scenario& scenario = *plan.scenario;
  if (scenario.tests.empty()) return;
  // A class's lists each have a directory of their own, so that the same test of two lists does not clash.
  const std::string place = (of_class() ? PlaceBelow(plan.list) + "/" : "") + PlaceBelow(scenario.path);
  if (!r_.vcd_dir.empty()) plan.traces = Below(r_.vcd_dir, place);
  if (!r_.svg_dir.empty()) plan.charts = Below(r_.svg_dir, place);
  if (!r_.counterexample_dir.empty()) plan.counterexamples = Below(r_.counterexample_dir, place);
}

void TestSession::Plan() {
  if (of_class()) {
    PlanClass();
  } else {
    for (const Scenario& scenario : r_.read) {
      FilePlan plan = PlanFile(scenario);
      plan.first_job = jobs_.size();
      if (plan.store != nullptr)
        for (size_t t = 0; t < scenario.tests.size(); ++t) jobs_.push_back({plans_.size(), t});
      plans_.push_back(std::move(plan));
    }
  }
  results_.resize(jobs_.size());
  // A prove block shares the threads with the jobs beside it: alone, it has them all.
  const unsigned threads = static_cast<unsigned>(r_.threads > 0 ? r_.threads : base::Cores());
  prove_threads_ = static_cast<int>(std::max<size_t>(1, threads / std::max<size_t>(1, jobs_.size())));
}

// The files that cannot run come first, a plan each; then the plans of each list, one for each usable
// file, the jobs list by list. The list a file names has no part in it.
void TestSession::PlanClass() {
  for (const Scenario& scenario : r_.read) {
    if (scenario.usable()) {
      const std::string shown = r_.scenarios.size() > 1 ? scenario.path + ": " : "";
      for (const ScenarioTest& test : scenario.tests) matrix_.tests.push_back(shown + std::string(test.name));
      continue;
    }
    FilePlan plan;
    plan.scenario = &scenario;
    plan.faults = scenario.faults;
    const bool unreadable = plan.faults.size() == 1 && plan.faults[0].line == 0;
    plan.why = unreadable ? FilePlan::NotRun::kUnreadable : FilePlan::NotRun::kMalformed;
    plans_.push_back(std::move(plan));
  }
  for (const std::string& list : r_.class_lists) {
    ClassRow row{list, lists_.Usable(list), plans_.size(), 0};
    size_t tests = 0;
    for (const Scenario& scenario : r_.read)
      if (scenario.usable()) tests += scenario.tests.size();
    const size_t stored = row.usable ? stores_.Add(lists_.Checked(list), tests) : kNoRow;
    for (const Scenario& scenario : r_.read) {
      if (!row.usable) break;
      if (!scenario.usable()) continue;
      FilePlan plan;
      plan.scenario = &scenario;
      plan.list = list;
      plan.row = stored;
      PlaceOutputs(plan);
      plan.first_job = jobs_.size();
      for (size_t t = 0; t < scenario.tests.size(); ++t) jobs_.push_back({plans_.size(), t});
      plans_.push_back(std::move(plan));
    }
    row.plans = plans_.size() - row.first_plan;
    rows_.push_back(std::move(row));
  }
}

JobResult TestSession::RunJob(const Job& job) const {
  JobResult result;
  if (StopRequested()) {
    result.outcome.interrupted = true;
    return result;
  }
  const auto started = std::chrono::steady_clock::now();
  const FilePlan& plan = plans_[job.plan];
  const ScenarioTest test = plan.scenario->tests[job.test];
  const std::string number = std::to_string(job.test + 1);
  files::AtomicFile trace_file;
  TestTrace trace;
  if (!plan.traces.empty()) {
    const files::WriteFailure failure = outputs_.OpenBelow(plan.traces + "." + number + ".vcd", trace_file);
    if (failure.why == files::WriteFailure::Why::kNone) {
      trace.file = trace_file.stream();
      trace.scope = StemOf(plan.list);
      trace.comment = "omrix " + std::string(kOmrixVersion) + " test " + number + " of " + StemOf(plan.scenario->path) +
                      " at speed " + std::to_string(test.settings.speed);
    } else if (StopRequested()) {
      // A FIFO's open waits for its reader, and a stop signal may end the wait.
      result.outcome.interrupted = true;
      return result;
    } else {
      result.write_failures.push_back(WriteFailureText(failure));
    }
  }
  // A failure is drawn wherever its chart is shown; otherwise nothing is recorded for it.
  const bool draw = r_.chart || IsTerminal(out_) || !r_.svg_dir.empty() || !r_.junit.empty();
  if (test.prove) {
    Prove(plan, test, number, draw, trace_file, trace, result);
    result.seconds = SecondsSince(started);
    return result;
  }
  if (!r_.coverage.empty()) result.tally = std::make_unique<engine::LineTally>();
  result.outcome =
      RunTest(StoreOf(plan), *plan.scenario, test, r_.settings.max_steps, trace, {nullptr, draw, result.tally.get()});
  if (result.outcome.interrupted) return result;  // the trace file goes with trace_file
  if (trace.file != nullptr) {
    if (result.outcome.trace_failed) trace_file.MarkIncomplete();
    if (!trace_file.Commit()) result.write_failures.push_back(WriteFailureText(trace_file.failure()));
  }
  result.seconds = SecondsSince(started);
  return result;
}

void TestSession::Prove(const FilePlan& plan, const ScenarioTest& block, const std::string& number, bool draw,
                        files::AtomicFile& trace_file, const TestTrace& trace, JobResult& result) const {
  ProveSettings settings;
  settings.threads = prove_threads_;
  settings.stats = r_.stats;
  settings.max_states = r_.max_states;
  settings.engines = r_.engines;
  ProveOutcome proved = RunProveBlock(StoreOf(plan), *plan.scenario, block, settings, trace, draw);
  result.outcome = std::move(proved.outcome);
  if (result.outcome.interrupted) return;  // the files go with their writers
  if (trace.file != nullptr && !proved.found()) {
    trace_file.Abandon();  // a proof that found no run has none to trace
  } else if (trace.file != nullptr) {
    if (result.outcome.trace_failed) trace_file.MarkIncomplete();
    if (!trace_file.Commit()) result.write_failures.push_back(WriteFailureText(trace_file.failure()));
  }
  // The run of an earlier proof goes, and the trace of it, with the directories of a list or a file whose
  // blocks are now all proved, as a run that found none would have made none.
  const auto remove_earlier = [&](std::string (*remove)(const std::string&), const std::string& path,
                                  const std::string& dir) {
    const std::string said = remove(path);
    if (said.empty()) return;
    result.outcome.notes.push_back(said);
    outputs_.Emptied(path, dir);
  };
  if (proved.none && !plan.counterexamples.empty())
    remove_earlier(RemoveEarlierRun, plan.counterexamples + "." + number + ".test", r_.counterexample_dir);
  if (proved.none && !plan.traces.empty())
    remove_earlier(RemoveEarlierTrace, plan.traces + "." + number + ".vcd", r_.vcd_dir);
  if (proved.found() && !plan.counterexamples.empty()) {
    const std::string path = plan.counterexamples + "." + number + ".test";
    const std::string comment = std::string(kMadeBy) + kOmrixVersion + " test from prove \"" +
                                std::string(block.name) + "\", " + Printable(plan.scenario->path, true) + ":" +
                                std::to_string(block.line) + ".";
    const files::WriteFailure failure =
        outputs_.WriteBelow(path, ReplayFileText(proved, ListSeenFrom(path, plan.list), comment));
    if (failure.why != files::WriteFailure::Why::kNone) result.write_failures.push_back(WriteFailureText(failure));
  }
}

void TestSession::PrintNotRun(const FilePlan& plan, SuiteResult& suite) {
  const Scenario& scenario = *plan.scenario;
  if (plan.why == FilePlan::NotRun::kListNotUsable && plan.faults.empty()) {
    if (plan.shows_list) lists_.Print(out_, plan.list);
    // In the report each fault is one error, without the line shown below it, and so is each warning that
    // kept the list from running.
    for (std::string& line : FaultLines(lists_.Checked(plan.list))) suite.errors.push_back(std::move(line));
    for (std::string& line : WarningLines(plan.list, lists_.Warnings(plan.list)))
      suite.errors.push_back(std::move(line));
    Worse(ExitStatus::kListNotUsable);
    return;
  }
  // The reader kept the first few mistakes and counted the rest in one more.
  for (const ScenarioFault& fault : plan.faults) suite.errors.push_back(FaultMessage(scenario, fault));
  for (const std::string& message : suite.errors) std::fprintf(out_, "%s\n", message.c_str());
  Worse(plan.why == FilePlan::NotRun::kListNotUsable ? ExitStatus::kListNotUsable : ExitStatus::kUsage);
}

void TestSession::PrintJob(const FilePlan& plan, const Job& job, const JobResult& result, SuiteResult& suite) {
  for (const std::string& failure : result.write_failures) {
    SayAs(kTestCommand.name, failure);
    Worse(ExitStatus::kCannotWrite);
  }
  const ScenarioTest test = plan.scenario->tests[job.test];
  const TestOutcome& outcome = result.outcome;
  // With several files a name alone would not say which file's test it is.
  const std::string file = r_.scenarios.size() > 1 ? Printable(plan.scenario->path, true) + ": " : "";
  std::fprintf(out_, "%s %s%s\n", outcome.passed() ? "PASS" : "FAIL", file.c_str(), Printable(test.name, true).c_str());
  for (const std::string& failure : outcome.failures) std::fprintf(out_, "%s\n", failure.c_str());
  for (const std::string& note : outcome.notes) std::fprintf(out_, "  %s\n", note.c_str());
  CaseResult case_result{std::string(test.name), plan.scenario->path, result.seconds, outcome.failures};
  if (outcome.chart) {
    const std::string svg = plan.charts.empty() ? "" : plan.charts + "." + std::to_string(job.test + 1) + ".svg";
    DrawFailure(*outcome.chart, svg, case_result);
  }
  // Added in the order of the tests, whichever thread ran them, so that the file is the same for any number.
  if (result.tally) coverage_.Add(plan.list, StoreOf(plan), *result.tally);
  (outcome.passed() ? passed_ : failed_)++;
  if (!outcome.passed()) Worse(ExitStatus::kFailed);
  if (junit_) junit_->Case(suite, case_result);
}

void TestSession::DrawFailure(const chart::Chart& drawn, const std::string& svg, CaseResult& result) {
  if (r_.chart || IsTerminal(out_)) std::fputs(FailureChartText(drawn, TerminalStyle(out_)).c_str(), out_);
  if (!svg.empty()) {
    if (const files::WriteFailure failure = outputs_.WriteBelow(svg, chart::SvgChart(drawn));
        failure.why != files::WriteFailure::Why::kNone) {
      SayAs(kTestCommand.name, WriteFailureText(failure));
      Worse(ExitStatus::kCannotWrite);
    }
  }
  if (!r_.junit.empty()) result.chart = FailureChartText(drawn, {80, false, false});
}

void TestSession::FlushNowAndThen() {
  const auto now = std::chrono::steady_clock::now();
  if (now - flushed_ < kFlushEvery) return;
  std::fflush(out_);
  flushed_ = now;
}

bool TestSession::PrintPlan(OrderedJobs& jobs, const FilePlan& plan, SuiteResult& suite, std::vector<bool>* passed) {
  for (size_t i = plan.first_job; i < plan.first_job + plan.scenario->tests.size(); ++i) {
    if (!jobs.Await(i) || results_[i]->outcome.interrupted) {
      jobs.Cancel();
      return false;
    }
    PrintJob(plan, jobs_[i], *results_[i], suite);
    if (passed != nullptr) passed->push_back(results_[i]->outcome.passed());
    results_[i].reset();
    if (plan.row != kNoRow) stores_.Done(plan.row);
    FlushNowAndThen();
  }
  return true;
}

bool TestSession::PrintClass(OrderedJobs& jobs) {
  const size_t files_not_run = rows_.empty() ? plans_.size() : rows_.front().first_plan;
  for (size_t p = 0; p < files_not_run; ++p) {
    SuiteResult suite;
    suite.name = plans_[p].scenario->path;
    PrintNotRun(plans_[p], suite);
    if (junit_) junit_->EndSuite(suite);
  }
  for (const ClassRow& row : rows_) {
    std::fprintf(out_, "LIST %s\n", Printable(row.list, true).c_str());
    SuiteResult suite;
    suite.name = row.list;
    suite.of_list = true;
    ClassMatrix::Row cells{row.list, "", {}};
    // Its warnings, as check prints them, and a list that is not usable is a row of its own: its faults
    // too, and the first.
    lists_.Print(out_, row.list);
    cells.warnings = WarningTexts(lists_.Warnings(row.list));
    if (!row.usable) {
      suite.errors = FaultLines(lists_.Checked(row.list));
      for (std::string& line : WarningLines(row.list, lists_.Warnings(row.list)))
        suite.errors.push_back(std::move(line));
      cells.not_usable = lists_.FirstProblem(row.list);
      Worse(ExitStatus::kListNotUsable);
    }
    for (size_t p = row.first_plan; p < row.first_plan + row.plans; ++p)
      if (!PrintPlan(jobs, plans_[p], suite, &cells.passed)) return false;
    matrix_.rows.push_back(std::move(cells));
    if (junit_) junit_->EndSuite(suite);
  }
  std::fprintf(out_, "\n%s", MatrixText(matrix_, static_cast<size_t>(std::max(TerminalStyle(out_).width, 1))).c_str());
  return true;
}

bool TestSession::RunAll() {
  const bool stopped = [&] {
    if (StopRequested()) return true;  // while the files were read
    const unsigned threads = static_cast<unsigned>(r_.threads > 0 ? r_.threads : base::Cores());
    // Its end waits for the jobs under way, which a stop signal ends soon, removing their files.
    OrderedJobs jobs(jobs_.size(), threads, [this](size_t i) { results_[i] = std::make_unique<JobResult>(RunJob(jobs_[i])); });
    if (of_class()) return !PrintClass(jobs);
    for (const FilePlan& plan : plans_) {
      SuiteResult suite;
      suite.name = plan.scenario->path;
      if (plan.store == nullptr) PrintNotRun(plan, suite);
      // The warnings of a list, once, before the first file's tests of it.
      if (plan.store != nullptr && lists_.FirstShowing(plan.list))
        PrintWarnings(out_, plan.list, lists_.Warnings(plan.list));
      if (plan.store != nullptr && !PrintPlan(jobs, plan, suite, nullptr)) return true;
      if (junit_) junit_->EndSuite(suite);
    }
    return false;
  }();
  std::fflush(out_);
  return !stopped;
}

std::string TestSession::Summary() const {
  std::string summary = std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
  if (of_class()) {
    size_t passed = 0, failed = 0, not_usable = 0;
    for (const ClassMatrix::Row& row : matrix_.rows) {
      if (!row.not_usable.empty())
        ++not_usable;
      else if (std::count(row.passed.begin(), row.passed.end(), false) > 0)
        ++failed;
      else
        ++passed;
    }
    summary += "; " + base::Counted(static_cast<int64_t>(matrix_.rows.size()), "list") + ": " + std::to_string(passed) +
               " passed, " + std::to_string(failed) + " failed, " + std::to_string(not_usable) + " not usable";
  }
  constexpr struct {
    FilePlan::NotRun why;
    const char* what;
  } kWhy[] = {
      {FilePlan::NotRun::kMalformed, "malformed"},
      {FilePlan::NotRun::kUnreadable, "cannot be read"},
      {FilePlan::NotRun::kListNotUsable, "with an unusable list"},
  };
  size_t not_run = 0;
  std::string why;
  for (const auto& w : kWhy) {
    size_t count = 0;
    std::string names;
    for (const FilePlan& plan : plans_) {
      if (plan.why != w.why) continue;
      names += (count++ == 0 ? "" : ", ") + Printable(plan.scenario->path, true);
    }
    if (count == 0) continue;
    why += (why.empty() ? "" : "; ") + std::to_string(count) + " " + w.what + ": " + names;
    not_run += count;
  }
  if (not_run > 0)
    summary += "; " + base::Counted(static_cast<int64_t>(not_run), "scenario file") + " not run (" + why + ")";
  // A file a student named wrongly or hid is named here, so that nobody is left out of the class without a
  // word.
  return summary + PassedOverText(r_.passed_over);
}

ExitStatus Run(const TestRequest& r, Outputs& outputs) {
  // With the report or the matrix on standard output, the lines of the tests go to standard error, as the
  // values at the end of omrix run do with its trace there.
  std::FILE* out = outputs.ToStandardOutput() ? stderr : stdout;
  TestSession session(r, outputs, out);
  session.Plan();
  if (!session.RunAll()) return ExitStatus::kOk;  // the mechanism ends it by the signal
  std::fprintf(out, "%s\n", session.Summary().c_str());
  std::fflush(out);
  if (session.junit() != nullptr) {
    files::AtomicFile* report = outputs.File(r.junit);
    // Cases that cannot be read back make a report that is not whole.
    outputs.Commit(r.junit, session.junit()->Finish([&](std::string_view text) { return report->Write(text); }));
  }
  if (!r.coverage.empty()) WriteCoverage(session.coverage(), outputs, r.coverage);
  if (!r.csv.empty()) outputs.Write(r.csv, MatrixCsv(session.matrix()));
  return session.status();
}

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kTest, args); }

}  // namespace

const CommandEntry kTestCommand = {
    "test",
    "SCENARIO... [--list LIST.awl]... [--lists DIR] [--max-steps N] [--junit FILE] [--csv FILE]\n"
    "[--vcd-dir DIR] [--chart] [--svg-dir DIR] [--coverage FILE] [--counterexample-dir DIR]\n"
    "[--stats] [--max-states N] [--engine search|induction|both] [-W] [-j N]",
    "runs the tests of scenario files against their lists: PASS or FAIL for each test", Main};

}  // namespace cli
