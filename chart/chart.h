#pragma once
// A timing chart: named rows, each a bit or a number, over a time axis of passes, steps or a trace's own
// time, with the time of every unit. It is fed one sample at a time and keeps a summary of a bounded
// number of bins, so its memory does not grow with the run or the trace it comes from: while the samples
// fit, a bin is one unit; beyond that, neighbouring bins are merged, two into one, and every later bin is
// twice as wide. A renderer then asks for the chart in as many columns as it has room for.
//
// Whoever feeds it (a run sampled at every pass end, a trace read back) hands it the same samples for the
// same run, and the chart is then the same: it depends on the samples alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace chart {

// A row's value at one unit: a bit 0 or 1, or a number; kUnknown where it is not known (a trace's x or z).
using Value = int64_t;
constexpr Value kUnknown = INT64_MIN;

struct Row {
  std::string name;
  bool number = false;  // a bit otherwise
};

// What the axis counts and how long a tick of its time lasts: `tick_size` x 10^`tick_exponent` seconds
// (100 us is 100 and -6). A pass or a step has the time given with its sample; a trace's time axis counts
// its ticks, so there a unit is a tick.
struct Axis {
  enum class Unit : uint8_t { kPass, kStep, kTime };
  Unit unit = Unit::kPass;
  int64_t tick_size = 100;
  int tick_exponent = -6;
};

// What a stretch of units held of one row: its values at the first and last of them, and which kinds of
// value it saw.
struct Cell {
  static constexpr uint8_t kZero = 1, kNonZero = 2, kUnknownSeen = 4, kChanged = 8;
  Value first = 0;
  Value last = 0;
  uint8_t seen = 0;

  bool changed() const { return (seen & kChanged) != 0; }
  // For a bit: high, low or unknown at some unit of the stretch.
  bool high() const { return (seen & kNonZero) != 0; }
  bool low() const { return (seen & kZero) != 0; }
  bool unknown() const { return (seen & kUnknownSeen) != 0; }
};

// The units one column covers and their times, in ticks.
struct Span {
  int64_t first = 0;
  int64_t last = 0;
  int64_t first_ticks = 0;
  int64_t last_ticks = 0;
  // The first unit the column stands for, whether the samples reached it or not: a multiple of the
  // column's width. Labels go where it is a round number.
  int64_t start = 0;
};

// The chart in a given number of columns: every column covers `units_per_column` units, from a multiple
// of them on (the first and the last may cover fewer, where the samples begin and end).
struct Columns {
  int64_t units_per_column = 1;
  std::vector<Span> spans;
  std::vector<Cell> cells;  // column by column, each with a cell for every row
  size_t rows = 0;

  size_t size() const { return spans.size(); }
  const Cell& at(size_t row, size_t column) const { return cells[column * rows + row]; }
};

// The widest a chart is drawn, in columns. Twice as many bins are kept: a column is made of whole bins,
// and with at least two to every column of the widest chart, the columns' width in units comes out close
// to what the room needs.
constexpr int kMaxColumns = 1000;

class Chart {
 public:
  // `keep_last` > 0 keeps only the last that many units, each in a bin of its own (a failure's last
  // passes); 0 keeps the whole of what is fed, merging bins as it grows.
  Chart(std::vector<Row> rows, Axis axis, int64_t keep_last = 0);

  std::string title;     // what was run: the list's name, the trace's
  std::string settings;  // how: "speed 1, seed 1", "timescale 1 ns"
  // The last unit is labelled too, where a column is one unit: a failure's chart ends at the moment its
  // message names, and shows that moment on its axis.
  bool label_last = false;

  const std::vector<Row>& rows() const { return rows_; }
  const Axis& axis() const { return axis_; }

  // The value of every row at `unit` (one value a row, in the order of the rows), `ticks` its time.
  // Units only grow, from 0; the units skipped since the last sample keep its values, their times
  // counted on evenly to this one.
  void Sample(int64_t unit, int64_t ticks, std::span<const Value> values);
  // The values of the last sample hold on to `unit`, at `ticks` (where a trace ends).
  void HoldTo(int64_t unit, int64_t ticks);

  bool empty() const { return bins_.empty(); }
  int64_t first_unit() const;
  int64_t last_unit() const { return last_unit_; }

  // The same chart of only the rows `rows` (indices into rows()), in that order: a failure's chart of the
  // few rows that failed, cut from a chart of every row that could.
  Chart Select(std::span<const size_t> rows) const;

  // In at most `max_columns` columns (at least 1, at most kMaxColumns), each of the same whole number of
  // units, as few units to a column as fit.
  Columns Fit(int max_columns) const;

 private:
  struct Bin {
    int64_t index;  // which stretch of `width_` units: index x width to (index + 1) x width - 1
    int64_t first;  // the first and last unit sampled in it, and their times
    int64_t last;
    int64_t first_ticks;
    int64_t last_ticks;
  };
  int64_t BinOf(int64_t unit) const;
  void MakeRoom(int64_t unit);
  void Merge();
  void Open(int64_t unit, int64_t ticks, std::span<const Value> values);
  void Put(int64_t unit, int64_t ticks, std::span<const Value> values);
  void Fill(int64_t from, int64_t to, int64_t end_unit, int64_t end_ticks);

  std::vector<Row> rows_;
  Axis axis_;
  int64_t keep_last_;
  size_t capacity_;
  int64_t width_ = 1;
  std::vector<Bin> bins_;
  std::vector<Cell> cells_;  // bin by bin, a cell for every row
  std::vector<Value> last_values_;
  int64_t last_unit_ = 0;
  int64_t last_ticks_ = 0;
  bool sampled_ = false;
};

// The time of `ticks` in seconds, as an exact decimal without trailing zeros: "0.45", "12", "0.0001".
std::string SecondsText(const Axis& axis, int64_t ticks);

}  // namespace chart
