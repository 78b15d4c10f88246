// The text chart as printed: golden text for a table of small charts, each showing one thing a reader
// relies on (levels and segments, the ASCII form, colour, compression with its note, a narrow width, a
// trace's own time, unknown values, names that would steer a terminal).
#include "chart/text_chart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/command.h"

namespace {

using chart::Axis;
using chart::Chart;
using chart::Row;
using chart::TextStyle;
using chart::Value;
using e2e::Lines;

// A chart over passes 1, 2, ..., a pass lasting `ticks` of 100 us.
Chart Passes(std::vector<Row> rows, const std::vector<std::vector<Value>>& per_pass, int64_t ticks) {
  Chart c(std::move(rows), Axis{});
  for (size_t p = 0; p < per_pass.size(); ++p) c.Sample(static_cast<int64_t>(p) + 1, (static_cast<int64_t>(p) + 1) * ticks, per_pass[p]);
  return c;
}

// A latch: E0.0 on in passes 2 to 5, A0.0 in 3 to 9, a counter 0, then 5 from pass 4, 123 from pass 7.
Chart Latch() {
  std::vector<std::vector<Value>> passes;
  for (Value p = 1; p <= 12; ++p) passes.push_back({p >= 2 && p <= 5, p >= 3 && p <= 9, p < 4 ? 0 : p < 7 ? 5 : 123});
  Chart c = Passes({{"E0.0", false}, {"A0.0", false}, {"Z1", true}}, passes, 4);
  c.title = "latch";
  c.settings = "speed 100";
  return c;
}

// 100 passes of 45 ms: a marker on every tenth, a count that goes up every 30.
Chart Slow() {
  std::vector<std::vector<Value>> passes;
  for (Value p = 1; p <= 100; ++p) passes.push_back({p % 10 == 0, p / 30});
  return Passes({{"M0.0", false}, {"Z2", true}}, passes, 450);
}

// Another tool's trace at 10 ns: unknown until it is first driven.
Chart Foreign() {
  Chart c({{"clk", false}, {"top.data", true}}, {Axis::Unit::kTime, 10, -9});
  c.title = "dut.vcd";
  c.settings = "timescale 10 ns";
  const Value start[] = {chart::kUnknown, chart::kUnknown};
  c.Sample(0, 0, start);
  for (Value i = 1; i <= 8; ++i) {
    const Value v[] = {i % 2, i < 3 ? chart::kUnknown : i * 3};
    c.Sample(i * 5, i * 5, v);
  }
  return c;
}

TEST(TextChartTest, GoldenCharts) {
  const struct {
    const char* what;
    std::function<Chart()> chart;
    TextStyle style;
    std::vector<std::string> lines;
  } cases[] = {
      {"a pass a column: bits low and high, a number labelled where it changes, the axis below",
       Latch,
       {40, true, false},
       {"latch  speed 100",
        "E0.0 ▁████▁▁▁▁▁▁▁",
        "A0.0 ▁▁███████▁▁▁",
        "Z1   0  │5 │123",
        "     ┬────────┬──",
        "pass 1        10",
        "s    0.0004   0.004"}},
      {"the same in ASCII",
       Latch,
       {40, false, false},
       {"latch  speed 100",
        "E0.0 _----_______",
        "A0.0 __-------___",
        "Z1   0  |5 |123",
        "     +--------+--",
        "pass 1        10",
        "s    0.0004   0.004"}},
      {"in colour: high levels green, values cyan, every line reset at its end",
       Latch,
       {40, true, true},
       {"latch  speed 100",
        "E0.0 ▁\x1b[32m████\x1b[0m▁▁▁▁▁▁▁",
        "A0.0 ▁▁\x1b[32m███████\x1b[0m▁▁▁",
        "Z1   \x1b[36m0\x1b[0m  │\x1b[36m5\x1b[0m │\x1b[36m123\x1b[0m",
        "     ┬────────┬──",
        "pass 1        10",
        "s    0.0004   0.004"}},
      {"longer than the width: 3 passes a column, a bit high where any of them was, and the note",
       Slow,
       {40, true, false},
       {"M0.0 ▁▁▁█▁▁█▁▁▁█▁▁█▁▁█▁▁▁█▁▁█▁▁█▁▁▁█▁▁█",
        "Z2   0         │1        │2        │3",
        "     ──────────┬─────────┬─────────┬───",
        "pass           30        60        90",
        "s              1.35      2.7       4.05",
        "1 column = 3 passes: a bit shows high if",
        "it was high in any of them"}},
      {"narrow and in ASCII: a number that changed inside a column, the note wrapped at the width",
       Slow,
       {20, false, false},
       {"M0.0 _--_--_--_---_-",
        "Z2   0   #1  #2  #3",
        "     ----------+----",
        "pass           70",
        "s              3.15",
        "1 column = 7 passes:",
        "a bit shows high if",
        "it was high in any",
        "of them; a number",
        "that changed inside",
        "a column shows #"}},
      {"a trace's own time, in its unit; x until a signal is first driven",
       Foreign,
       {60, true, false},
       {"dut.vcd  timescale 10 ns",
        "clk      xxxxx█████▁▁▁▁▁█████▁▁▁▁▁█████▁▁▁▁▁█████▁",
        "top.data x              │9   │12  │15  │18  │21  │",
        "         ┬────┬────┬────┬────┬────┬────┬────┬────┬",
        "ns       0    50   100  150  200  250  300  350  400"}},
      {"names cut to a third of the width; a control character shown as ?",
       [] {
         return Passes({{"very_long_signal_name_of_a_module", false}, {"bad\x1b[2Jname\xff", false}}, {{1, 0}, {0, 1}}, 100);
       },
       {30, true, false},
       {"very_long… █▁",
        "bad?[2Jna… ▁█",
        "           ┬─",
        "pass       1",
        "s          0.01"}},
      {"nothing sampled",
       [] {
         Chart c({{"A0.0", false}}, Axis{});
         c.title = "empty";
         return c;
       },
       {60, true, false},
       {"empty", "no pass to draw"}},
  };
  for (const auto& c : cases) EXPECT_EQ(chart::TextChart(c.chart(), c.style), Lines(c.lines)) << c.what;
}

// Whatever the width, no line is wider: the chart of a long run at every width from the narrowest up.
TEST(TextChartTest, NoLineIsWiderThanTheWidth) {
  std::vector<std::vector<Value>> passes;
  for (Value p = 1; p <= 5000; ++p) passes.push_back({p % 7 < 3, p * 11 % 1000});
  Chart c = Passes({{"A0.0", false}, {"AKKU", true}}, passes, 4500);
  c.title = "a title longer than some of the widths it is drawn at";
  for (int width = 20; width <= 200; ++width)
    for (const bool unicode : {true, false}) {
      const std::string text = chart::TextChart(c, {width, unicode, false});
      size_t at = 0;
      for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        size_t characters = 0;
        for (size_t i = at; i < end; ++i) characters += (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80;
        ASSERT_LE(characters, static_cast<size_t>(width)) << "width " << width << ": " << text.substr(at, end - at);
      }
    }
}

}  // namespace
