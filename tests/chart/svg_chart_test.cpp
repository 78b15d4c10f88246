// The SVG chart through the consumers a reader has: xmllint takes it as well-formed XML, rsvg-convert
// renders it at the size it declares; and its geometry, read back from the document, is the chart's:
// a bit's band is high over exactly the columns where it was 1.
#include "chart/svg_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/svg_check.h"
#include "tests/support/tmux.h"

namespace {

using chart::Axis;
using chart::Chart;
using chart::Value;
using e2e::ReadSvgGeometry;
using e2e::SvgProblem;

// Writes the chart's document and checks it with the consumers; the document for a closer look.
std::string Checked(const Chart& c, const e2e::TempDir& dir, const std::string& name) {
  const std::string svg = chart::SvgChart(c);
  dir.Write(name, svg);
  EXPECT_EQ(SvgProblem(dir.File(name)), "") << name;
  return svg;
}

TEST(SvgChartTest, BandsAreHighExactlyWhereTheBitWas) {
  e2e::TempDir dir;
  // A pass a column: the bits of a latch and a counter that changes twice.
  Chart latch({{"E0.0", false}, {"A0.0", false}, {"Z1", true}}, Axis{});
  latch.title = "latch";
  latch.settings = "speed 100, seed 1";
  std::string e, a;
  for (Value p = 1; p <= 12; ++p) {
    const Value v[] = {p >= 2 && p <= 5, p >= 3 && p <= 9, p < 4 ? 0 : p < 7 ? 5 : 123};
    latch.Sample(p, p * 4, v);
    e += v[0] ? '1' : '0';
    a += v[1] ? '1' : '0';
  }
  std::string svg = Checked(latch, dir, "latch.svg");
  e2e::SvgGeometry g = ReadSvgGeometry(svg);
  ASSERT_EQ(g.edges.size(), 13u);
  ASSERT_EQ(g.rows.size(), 3u);
  EXPECT_EQ(g.Levels(0), e);
  EXPECT_EQ(g.Levels(1), a);
  // The number's segments begin where it changes, each with its value.
  std::vector<std::pair<int, int>> segments;
  for (const e2e::SvgBand& b : g.rows[2]) segments.push_back(g.Columns(b));
  EXPECT_EQ(segments, (std::vector<std::pair<int, int>>{{0, 2}, {3, 5}, {6, 11}}));
  for (const char* value : {">0</text>", ">5</text>", ">123</text>"}) EXPECT_NE(svg.find(value), std::string::npos) << value;
  EXPECT_NE(svg.find("<title>latch: speed 100, seed 1</title>"), std::string::npos);

  // A thousand passes: several passes a column, as the note under the axis says, and a column high
  // wherever any of its passes had the bit at 1.
  Chart slow({{"M0.0", false}}, Axis{});
  std::vector<bool> high(1001);
  for (Value p = 1; p <= 1000; ++p) {
    high[p] = p % 37 == 0 || (p > 500 && p < 520);
    const Value v[] = {high[p]};
    slow.Sample(p, p * 450, v);
  }
  svg = Checked(slow, dir, "slow.svg");
  const size_t note = svg.find("1 column = ");
  ASSERT_NE(note, std::string::npos);
  const int per_column = std::stoi(svg.substr(note + 11));
  g = ReadSvgGeometry(svg);
  std::string expected;
  // Columns begin at multiples of their width; the first begins at pass 1.
  for (int start = 0; start <= 1000; start += per_column) {
    bool any = false;
    for (int p = std::max(start, 1); p < start + per_column && p <= 1000; ++p) any = any || high[p];
    expected += any ? '1' : '0';
  }
  EXPECT_EQ(g.Levels(0), expected) << per_column << " passes a column";
}

// Names and titles from files are text in the document, whatever bytes they hold; the time of another
// tool's trace, unknown values and a chart with nothing in it make documents as sound.
TEST(SvgChartTest, AnyTextAndAnyChartMakeASoundDocument) {
  e2e::TempDir dir;
  Chart hostile({{"<b>&\"'", false}, {std::string("nul\0\x1b[0m\xff", 9), true}}, {Axis::Unit::kTime, 1, -12});
  hostile.title = "a&b <c>.vcd";
  hostile.settings = "timescale 1 ps";
  const Value start[] = {chart::kUnknown, chart::kUnknown};
  hostile.Sample(0, 0, start);
  for (Value t = 1; t < 400; t += 3) {
    const Value v[] = {t % 2, t % 5 == 0 ? chart::kUnknown : t};
    hostile.Sample(t, t, v);
  }
  const std::string svg = Checked(hostile, dir, "hostile.svg");
  EXPECT_NE(svg.find("&lt;b&gt;&amp;&quot;'"), std::string::npos);
  EXPECT_NE(svg.find("<title>a&amp;b &lt;c&gt;.vcd: timescale 1 ps</title>"), std::string::npos);

  Chart empty({{"A0.0", false}}, Axis{});
  empty.title = "nothing";
  EXPECT_NE(Checked(empty, dir, "empty.svg").find("no pass to draw"), std::string::npos);
}

}  // namespace
