// omrix chart TRACE.vcd: a trace drawn as a timing chart, as text or as an SVG document.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chart/svg_chart.h"
#include "chart/text_chart.h"
#include "cli/atomic_file.h"
#include "cli/commands.h"
#include "cli/operand.h"
#include "cli/options.h"
#include "cli/trace_chart.h"
#include "shell/list_file.h"

namespace cli {

const char* const kChartUsage =
    "usage: omrix chart TRACE.vcd [SIGNAL...] [--svg FILE] [--from T] [--to T]\n"
    "\n"
    "Draws a trace as a timing chart: a row a signal, a bit low or high, a number in segments labelled\n"
    "where it changes, and a time axis under them. A trace of omrix run --vcd or omrix test --vcd-dir is\n"
    "drawn over its passes, with their numbers and virtual seconds, its signals named as operands (A0.0,\n"
    "AB0, T1, Z2, AKKU); any other Value Change Dump over its own time, its signals by their names (clk,\n"
    "top.cpu.pc). The chart fits the width COLUMNS gives (else 80): a longer trace is drawn with several\n"
    "passes to a column, and a line says how many. Colour only when standard output is a terminal and\n"
    "NO_COLOR is not set.\n"
    "\n"
    "  SIGNAL...     the rows, in this order (default: the outputs and markers of an omrix trace, but the\n"
    "                system markers M127.5 to M127.7; every signal of another trace)\n"
    "  --svg FILE    write the chart to FILE as an SVG document instead of printing it\n"
    "  --from T      begin at pass T (of another trace: at time T, in its unit)\n"
    "  --to T        end with pass T (of another trace: at time T)\n"
    "\n"
    "Exit status: 0 the chart was drawn, 2 a usage error, a trace that cannot be read or a mistake in it\n"
    "(FILE:LINE: what is wrong), 4 the SVG or the output cannot be written.\n";

namespace {

struct ChartRequest {
  std::string trace;
  std::vector<std::string> signals;
  std::string svg;
  int64_t from = 0;
  int64_t to = INT64_MAX;
  bool help = false;
};

ChartRequest ParseChartRequest(const std::vector<std::string>& args) {
  ChartRequest r;
  Arguments a(args);
  bool options_done = false, to_given = false;
  std::string value;
  while (!a.Done()) {
    const std::string arg(a.Next());
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      if (r.trace.empty())
        r.trace = arg;
      else
        r.signals.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help") {
      r.help = true;
    } else if (a.Value(arg, "--svg", value)) {
      if (value.empty()) throw UsageError{"--svg needs a file name"};
      r.svg = value;
    } else if (a.Value(arg, "--from", value)) {
      r.from = NumberOption("--from", value, 0, int64_t{1} << 62);
    } else if (a.Value(arg, "--to", value)) {
      r.to = NumberOption("--to", value, 0, int64_t{1} << 62);
      to_given = true;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (r.help) return r;
  if (r.trace.empty()) throw UsageError{"no trace to draw"};
  if (to_given && r.from > r.to)
    throw UsageError{"--from " + std::to_string(r.from) + " lies after --to " + std::to_string(r.to)};
  return r;
}

// How the terminal takes the chart: its width from COLUMNS (80 where that is not a number above 0),
// block and box characters where the locale is UTF-8, colour on a terminal unless NO_COLOR says no.
chart::TextStyle StyleOfOutput() {
  chart::TextStyle style;
  const char* columns = std::getenv("COLUMNS");
  int64_t width = 0;
  std::string ignored;
  if (columns != nullptr && ParseCount(columns, 100000, width, ignored) && width > 0) style.width = static_cast<int>(width);
  // Looked at without making it the program's locale, which would change how numbers are printed.
  style.unicode = false;
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    style.unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(locale);
  }
  const char* no_colour = std::getenv("NO_COLOR");
  style.colour = isatty(STDOUT_FILENO) == 1 && (no_colour == nullptr || no_colour[0] == '\0');
  return style;
}

int DrawChart(const ChartRequest& r) {
  shell::ListReader file;
  const shell::ListFileProblem problem = shell::OpenListFile(r.trace, file);
  if (problem != shell::ListFileProblem::kNone) {
    std::fprintf(stderr, "%s: %s\n", r.trace.c_str(), std::string(shell::InPlainWords(problem)).c_str());
    return 2;
  }
  chart::VcdFault fault;
  const std::optional<chart::Chart> drawn = ChartOfTrace(file.file, r.trace, {r.signals, r.from, r.to}, fault);
  shell::CloseListFile(file);
  if (!drawn) {
    if (fault.line > 0)
      std::fprintf(stderr, "%s:%lld: %s\n", r.trace.c_str(), static_cast<long long>(fault.line), fault.message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", r.trace.c_str(), fault.message.c_str());
    return 2;
  }

  if (!r.svg.empty()) {
    // Made only once the trace is read, so that no stop while a long trace is read leaves its
    // temporary file behind.
    AtomicFile svg;
    std::string error;
    const std::string document = chart::SvgChart(*drawn);
    if (!svg.Open(r.svg, error) || std::fwrite(document.data(), 1, document.size(), svg.file()) != document.size() ||
        !svg.Commit(error)) {
      if (error.empty()) error = r.svg + ": cannot be written";
      std::fprintf(stderr, "omrix chart: %s\n", error.c_str());
      return 4;
    }
    return 0;
  }
  const std::string text = chart::TextChart(*drawn, StyleOfOutput());
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "omrix chart: the output cannot be written\n");
    return 4;
  }
  return 0;
}

}  // namespace

int ChartCommand(const std::vector<std::string>& args) {
  ChartRequest r;
  try {
    r = ParseChartRequest(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "omrix chart: %s\n%s", e.reason.c_str(), kChartUsage);
    return 2;
  }
  if (r.help) {
    std::fputs(kChartUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
  }
  return DrawChart(r);
}

}  // namespace cli
