// The chart model: what a column holds is what the units it covers held, however many units there are
// and however the bins were merged on the way; skipped units keep their values; a window keeps only the
// last units.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using chart::Cell;
using chart::Chart;
using chart::Columns;
using chart::Value;

// What a column should hold, worked out from every unit's value directly.
Cell Expected(const std::vector<Value>& values, int64_t first, int64_t from, int64_t to) {
  Cell c;
  for (int64_t u = from; u <= to; ++u) {
    const Value v = values[u - first];
    c.seen |= v == chart::kUnknown ? Cell::kUnknownSeen : v != 0 ? Cell::kNonZero : Cell::kZero;
    if (u == from)
      c.first = v;
    else if (v != c.last)
      c.seen |= Cell::kChanged;
    c.last = v;
  }
  return c;
}

// A bit that holds its level for a random while, and a number that changes now and then, over `units`
// units from `first`, fed one unit a sample, then drawn at several widths.
TEST(ChartTest, AColumnHoldsWhatItsUnitsHeld) {
  std::mt19937 random(7);
  for (const int64_t units : {1, 7, 60, 61, 1999, 2000, 2001, 5000, 100'003}) {
    for (const int64_t first : {0, 1, 13}) {
      Chart chart({{"bit", false}, {"number", true}}, {});
      std::vector<Value> bits, numbers;
      Value bit = 0, number = 5;
      for (int64_t u = first; u < first + units; ++u) {
        if (random() % 9 == 0) bit ^= 1;
        if (random() % 23 == 0) number = random() % 4 == 0 ? chart::kUnknown : static_cast<Value>(random() % 1000);
        bits.push_back(bit);
        numbers.push_back(number);
        const Value sample[] = {bit, number};
        chart.Sample(u, u * 45, sample);
      }
      ASSERT_EQ(chart.first_unit(), first);
      ASSERT_EQ(chart.last_unit(), first + units - 1);
      for (const int width : {1, 3, 60, 200, 1000}) {
        const Columns columns = chart.Fit(width);
        const std::string shown = std::to_string(units) + " units from " + std::to_string(first) + " in " +
                                  std::to_string(width) + " columns";
        ASSERT_LE(columns.size(), static_cast<size_t>(width)) << shown;
        ASSERT_GE(columns.size(), 1u) << shown;
        // No more units to a column than the room needs: one while they fit, and never so many that a
        // third of the room would have done.
        if (units <= width) {
          EXPECT_EQ(columns.units_per_column, 1) << shown;
        }
        EXPECT_GE(columns.size() * 3, static_cast<size_t>(std::min<int64_t>(units, width))) << shown;
        const int64_t c = columns.units_per_column;
        for (size_t i = 0; i < columns.size(); ++i) {
          const chart::Span& s = columns.spans[i];
          // Every column stands for the units from a multiple of its width on; the first and the last
          // are cut where the samples begin and end.
          ASSERT_EQ(s.start % c, 0) << shown;
          ASSERT_EQ(s.first, std::max(first, s.start)) << shown;
          ASSERT_EQ(s.last, std::min(first + units - 1, s.start + c - 1)) << shown;
          ASSERT_EQ(s.first_ticks, s.first * 45) << shown;
          ASSERT_EQ(s.last_ticks, s.last * 45) << shown;
          for (size_t row = 0; row < 2; ++row) {
            const Cell want = Expected(row == 0 ? bits : numbers, first, s.first, s.last);
            const Cell& got = columns.at(row, i);
            ASSERT_EQ(got.first, want.first) << shown << ", column " << i << ", row " << row;
            ASSERT_EQ(got.last, want.last) << shown << ", column " << i << ", row " << row;
            ASSERT_EQ(got.seen, want.seen) << shown << ", column " << i << ", row " << row;
          }
        }
      }
    }
  }
}

// Units skipped between samples keep the values before them, their times counted on evenly; a hold to
// the end does the same, however many bins it spans.
TEST(ChartTest, SkippedUnitsKeepTheirValues) {
  Chart chart({{"bit", false}}, {chart::Axis::Unit::kTime, 1, -9});
  const Value one[] = {1}, zero[] = {0};
  chart.Sample(0, 0, zero);
  chart.Sample(10, 10, one);
  chart.Sample(11, 11, zero);
  chart.HoldTo(1'000'000, 1'000'000);
  Columns columns = chart.Fit(1000);
  ASSERT_EQ(chart.last_unit(), 1'000'000);
  EXPECT_GE(columns.units_per_column, 1001);
  // Units 0 to 11 fall into the first column, which saw both levels; the rest is low throughout.
  EXPECT_TRUE(columns.at(0, 0).high());
  EXPECT_TRUE(columns.at(0, 0).low());
  for (size_t i = 1; i < columns.size(); ++i) {
    ASSERT_FALSE(columns.at(0, i).high()) << i;
    ASSERT_EQ(columns.spans[i].first_ticks, columns.spans[i].first) << i;
    ASSERT_EQ(columns.spans[i].last_ticks, columns.spans[i].last) << i;
  }

  Chart passes({{"bit", false}}, {});
  passes.Sample(1, 100, one);
  passes.Sample(5, 500, zero);
  columns = passes.Fit(10);
  ASSERT_EQ(columns.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(columns.at(0, i).high()) << i;
    EXPECT_EQ(columns.spans[i].first_ticks, 100 * static_cast<int64_t>(i + 1)) << i;
  }
  EXPECT_FALSE(columns.at(0, 4).high());
}

// A window of the last units: the oldest fall away, and those kept stay one unit a column.
TEST(ChartTest, AWindowKeepsTheLastUnits) {
  Chart chart({{"count", true}}, {}, 60);
  for (int64_t pass = 1; pass <= 1000; ++pass) {
    const Value v[] = {pass};
    chart.Sample(pass, pass, v);
  }
  EXPECT_EQ(chart.first_unit(), 941);
  Columns columns = chart.Fit(80);
  ASSERT_EQ(columns.size(), 60u);
  for (size_t i = 0; i < 60; ++i) ASSERT_EQ(columns.at(0, i).first, 941 + static_cast<Value>(i));
  // Narrower than the window: the kept units are compressed like any others.
  columns = chart.Fit(20);
  EXPECT_LE(columns.size(), 20u);
  EXPECT_EQ(columns.spans.front().first, 941);
  EXPECT_EQ(columns.spans.back().last, 1000);
  // A jump far beyond the window keeps the last value through the window's units before it.
  const Value v[] = {7};
  chart.Sample(5000, 5000, v);
  columns = chart.Fit(80);
  ASSERT_EQ(columns.size(), 60u);
  EXPECT_EQ(columns.at(0, 0).first, 1000);
  EXPECT_EQ(columns.spans.front().first, 4941);
  EXPECT_EQ(columns.at(0, 59).first, 7);
}

// A chart of some of the rows, cut from one of all, is the chart those rows alone would have made, also
// when it is fed on afterwards (a failure's moment after the passes recorded) across a gap.
TEST(ChartTest, SomeRowsCutFromAChartOfAll) {
  std::mt19937 random(3);
  for (const int64_t keep_last : {0, 60}) {
    Chart all({{"a", false}, {"b", true}, {"c", false}}, {}, keep_last);
    Chart alone({{"c", false}, {"a", false}}, {}, keep_last);
    for (int64_t pass = 1; pass <= 3000; ++pass) {
      const Value v[] = {static_cast<Value>(random() % 2), static_cast<Value>(random() % 5),
                         static_cast<Value>(random() % 3 == 0)};
      const Value w[] = {v[2], v[0]};
      all.Sample(pass, pass * 7, v);
      alone.Sample(pass, pass * 7, w);
    }
    const size_t picked[] = {2, 0};
    Chart cut = all.Select(picked);
    const Value last[] = {1, 1};
    cut.Sample(3005, 3005 * 7, last);
    alone.Sample(3005, 3005 * 7, last);
    ASSERT_EQ(cut.rows().size(), 2u);
    EXPECT_EQ(cut.rows()[0].name, "c");
    EXPECT_EQ(cut.first_unit(), alone.first_unit());
    for (const int width : {60, 1000}) {
      const Columns a = cut.Fit(width), b = alone.Fit(width);
      ASSERT_EQ(a.size(), b.size()) << keep_last << " " << width;
      EXPECT_EQ(a.units_per_column, b.units_per_column);
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t row = 0; row < 2; ++row) {
          ASSERT_EQ(a.at(row, i).seen, b.at(row, i).seen) << keep_last << " " << width << " " << i;
          ASSERT_EQ(a.at(row, i).first, b.at(row, i).first) << keep_last << " " << width << " " << i;
          ASSERT_EQ(a.spans[i].first_ticks, b.spans[i].first_ticks);
        }
    }
  }
}

TEST(ChartTest, SecondsAreExactDecimals) {
  const struct {
    int64_t size;
    int exponent;
    int64_t ticks;
    const char* seconds;
  } cases[] = {
      {100, -6, 4500, "0.45"}, {100, -6, 1, "0.0001"}, {100, -6, 0, "0"},     {100, -6, 270000, "27"},
      {1, -9, 1500, "0.0000015"}, {10, 0, 3, "30"},  {1, 0, 0, "0"},
  };
  for (const auto& c : cases) {
    chart::Axis axis;
    axis.tick_size = c.size;
    axis.tick_exponent = c.exponent;
    EXPECT_EQ(chart::SecondsText(axis, c.ticks), c.seconds) << c.ticks << " x " << c.size << "e" << c.exponent;
  }
}

}  // namespace
