// omrix run LIST.awl: the list run headless on virtual time, and what is not 0 at the end.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/number.h"
#include "base/paths.h"
#include "base/shown_text.h"
#include "chart/svg_chart.h"
#include "chart/text_chart.h"
#include "cli/chart_output.h"
#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/coverage_output.h"
#include "cli/fault_text.h"
#include "cli/options.h"
#include "cli/run_observers.h"
#include "cli/scenario_run.h"
#include "cli/shared_options.h"
#include "engine/memory.h"
#include "files/atomic_file.h"
#include "omrix_version.h"
#include "report/coverage.h"
#include "scenario/duration.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"
#include "scenario/scenario.h"
#include "syntax/store.h"
#include "trace/run_chart.h"

namespace cli {

using base::Printable, base::StemOf;
using report::Coverage;
using trace::ChartOperand, trace::ParseChartOperands, trace::WrittenOperands, trace::RunChart;
using scenario::Operand, scenario::Command, scenario::ScenarioTest, scenario::Scenario,
    scenario::kMaxCount, scenario::SecondsText, scenario::RunSettings, scenario::RunObserver, scenario::HeadlessRun;

namespace {

// What the command line asks for, before anything runs. The option handlers below fill it in, the
// last check of kRun refuses combinations that contradict each other, and Run() then only reads
// it: AsScenario() turns it into a scenario of one test, which a TestRun carries out while
// observers gather the printer bytes and the chart.
struct RunRequest {
  std::string list;
  // Also tells that --steps was given, so it needs no second flag as --passes does.
  bool by_steps = false;
  // Needed beside the count, since a count of 1 may be the default or a --passes 1, and with
  // --until the two mean different limits.
  bool passes_given = false;
  int64_t count = 1;
  // 0 means that no time was given; both the check for clashing options and AsScenario() test it
  // that way.
  int64_t micros = 0;  // --time, in place of the count
  std::string time_text;
  std::vector<std::pair<Operand, int64_t>> sets;
  RunSettings settings;
  std::string vcd;
  std::string coverage;
  bool print = false;
  bool chart = false;
  // False for a --chart without operands and for --svg alone; the rows are then the operands the
  // list writes.
  bool rows_given = false;
  std::vector<ChartOperand> rows;
  bool chart_steps = false;
  std::string svg;
  // --until: the run goes until these hold, within what --passes, --steps or --time say, else up to
  // --max-steps.
  std::vector<scenario::Condition> until;
  // Put together from the parsed conditions, not kept as typed, so messages show them in the form
  // ConditionText gives.
  std::string until_text;
};

// Whether the argument after --chart names its rows rather than the list: an option or a file that is
// there (a list, whatever its name) is none, and neither is a name of a list, which ends in ".awl".
bool IsChartRows(std::string_view next) {
  // The length must be over 4, so a bare ".awl" is not taken for a list by its ending and goes on
  // to the file test. "A0.0,T1" passes this line and counts as rows unless a file has that name.
  if (next.empty() || next[0] == '-' || (next.size() > 4 && next.substr(next.size() - 4) == ".awl")) return false;
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as a file that is
  // there. The copy into a string gives the terminating zero that a string_view need not have.
  return lstat(std::string(next).c_str(), &st) != 0;
}

// Each handler has no captures and writes only to the request it is handed, which lets the table
// be constexpr. A bad value is reported by throwing UsageError.
constexpr Option<RunRequest> kOptions[] = {
    {"--passes", "N", "run to the end of pass N (default 1)",
     [](RunRequest& r, const Given& g) {
       // --passes and --steps share the one count; by_steps says which unit it is in. That works
       // because kRun refuses the two together.
       r.count = NumberOption(g, 1, kMaxCount);
       r.passes_given = true;
     }},
    {"--steps", "N", "run N steps instead",
     [](RunRequest& r, const Given& g) {
       r.count = NumberOption(g, 1, kMaxCount);
       r.by_steps = true;
     }},
    {"--time", "TIME",
     "or run whole passes until at least TIME of virtual time has passed: a number and\n"
     "its unit in one word, 2.5s, 300ms, 1min, 2h",
     [](RunRequest& r, const Given& g) {
       r.micros = DurationOption(g);
       // Kept beside the parsed value so that messages can repeat the time as the user wrote it.
       r.time_text = g.value;
     }},
    kSetOption<RunRequest>,
    kSpeedOption<RunRequest>,
    kClockOption<RunRequest>,
    kSeedOption<RunRequest>,
    kMaxStepsOption<RunRequest>,
    FileOutput<RunRequest>("--vcd", "FILE",
                           "write the run as a Value Change Dump, timescale 100 us; - for standard\n"
                           "output, what is not 0 at the end then going to standard error",
                           &RunRequest::vcd, "the trace"),
    FileOutput<RunRequest>("--coverage", "FILE",
                           "write the coverage of the list as an lcov tracefile, for genhtml, and a line of it on\n"
                           "standard error",
                           &RunRequest::coverage, "the coverage"),
    {"--print", "",
     "write the printer bytes to standard output as they are sent, raw; what is not 0\n"
     "at the end then goes to standard error",
     [](RunRequest& r, const Given&) { r.print = true; }},
    {"--chart", "[OPS]",
     "after the final values, draw the run as a timing chart: a row for each of the\n"
     "operands OPS, A0.0,AB0,T1,Z2,AKKU, or without them for every output and marker\n"
     "the list writes; OPS is the next argument unless that is an option, a file or\n"
     "ends in .awl (--chart=OPS always)",
     [](RunRequest& r, const Given& g) {
       // A --chart with no operands is no error: the rows stay empty, and rows_given below stays
       // false.
       std::string error;
       if (!ParseChartOperands(g.value, r.rows, error)) throw UsageError{"--chart: " + error};
       r.chart = true;
       r.rows_given = !r.rows.empty();
     },
     IsChartRows},
    {"--chart-steps", "", "draw the chart of --chart or --svg over the steps instead of the passes",
     [](RunRequest& r, const Given&) { r.chart_steps = true; }},
    FileOutput<RunRequest>("--svg", "FILE", "write the chart as an SVG document, with the rows of --chart",
                           &RunRequest::svg, "the chart"),
    {"--until", "\"...\"",
     "stop at the first step after which the conditions hold together (A0.0=1 T1<3),\n"
     "within --passes, --steps or --time when given, else --max-steps; print that moment",
     [](RunRequest& r, const Given& g) {
       const std::vector<std::string_view> words = scenario::WordsOf(g.value);
       if (words.empty()) throw UsageError{"--until needs conditions, such as --until \"A0.0=1\""};
       // A run stops where all its conditions hold together: two values of them would be read as one, or
       // one would go unseen.
       if (!r.until.empty()) {
         // Builds the value the user should have given: after --until "A0.0=1", a second --until
         // "T1<3" is answered with --until "A0.0=1 T1<3".
         std::string both = r.until_text;
         for (const std::string_view word : words) both += " " + std::string(word);
         throw UsageError{"--until is given already: put all its conditions into one value, --until \"" + both + "\""};
       }
       // Each word a condition, as expect reads its own.
       for (const std::string_view word : words) {
         // One word that cannot be read refuses the whole value, so a run never starts with only
         // some of its conditions.
         scenario::Condition condition;
         std::string error;
         if (!scenario::ParseCondition(word, g.name, condition, error)) throw UsageError{error};
         r.until.push_back(condition);
       }
       r.until_text = "";
       for (const scenario::Condition& c : r.until)
         r.until_text += (r.until_text.empty() ? "" : " ") + scenario::ConditionText(c);
     }},
};

// Declared ahead because kRun names it, while its body comes after the helpers it uses.
ExitStatus Run(const RunRequest& r, Outputs& outputs);

// The "-" entry declares standard output as taken by the printer bytes, though --print names no
// file itself.
CommandFiles FilesOf(RunRequest& r) {
  CommandFiles files;
  files.inputs.push_back({r.list, "the list being run"});
  if (r.print)
    files.outputs.emplace_back("-", "--print", "standard output, where --print writes the printer bytes");
  return files;
}

const CommandSpec<RunRequest> kRun = {
    kRunCommand,
    "Runs the list from a fresh controller, without a terminal, on virtual time: each step lasts\n"
    "(101 - speed) x 100 microseconds, and the clock, the second marker and the random marker follow the\n"
    "virtual clock and the seed, so a run gives the same result on every machine. At the end it prints\n"
    "every output, marker, timer and counter that is not 0, then passes=N steps=N. The halt marker M127.2\n"
    "ends the run at its block end; when that comes before the passes, steps or time asked for, standard\n"
    "error says so (halted at the end of pass 1 of 5), and the status is still 0. A chart shows a pass as the\n"
    "trace does, at the end of the step that ended it, and a pass the run ends inside as far as it ran; it\n"
    "fits the width COLUMNS gives (else 80), with several passes to a column when they do not fit, and has\n"
    "colour only on a terminal without NO_COLOR.\n",
    kOptions,
    [](RunRequest& r, std::string_view list) {
      // An empty list name stands for none given yet, so a second name is refused rather than
      // replacing the first.
      if (!r.list.empty()) throw UsageError{"one list at a time: " + r.list + " and " + std::string(list)};
      r.list = list;
    },
    [](RunRequest& r) {
      // Adds up the three ways to set a length, each 0 or 1: --passes 5 with --steps 3 gives 2 and
      // is refused. The default of one pass adds nothing, so giving none of them is fine.
      if (r.passes_given + r.by_steps + (r.micros > 0) > 1)
        throw UsageError{"--passes, --steps and --time cannot be given together"};
      if (r.list.empty()) throw UsageError{"no list to run"};
      if (r.chart_steps && !r.chart && r.svg.empty())
        throw UsageError{"--chart-steps draws the chart of --chart or --svg: give one of them"};
    },
    FilesOf,
    "Exit status: 0 the run ended (with --until: where the conditions hold), 1 it reached --max-steps, the\n"
    "list had nothing left to run or --until's conditions did not hold by the end, 2 a usage error, 3 the\n"
    "list is not usable (its faulty lines as check prints them), 4 a trace, the SVG, the coverage or the\n"
    "output cannot be written, 128+N ended by signal N.",
    Run,
};

// Listens to the run only when --print is given; Run() moves the final values to standard error
// then, so they do not mix with these bytes.
class PrinterToOutput final : public RunObserver {
 public:
  void PrinterByte(uint8_t byte) override {
    std::fputc(byte, stdout);
    // Flushed byte by byte, so that a reader at the other end of a pipe sees each one when the
    // list sends it, not when a buffer fills.
    std::fflush(stdout);
  }
};

// Every output, marker, timer and counter that is not 0, by kind and number.
void PrintState(std::FILE* out, const HeadlessRun& run) {
  const engine::PlcMemory& memory = run.controller().memory;
  // Cells are numbered flat, eight to a byte: cell 13 is printed as A1.5, from 13 / 8 and 13 % 8.
  // The markers below follow the same rule.
  for (int i = 0; i < engine::kOutputCells; ++i)
    if (memory.A_[i]) std::fprintf(out, "A%d.%d=1\n", i / 8, i % 8);
  for (int i = 0; i < engine::kMarkerCells; ++i)
    if (memory.M_[i]) std::fprintf(out, "M%d.%d=1\n", i / 8, i % 8);
  for (int n = 0; n < engine::kTimers; ++n)
    if (memory.T_[n].VALUE) std::fprintf(out, "T%d=%d\n", n, memory.T_[n].VALUE);
  for (int n = 0; n < engine::kCounters; ++n)
    if (memory.Z_[n]) std::fprintf(out, "Z%d=%d\n", n, memory.Z_[n]);
  // Printed even when everything above is 0, so the output has at least this line. The casts match
  // %lld whatever type the platform uses for 64-bit counts.
  std::fprintf(out, "passes=%lld steps=%lld\n", static_cast<long long>(run.passes()),
               static_cast<long long>(run.steps()));
}

// The run as a scenario of one test with no checks: the sets, then the passes or steps asked for, or an
// until of --until's conditions looked at after every step within them. What it did is judged here, by how
// it ended, not by the checks a scenario would make.
Scenario AsScenario(const RunRequest& r) {
  Scenario scenario;
  scenario.path = r.list;
  // Begin() opens the test that the Add() calls below go into, so it comes first, and the sets are
  // added before the run so that they are in place at its first step.
  scenario.tests.Begin("", 0, r.settings);
  Command set;
  set.kind = Command::Kind::kSet;
  set.text = "set";
  set.sets = r.sets;
  scenario.tests.Add(set);
  Command run;
  // A run by --time is a pass command too, as it goes in whole passes; micros then gives its
  // length in place of the count.
  run.kind = r.by_steps ? Command::Kind::kStep : Command::Kind::kPass;
  run.count = r.count;
  run.micros = r.micros;
  run.time_text = r.time_text;
  // Only the kind of command changes: the count and the time set above stay, now as the limit
  // within which the conditions are looked for.
  if (!r.until.empty()) {
    run.kind = Command::Kind::kUntil;
    run.text = "until " + r.until_text;
    run.conditions = r.until;
    run.every_step = true;
    // Without passes, steps or a time the run looks as far as it may run.
    run.in_steps = r.by_steps || (!r.passes_given && r.micros == 0);
    // Replaces the default count of 1, which would stop the search after one step. With --until
    // alone in_steps is true and the count becomes max_steps; with --passes 5 in_steps is false
    // and the 5 stays; with --steps 200 the 200 stays.
    if (run.in_steps && !r.by_steps) run.count = r.settings.max_steps;
  }
  scenario.tests.Add(run);
  return scenario;
}

// Runs the list, then reports in a fixed order: files first, then the --until result, the values,
// the chart, why the run ended early, and the coverage. Failing to write the trace or the SVG
// returns at once; a run that merely fell short sets the status and goes on, so its values are
// still printed.
ExitStatus Run(const RunRequest& r, Outputs& outputs) {
  CheckedLists lists;
  const syntax::AWL_STORE* store = lists.Load(r.list);
  if (store == nullptr) return ExitStatus::kListNotUsable;

  // Standard output then holds the printer bytes or the trace alone, so that it can be piped.
  std::FILE* state_out = r.print || outputs.ToStandardOutput() ? stderr : stdout;
  // What was run and how, as the trace's comment and the chart's title say it.
  const std::string what = "run of " + StemOf(r.list) + " at speed " + std::to_string(r.settings.speed);
  TestTrace trace;
  // Null when no trace is wanted; the trace then keeps its defaults.
  if (files::AtomicFile* file = outputs.File(r.vcd)) {
    trace.file = file->stream();
    trace.scope = StemOf(r.list);
    trace.comment = "omrix " + std::string(kOmrixVersion) + " " + what;
  }
  const Scenario scenario = AsScenario(r);
  // A named copy, because the run holds the test while it runs and a temporary would not last long
  // enough.
  const ScenarioTest test = scenario.tests[0];
  PrinterToOutput printer;
  // With no chart asked for nothing more listens, and the run goes on at full speed.
  const bool charted = r.chart || !r.svg.empty();
  // Built in every case, but hears of the run only when it is added to the observers below.
  RunChart chart(r.rows_given ? r.rows : WrittenOperands(*store),
                 r.chart_steps ? chart::Axis::Unit::kStep : chart::Axis::Unit::kPass, r.settings.speed);
  chart.chart().title = StemOf(r.list);
  chart.chart().settings = what;
  RunObservers also;
  if (r.print) also.Add(&printer);
  if (charted) also.Add(&chart);
  // Stays null without --coverage; the run is handed that null, and the end of this function tests
  // it again.
  std::unique_ptr<engine::LineTally> tally;
  if (!r.coverage.empty()) tally = std::make_unique<engine::LineTally>();
  TestRun run(*store, scenario, test, r.settings.max_steps, trace, {also.Listener(), false, tally.get()});
  // The controller exists only once the run is built, and its memory must be read before Run()
  // changes it, so this call belongs between the two.
  chart.Read(run.headless().controller().memory);
  const TestOutcome outcome = run.Run();
  // Belongs after the last step and before the chart is drawn, as SVG or as text.
  chart.Ended();
  if (outcome.interrupted) return ExitStatus::kOk;  // the mechanism ends it by the signal
  // A trace that failed while the run went on is passed on as false here. This comes before any
  // value is printed, so a run whose trace cannot be written ends with its own status and no
  // values.
  if (!outputs.Commit(r.vcd, !outcome.trace_failed)) return ExitStatus::kCannotWrite;
  if (!r.svg.empty() && !outputs.Write(r.svg, chart::SvgChart(chart.chart()))) return ExitStatus::kCannotWrite;

  std::FILE* const out = state_out;
  const std::string name = Printable(r.list, true);
  // From here on it only ever changes to kFailed, so a later report cannot turn an earlier failure
  // back into success.
  ExitStatus status = ExitStatus::kOk;
  if (!r.until.empty()) {
    const std::string moment = MomentOf(run.headless());
    // The test has no checks of its own, so whether it passed tells whether the until found its
    // conditions.
    if (outcome.passed()) {
      std::fprintf(out, "reached %s %s\n", r.until_text.c_str(), moment.c_str());
    } else {
      SayAs(kRunCommand.name, name + ": " + r.until_text + " not reached by the end of the run, " + moment);
      status = ExitStatus::kFailed;
    }
  }
  PrintState(out, run.headless());
  if (r.chart) {
    if (chart.chart().rows().empty())
      std::fprintf(out, "the list writes no output and no marker to draw: name the operands, as --chart=T1,AKKU\n");
    else
      std::fputs(chart::TextChart(chart.chart(), TerminalStyle(out)).c_str(), out);
  }
  if (outcome.end == HeadlessRun::End::kStepLimit) {
    SayAs(kRunCommand.name,
          name + ": stopped at the step limit of " + base::Counted(r.settings.max_steps, "step") + " (--max-steps)");
    status = ExitStatus::kFailed;
  }
  // Leaves the status as it is. Under --steps 100, a halt at step 40 in pass 3 reads "halted at
  // the end of pass 3, step 40 of 100".
  if (outcome.end == HeadlessRun::End::kHalted) {
    // The run ended as the list asked, but short of what the command asked: said, and no failure.
    const HeadlessRun& headless = run.headless();
    const std::string at = "halted at the end of pass " + std::to_string(headless.passes());
    const std::string of =
        r.micros > 0 ? ", at " + SecondsText(headless.Micros()) + " s of " + r.time_text
        : r.by_steps ? ", step " + std::to_string(headless.steps()) + " of " + std::to_string(r.count)
                     : " of " + std::to_string(r.count);
    SayAs(kRunCommand.name, name + ": " + at + of);
  }
  if (outcome.end == HeadlessRun::End::kNothingLeft) {
    SayAs(kRunCommand.name,
          name + ": the list has nothing left to run after step " + std::to_string(run.headless().steps()));
    status = ExitStatus::kFailed;
  }
  // Outside the status tests above, so a run that hit the step limit or missed its conditions
  // still gets its coverage written.
  if (tally) {
    Coverage coverage;
    coverage.Add(r.list, *store, *tally);
    WriteCoverage(coverage, outputs, r.coverage);
  }
  return status;
}

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kRun, args); }

}  // namespace

// Outside the unnamed namespace, unlike the rest, because code beyond this file reaches the
// command through it; Main is the way in to all of the above.
const CommandEntry kRunCommand = {
    "run",
    "LIST.awl [--passes N | --steps N | --time TIME] [--until \"COND...\"] [--set OPERAND=VALUE]...\n"
    "[--speed N] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--max-steps N] [--vcd FILE] [--print]\n"
    "[--chart [OPERANDS]] [--chart-steps] [--svg FILE] [--coverage FILE]",
    "runs a list without a terminal on virtual time and prints what is not 0 at the end", Main};

}  // namespace cli
