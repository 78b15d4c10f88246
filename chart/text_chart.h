#pragma once
// A chart as lines of text for a terminal or a log: a row a signal with its name on the left, a bit as a
// line low or high, a number as segments labelled where it changes, and under them a time axis with
// the units and their virtual seconds (or the trace's own time).
//
// It fits the width it is given: one column a unit while the units fit, else as few units to a column
// as fit, with a line that says so. Such a column shows a bit high if it was high at any unit it covers,
// low if it was low at all of them, and a number that changed inside it as a shaded column.
#include <string>

#include "chart/chart.h"

namespace chart {

struct TextStyle {
  int width = 80;        // no line is wider (a width under 20 is taken as 20)
  bool unicode = true;   // block and box characters; else "_", "-", "|" and "+" alone
  bool colour = false;   // ANSI colours for the levels and values
};

// The chart as printed, every line with its line end.
std::string TextChart(const Chart& chart, const TextStyle& style);

// The plain ASCII form, for reports that are read anywhere (a JUnit failure's text).
inline std::string AsciiChart(const Chart& chart, int width) { return TextChart(chart, {width, false, false}); }

}  // namespace chart
