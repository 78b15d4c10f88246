#pragma once
// How the command line prints a chart: on standard output in the form the terminal takes.
#include <cstdio>
#include <string>

#include "chart/chart.h"
#include "chart/text_chart.h"

namespace cli {

// How `out` takes a chart: its width from COLUMNS (80 where that is not a number above 0), block and box
// characters where the locale is UTF-8, colour when it is a terminal and NO_COLOR is not set.
chart::TextStyle TerminalStyle(std::FILE* out = stdout);

// Whether `out` is a terminal: a failure's chart is then drawn unasked.
bool IsTerminal(std::FILE* out);

// A failure's chart as printed under its messages: a block of its own, every line indented by two blanks,
// without the title and settings, which the messages above it say.
std::string FailureChartText(const chart::Chart& chart, chart::TextStyle style);

}  // namespace cli
