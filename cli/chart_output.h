#pragma once
// Where the command line puts a chart: on standard output in the form the terminal takes, or in an SVG
// file written as every file of omrix is.
#include <string>
#include <string_view>

#include "chart/chart.h"
#include "chart/text_chart.h"
#include "cli/exit_status.h"

namespace cli {

// How standard output takes a chart: its width from COLUMNS (80 where that is not a number above 0),
// block and box characters where the locale is UTF-8, colour on a terminal unless NO_COLOR is set.
chart::TextStyle TerminalStyle();

// Whether standard output is a terminal: a failure's chart is then drawn unasked.
bool OutputIsTerminal();

// The chart as an SVG document in `path`; on a failure says so as `omrix COMMAND: ...` and gives the
// status of a file that cannot be written.
ExitStatus WriteSvg(std::string_view command, const std::string& path, const chart::Chart& chart);

}  // namespace cli
