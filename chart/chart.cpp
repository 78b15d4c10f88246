/*
 * Collects samples into bins and cuts the bins into columns for drawing. Sample makes room, fills
 * the units skipped since the last sample with the held values, then puts the new values in;
 * HoldTo does the same without new values. `bins_` and `cells_` move in step, with one cell per
 * row for each bin, so whatever adds, drops or merges bins must do the same to the cells. Select
 * and Fit leave the chart as it is and build their results from those two vectors.
 */
#include "chart/chart.h"

#include <algorithm>

namespace chart {
namespace {

// The unknown test comes first because kUnknown is itself a nonzero number.
uint8_t SeenOf(Value v) { return v == kUnknown ? Cell::kUnknownSeen : v != 0 ? Cell::kNonZero : Cell::kZero; }

Cell Fresh(Value v) { return {v, v, SeenOf(v)}; }

// `b` taken on after `a`: the stretch of both.
void Extend(Cell& a, const Cell& b) {
  // Changes inside either stretch are already in the `seen` bits; only the seam between them needs
  // comparing. A stretch of 0 followed by one of 1 ends up with kZero, kNonZero and kChanged.
  a.seen |= b.seen | (a.last != b.first ? Cell::kChanged : 0);
  a.last = b.last;
}

// Units and indices are never negative, so a plain division rounds them down, and this up.
int64_t CeilDiv(int64_t n, int64_t d) { return (n + d - 1) / d; }

}  // namespace

// A negative `keep_last` counts as 0. The capacity is twice the window, or 2000 bins for a whole
// run. The initializers read `keep_last_` and `rows_`, so those members must stay declared ahead
// of `capacity_` and `last_values_`.
Chart::Chart(std::vector<Row> rows, Axis axis, int64_t keep_last)
    : rows_(std::move(rows)),
      axis_(axis),
      keep_last_(std::max<int64_t>(keep_last, 0)),
      capacity_(keep_last_ > 0 ? static_cast<size_t>(2 * keep_last_) : size_t{2} * kMaxColumns),
      last_values_(rows_.size(), 0) {}

int64_t Chart::BinOf(int64_t unit) const { return unit / width_; }

// Old bins are dropped late, so in a window the front bin can be older than the window; the larger
// of the two limits is the true first unit.
int64_t Chart::first_unit() const {
  if (bins_.empty()) return 0;
  if (keep_last_ > 0) return std::max(bins_.front().first, last_unit_ - keep_last_ + 1);
  return bins_.front().first;
}

// Room for the bin of `unit`: a window kept drops what falls out of it, a whole run merges its bins.
void Chart::MakeRoom(int64_t unit) {
  if (bins_.empty()) return;
  if (keep_last_ > 0) {
    // Merge is not reached with a window, so the width stays 1 and a bin's index is its unit. With
    // a window of 3 the capacity is 6: units 0 to 5 fit, and unit 6 drops 0 to 3, leaving 4 and 5
    // beside it.
    if (BinOf(unit) - bins_.front().index < static_cast<int64_t>(capacity_)) return;
    // Dropped in halves rather than one at a time, so that a long run moves each bin once or twice.
    const int64_t keep_from = unit - keep_last_ + 1;
    size_t drop = 0;
    while (drop < bins_.size() && bins_[drop].index < keep_from) ++drop;
    bins_.erase(bins_.begin(), bins_.begin() + static_cast<std::ptrdiff_t>(drop));
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(drop * rows_.size()));
    return;
  }
  while (BinOf(unit) - bins_.front().index >= static_cast<int64_t>(capacity_)) Merge();
}

