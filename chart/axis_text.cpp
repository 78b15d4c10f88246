/*
 * Turns an axis, its spans and its values into the texts printed around a chart, and picks the
 * columns with room for a label. AxisNames and AxisLabels go together: entry k of a column's
 * labels belongs on the axis line named by entry k of the names, so both give two entries for
 * passes and steps and one for a trace's time. LabelledColumns measures the texts of AxisLabels to
 * space them.
 */
#include "chart/axis_text.h"

#include <algorithm>

namespace chart {
namespace {

std::string TimeUnitName(const Axis& axis) {
  static const struct {
    int exponent;
    const char* name;
  } kUnits[] = {{0, "s"}, {-3, "ms"}, {-6, "us"}, {-9, "ns"}, {-12, "ps"}, {-15, "fs"}};
  for (const auto& u : kUnits)
    if (u.exponent == axis.tick_exponent) return u.name;
  // An exponent between the named units is written out: -7 gives "e-7 s".
  return "e" + std::to_string(axis.tick_exponent) + " s";
}

// A trace's ticks in its own unit: 120 ticks of 10 ns are "1200".
std::string TimeText(const Axis& axis, int64_t ticks) { return SecondsText({axis.unit, axis.tick_size, 0}, ticks); }

}  // namespace

std::vector<std::string> AxisNames(const Axis& axis) {
  switch (axis.unit) {
    case Axis::Unit::kPass: return {"pass", "s"};
    case Axis::Unit::kStep: return {"step", "s"};
    case Axis::Unit::kTime: return {TimeUnitName(axis)};
  }
  return {};
}

std::vector<std::string> AxisLabels(const Axis& axis, const Span& span) {
  // On a time axis a unit is a tick, so the span's first unit is itself the time and first_ticks
  // is not needed.
  if (axis.unit == Axis::Unit::kTime) return {TimeText(axis, span.first)};
  return {std::to_string(static_cast<long long>(span.first)), SecondsText(axis, span.first_ticks)};
}

std::vector<size_t> LabelledColumns(const Axis& axis, const Columns& columns, double column_chars, bool last_too) {
  const size_t n = columns.size();
  if (n == 0) return {};
  std::vector<size_t> widest(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (const std::string& label : AxisLabels(axis, columns.spans[i])) widest[i] = std::max(widest[i], label.size());
  const auto round = [&](size_t i, int64_t every) {
    const Span& s = columns.spans[i];
    // A first column whose samples begin partway in does not count as round: at 10 units a column
    // and samples from 13, its label would read 13, not 10.
    return s.first == s.start && s.start / columns.units_per_column % every == 0;
  };
  // The labels of round columns that many apart; 1, 2, 5, 10, 20, 50, ... columns, the first that leaves
  // room for every label.
  std::vector<size_t> chosen;
  // With columns 3.33 characters wide, four-character labels need 5: every column gives 3.33,
  // every second 6.67, so 2 is taken. The bound on `every` ends the search however narrow a column
  // is.
  for (int64_t every = 1, step = 0;; every = step % 3 == 1 ? every / 2 * 5 : every * 2, ++step) {
    chosen.clear();
    size_t longest = 0;
    for (size_t i = 0; i < n; ++i)
      if (round(i, every)) {
        chosen.push_back(i);
        longest = std::max(longest, widest[i]);
      }
    if (static_cast<double>(longest + 1) <= static_cast<double>(every) * column_chars || every > 1'000'000'000)
      break;
  }
  const bool first_fits = chosen.empty() || static_cast<double>(widest[0] + 1) <= static_cast<double>(chosen[0]) * column_chars;
  if (columns.units_per_column == 1 && (chosen.empty() || chosen[0] != 0) && first_fits) chosen.insert(chosen.begin(), 0);
  if (last_too && columns.units_per_column == 1 && (chosen.empty() || chosen.back() != n - 1)) {
    const size_t last = n - 1;
    // Each label is judged by its own width, and the first column's may go too. Appending the last
    // afterwards keeps the indices ascending.
    std::erase_if(chosen, [&](size_t i) {
      return static_cast<double>(widest[i] + 1) > static_cast<double>(last - i) * column_chars;
    });
    chosen.push_back(last);
  }
  return chosen;
}

std::string ScaleNote(const Axis& axis, int64_t units_per_column) {
  if (units_per_column <= 1) return "";
  const std::string n = std::to_string(static_cast<long long>(units_per_column));
  switch (axis.unit) {
    case Axis::Unit::kPass: return "1 column = " + n + " passes: a bit shows high if it was high in any of them";
    case Axis::Unit::kStep: return "1 column = " + n + " steps: a bit shows high if it was high in any of them";
    case Axis::Unit::kTime:
      return "1 column = " + TimeText(axis, units_per_column) + " " + TimeUnitName(axis) +
             ": a bit shows high if it was high at any time in it";
  }
  return "";
}

std::string ValueText(Value v) { return v == kUnknown ? "x" : std::to_string(static_cast<long long>(v)); }

std::string NothingToDraw(const Axis& axis) {
  switch (axis.unit) {
    case Axis::Unit::kPass: return "no pass to draw";
    case Axis::Unit::kStep: return "no step to draw";
    case Axis::Unit::kTime: return "no time to draw";
  }
  return "";
}

}  // namespace chart
