#pragma once
// What the text and the SVG chart write besides their levels: the names of the axis lines, the labels of
// a column, which columns carry labels, the note of the scale of a compressed chart, and the values.
#include <string>
#include <vector>

#include "chart/chart.h"

namespace chart {

// The names of the axis lines: "pass" and "s" (the virtual seconds), "step" and "s", or the trace's
// unit of time ("ns", "10ns").
std::vector<std::string> AxisNames(const Axis& axis);
// The labels of a column on those lines: the first unit it covers and its time (for a pass or a step,
// the time at its end).
std::vector<std::string> AxisLabels(const Axis& axis, const Span& span);

// The columns that carry labels, when a column is `column_chars` characters wide. Labels stand at the
// columns that begin at a round multiple of the units of a column (10, 20, ... or 50, 100, ...), as
// close together as their texts allow with a blank between them; a chart of one unit a column labels
// its first column too, where it has room, and with `last_too` its last, in the place of those too close
// before it.
std::vector<size_t> LabelledColumns(const Axis& axis, const Columns& columns, double column_chars,
                                    bool last_too = false);

// "1 column = 5 passes: a bit shows high where it was high at any of them"; empty at one unit a column.
std::string ScaleNote(const Axis& axis, int64_t units_per_column);

// A number's label: its value, or "x" where it is not known.
std::string ValueText(Value v);

// The line a chart without a single unit shows instead: "no pass to draw".
std::string NothingToDraw(const Axis& axis);

}  // namespace chart