// Doubles the width and compacts in place; `kept` never passes `i`, so no bin is overwritten
// before it is read. Indices halve rather than pair up from the front: bins 3, 4, 5 become 1, 2,
// 2, so 3 stays alone and the stretches remain aligned to multiples of the width.
void Chart::Merge() {
  width_ *= 2;
  const size_t n = rows_.size();
  size_t kept = 0;
  for (size_t i = 0; i < bins_.size(); ++i) {
    const Bin& b = bins_[i];
    const int64_t index = b.index / 2;
    if (kept > 0 && bins_[kept - 1].index == index) {
      Bin& into = bins_[kept - 1];
      into.last = b.last;
      into.last_ticks = b.last_ticks;
      for (size_t r = 0; r < n; ++r) Extend(cells_[(kept - 1) * n + r], cells_[i * n + r]);
    } else {
      bins_[kept] = {index, b.first, b.last, b.first_ticks, b.last_ticks};
      std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(i * n), n,
                  cells_.begin() + static_cast<std::ptrdiff_t>(kept * n));
      ++kept;
    }
  }
  bins_.resize(kept);
  cells_.resize(kept * n);
}

// `values` must hold one value per row, or the cells of later bins would be found at the wrong
// offset.
void Chart::Open(int64_t unit, int64_t ticks, std::span<const Value> values) {
  bins_.push_back({BinOf(unit), unit, unit, ticks, ticks});
  for (Value v : values) cells_.push_back(Fresh(v));
}

void Chart::Put(int64_t unit, int64_t ticks, std::span<const Value> values) {
  if (bins_.empty() || bins_.back().index != BinOf(unit)) {
    Open(unit, ticks, values);
    return;
  }
  Bin& bin = bins_.back();
  bin.last = unit;
  bin.last_ticks = ticks;
  Cell* cells = cells_.data() + (bins_.size() - 1) * rows_.size();
  for (size_t r = 0; r < rows_.size(); ++r) {
    const Value v = values[r];
    Cell& c = cells[r];
    // The comparison needs the previous value, so it stands before `last` is overwritten.
    c.seen |= SeenOf(v) | (c.last != v ? Cell::kChanged : 0);
    c.last = v;
  }
}

// The units `from` to `to` keep the last values; their times run evenly from the last sample's to
// `end_ticks` at `end_unit`. A bin is touched once however many units of it are filled.
void Chart::Fill(int64_t from, int64_t to, int64_t end_unit, int64_t end_ticks) {
  // In a window, units that would fall out at once are not given bins, so a long gap costs no more
  // than the window.
  if (keep_last_ > 0) from = std::max(from, to - keep_last_ + 1);
  const auto time_of = [&](int64_t unit) {
    // The product is taken in 128 bits because a tick difference times a unit difference can
    // exceed 64. From unit 10 at 100 ticks to unit 14 at 140, unit 12 gets 100 + 40 * 2 / 4 = 120.
    // Callers pass an `end_unit` above `last_unit_`, so the divisor is not zero.
    return last_ticks_ + static_cast<int64_t>(static_cast<__int128>(end_ticks - last_ticks_) * (unit - last_unit_) /
                                              (end_unit - last_unit_));
  };
  for (int64_t unit = from; unit <= to;) {
    // The last unit of this bin: at width 4, unit 5 lies in bin 1, which ends at 7.
    const int64_t upto = std::min(to, (BinOf(unit) + 1) * width_ - 1);
    // A bin already open needs no change to its cells, since their last values are the ones being
    // held.
    if (bins_.empty() || bins_.back().index != BinOf(unit)) Open(unit, time_of(unit), last_values_);
    bins_.back().last = upto;
    bins_.back().last_ticks = time_of(upto);
    unit = upto + 1;
  }
}

// Ignores a sample with the wrong number of values, a negative unit or a unit not beyond the last
// one. The first sample may come at any unit from 0 on, with nothing filled in before it.
void Chart::Sample(int64_t unit, int64_t ticks, std::span<const Value> values) {
  if (values.size() != rows_.size() || unit < 0) return;
  if (sampled_ && unit <= last_unit_) return;
  MakeRoom(unit);
  // Room is made first, as merging changes the width that Fill and Put divide by. Fill still reads
  // the previous sample's values, unit and time, so these are replaced only after it.
  if (sampled_ && unit > last_unit_ + 1) Fill(last_unit_ + 1, unit - 1, unit, ticks);
  Put(unit, ticks, values);
  std::copy(values.begin(), values.end(), last_values_.begin());
  last_unit_ = unit;
  last_ticks_ = ticks;
  sampled_ = true;
}

