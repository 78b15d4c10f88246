// omrix chart TRACE.vcd: a trace drawn as a timing chart, as text or as an SVG document.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/shown_text.h"
#include "base/stop_signals.h"
#include "chart/svg_chart.h"
#include "chart/text_chart.h"
#include "cli/chart_output.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "files/list_file.h"
#include "trace/trace_chart.h"

namespace cli {

using base::Printable;
using trace::ChartOfTrace;

namespace {

// What the command line asked for. Left as they are, from and to span the whole trace, an empty
// svg means the chart is printed, and empty signals leave the choice of rows to ChartOfTrace.
struct ChartRequest {
  std::string trace;
  std::vector<std::string> signals;
  std::string svg;
  int64_t from = 0;
  int64_t to = INT64_MAX;
  bool to_given = false;
};

// The upper bound for --from and --to. At 2^62 it is about half of INT64_MAX, so one can be added
// to a given time without overflow, and a given end stays below the default one.
constexpr int64_t kLatestTime = int64_t{1} << 62;

constexpr Option<ChartRequest> kOptions[] = {
    FileOutput<ChartRequest>("--svg", "FILE", "write the chart to FILE as an SVG document instead of printing it",
                             &ChartRequest::svg, "the chart"),
    {"--from", "T", "begin at pass T (of another trace: at time T, in its unit)",
     [](ChartRequest& r, const Given& g) { r.from = NumberOption(g, 0, kLatestTime); }},
    {"--to", "T", "end with pass T (of another trace: at time T)",
     [](ChartRequest& r, const Given& g) {
       r.to = NumberOption(g, 0, kLatestTime);
       r.to_given = true;
     }},
};

// Declared ahead because kChart names it before its body.
ExitStatus Draw(const ChartRequest& r, Outputs& outputs);

// Names the trace alone: the SVG file is declared through its own entry in kOptions.
CommandFiles FilesOf(ChartRequest& r) {
  CommandFiles files;
  files.inputs.push_back({r.trace, "the trace being drawn"});
  return files;
}

const CommandSpec<ChartRequest> kChart = {
    kChartCommand,
    "Draws a trace as a timing chart: a row a signal, a bit low or high, a number in segments labelled\n"
    "where it changes, and a time axis under them. A trace of omrix run --vcd or omrix test --vcd-dir is\n"
    "drawn over its passes, with their numbers and virtual seconds, its signals named as operands (A0.0,\n"
    "AB0, T1, Z2, AKKU); any other Value Change Dump over its own time, its signals by their names (clk,\n"
    "top.cpu.pc). The SIGNALs are the rows, in their order; without them, the outputs and markers of an\n"
    "omrix trace but the system markers M127.5 to M127.7, or every signal of another trace. The chart fits\n"
    "the width COLUMNS gives (else 80): a longer trace is drawn with several passes to a column, and a line\n"
    "says how many. Colour only when standard output is a terminal and NO_COLOR is not set.\n",
    kOptions,
    [](ChartRequest& r, std::string_view operand) {
      // The first operand is the trace and the later ones are signals: "t.vcd A0.0 T1" gives the
      // trace t.vcd and the rows A0.0 and T1. An empty operand leaves the trace empty, so the next
      // one takes its place.
      if (r.trace.empty())
        r.trace = operand;
      else
        r.signals.emplace_back(operand);
    },
    [](ChartRequest& r) {
      if (r.trace.empty()) throw UsageError{"no trace to draw"};
      // Equal bounds pass: --from 5 --to 5 asks for that one pass, while --from 9 --to 5 is
      // refused.
      if (r.to_given && r.from > r.to)
        throw UsageError{"--from " + std::to_string(r.from) + " lies after --to " + std::to_string(r.to)};
    },
    FilesOf,
    "Exit status: 0 the chart was drawn, 2 a usage error, a trace that cannot be read or a mistake in it\n"
    "(FILE:LINE: what is wrong), 4 the SVG or the output cannot be written.",
    Draw,
};

// Reads the trace into a chart first and only then picks the form, so a trace with a mistake in it
// leaves neither an SVG file nor part of a chart on standard output.
ExitStatus Draw(const ChartRequest& r, Outputs& outputs) {
  // A trace is opened as a list is: only a plain file that can be read, which a read cannot block on.
  files::ListReader file;
  const files::ListFileProblem problem = files::OpenListFile(r.trace, file);
  // For messages only; the file is opened, and the chart made, with the path as given.
  const std::string name = Printable(r.trace, true);
  if (problem != files::ListFileProblem::kNone) {
    Say(name + ": " + std::string(files::InPlainWords(problem)));
    return ExitStatus::kUsage;
  }
  trace::VcdFault fault;
  const std::optional<chart::Chart> drawn = ChartOfTrace(file.file, r.trace, {r.signals, r.from, r.to}, fault);
  // Closed before the result is looked at, so none of the returns below has to do it.
  files::CloseListFile(file);
  // A stop signal ends the reading early: nothing of it is drawn.
  if (base::StopRequested()) return ExitStatus::kOk;
  // Reached only when no stop was requested, so a reading that was cut short is not reported as a
  // mistake in the trace.
  if (!drawn) {
    const std::string line = fault.line > 0 ? ":" + std::to_string(fault.line) : "";
    Say(name + line + ": " + Printable(fault.message, true));
    return ExitStatus::kUsage;
  }
  // With --svg nothing goes to standard output, and the result of the write alone decides the
  // status.
  if (!r.svg.empty()) return outputs.Write(r.svg, chart::SvgChart(*drawn)) ? ExitStatus::kOk : ExitStatus::kCannotWrite;
  std::fputs(chart::TextChart(*drawn, TerminalStyle()).c_str(), stdout);
  return ExitStatus::kOk;
}

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kChart, args); }

}  // namespace

const CommandEntry kChartCommand = {"chart", "TRACE.vcd [SIGNAL...] [--svg FILE] [--from T] [--to T]",
                                    "draws a trace as a timing chart, in the terminal or as an SVG document", Main};

}  // namespace cli