void Chart::HoldTo(int64_t unit, int64_t ticks) {
  if (!sampled_ || unit <= last_unit_) return;
  MakeRoom(unit);
  Fill(last_unit_ + 1, unit, unit, ticks);
  last_unit_ = unit;
  last_ticks_ = ticks;
}

// Rows may be repeated or reordered. An index out of range throws at `at`, before the unchecked
// reads that follow. Title, settings, bins and window carry over.
Chart Chart::Select(std::span<const size_t> rows) const {
  Chart out = *this;
  out.rows_.clear();
  out.last_values_.clear();
  for (size_t r : rows) {
    out.rows_.push_back(rows_.at(r));
    out.last_values_.push_back(last_values_[r]);
  }
  out.cells_.clear();
  for (size_t bin = 0; bin < bins_.size(); ++bin)
    for (size_t r : rows) out.cells_.push_back(cells_[bin * rows_.size() + r]);
  return out;
}

Columns Chart::Fit(int max_columns) const {
  Columns out;
  out.rows = rows_.size();
  if (bins_.empty()) return out;
  const int64_t most = std::clamp(max_columns, 1, kMaxColumns);
  size_t begin = 0;
  if (keep_last_ > 0)
    while (begin < bins_.size() && bins_[begin].index <= last_unit_ - keep_last_) ++begin;
  const int64_t first = bins_[begin].index, last = bins_.back().index;
  // Columns are whole multiples of a bin, aligned to multiples of their width, so that every column but
  // the first and last covers as many units as the others.
  int64_t k = std::max<int64_t>(1, CeilDiv(last - first + 1, most));
  while (last / k - first / k + 1 > most) ++k;
  // Alignment can cost a column beyond the plain division. Bins 5 to 14 in at most 5 columns
  // suggest k = 2, but they touch pairs 2 to 7, six columns; k = 3 touches 1 to 4 and fits.
  out.units_per_column = k * width_;
  const size_t n = rows_.size();
  for (size_t i = begin; i < bins_.size(); ++i) {
    const Bin& b = bins_[i];
    // The division rounds down before the multiplication: bin 5 with k = 3 and width 1 starts at
    // 3, though its first sampled unit is 5.
    const int64_t start = b.index / k * out.units_per_column;
    const Cell* cells = cells_.data() + i * n;
    if (!out.spans.empty() && out.spans.back().start == start) {
      Span& s = out.spans.back();
      s.last = b.last;
      s.last_ticks = b.last_ticks;
      Cell* into = out.cells.data() + (out.spans.size() - 1) * n;
      for (size_t r = 0; r < n; ++r) Extend(into[r], cells[r]);
    } else {
      out.spans.push_back({b.first, b.last, b.first_ticks, b.last_ticks, start});
      out.cells.insert(out.cells.end(), cells, cells + n);
    }
  }
  return out;
}

// Works on decimal digits instead of floating point, so no time is rounded. 4500 ticks of 100 at
// exponent -6 make 450000, padded to 0450000, pointed to 0.450000 and trimmed to 0.45.
std::string SecondsText(const Axis& axis, int64_t ticks) {
  __int128 n = static_cast<__int128>(ticks) * axis.tick_size;
  const bool negative = n < 0;
  if (negative) n = -n;
  std::string digits;
  // Runs at least once, so that zero yields the digit 0.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
    n /= 10;
  } while (n > 0);
  if (axis.tick_exponent >= 0) {
    if (digits != "0") digits.append(static_cast<size_t>(axis.tick_exponent), '0');
  } else {
    const size_t point = static_cast<size_t>(-axis.tick_exponent);
    // Pads until one digit is left in front of the point.
    if (digits.size() <= point) digits.insert(0, point + 1 - digits.size(), '0');
    digits.insert(digits.size() - point, ".");
    while (digits.back() == '0') digits.pop_back();
    // Trimming zeros stops at the point, so 10.000000 becomes "10" and not "1".
    if (digits.back() == '.') digits.pop_back();
  }
  return negative ? "-" + digits : digits;
}

}  // namespace chart
