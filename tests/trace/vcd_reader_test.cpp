// The trace reader: the header and the changes of the subset the common tools share, read the same
// whatever the blocks the file comes in; every mistake with its line; and a trace drawn as a chart over
// its own time.
#include "trace/vcd_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart/text_chart.h"
#include "tests/support/command.h"
#include "trace/trace_feed.h"

namespace {

using trace::VcdFault;
using trace::VcdReader;

// The text as a file to read from.
std::FILE* FileOf(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// What the reader hears, as "@TIME" for each time's end and "SIGNAL=VALUE" for each change.
class Heard final : public trace::VcdListener {
 public:
  void Changed(int signal, chart::Value value) override {
    text += " " + std::to_string(signal) + "=" + (value == chart::kUnknown ? "x" : std::to_string(value));
  }
  bool TimeEnded(int64_t time) override {
    text += " @" + std::to_string(time);
    return true;
  }
  std::string text;
};

// Reads the whole trace with every signal watched: the fault as "LINE: what is wrong", or what was heard,
// and the header.
std::string Read(const std::string& text, trace::VcdHeader* header = nullptr) {
  std::FILE* f = FileOf(text);
  VcdReader reader(f);
  VcdFault fault;
  Heard heard;
  bool ok = reader.ReadHeader(fault);
  if (ok) {
    for (const trace::VcdVar& v : reader.header().vars) reader.Watch(v.signal, v.type == "integer");
    ok = reader.ReadValues(heard, fault);
  }
  std::fclose(f);
  if (header != nullptr) *header = reader.header();
  return ok ? heard.text : std::to_string(fault.line) + ": " + fault.message;
}

const std::string kHeader =
    "$timescale 1ns $end\n$scope module top $end\n$var wire 1 ! a $end\n$var reg 2 \" bus [1:0] $end\n"
    "$upscope $end\n$enddefinitions $end\n";

TEST(VcdReaderTest, MistakesAreReportedWithTheirLine) {
  const struct {
    std::string text;
    const char* fault;
  } cases[] = {
      {"", "1: is empty, not a Value Change Dump"},
      {"\n\nhello $end\n", "3: 'hello' stands where a $ command of the header belongs"},
      {"$date today $end\n$var wire 1 ! a $end\n", "2: the trace ends before $enddefinitions"},
      {"$var wire 1 !\n$end\n", "1: $var needs a type, a size, an identifier and a name"},
      {"$var wire 1 ! a\n$enddefinitions $end\n", "1: $var has no $end"},
      {"$var wire x ! a $end\n", "1: $var a: the size 'x' is not a whole number above 0"},
      {"$var wire 0 ! a $end\n", "1: $var a: the size '0' is not a whole number above 0"},
      {"$timescale 3 ns $end\n", "1: $timescale '3 ns' is not 1, 10 or 100 of s, ms, us, ns, ps or fs"},
      {"$timescale 1 min $end\n", "1: $timescale '1 min' is not 1, 10 or 100 of s, ms, us, ns, ps or fs"},
      {"$scope module $end\n", "1: $scope needs a type and a name"},
      {"$scope module top $end\n$upscope $end\n$upscope $end\n", "3: $upscope without a $scope"},
      {"$comment never\nends\n", "1: $comment has no $end"},
      {kHeader + "#1x\n", "7: '#1x' is not a time"},
      {kHeader + "#10\n#10\n#5\n", "9: '#5' goes back in time from #10"},
      {kHeader + "#0\n1?\n", "8: no $var has the identifier '?'"},
      {kHeader + "#0\n1\n", "8: '1' has no identifier"},
      {kHeader + "#0\nb10\n", "8: 'b10' has no identifier"},
      {kHeader + "#0\nb10 ?\n", "8: no $var has the identifier '?'"},
      {kHeader + "#0\nb12 \"\n", "8: 'b12' is not a binary value"},
      {kHeader + "#0\nb111 \"\n", "8: 'b111' has more bits than the 2 of bus"},
      {kHeader + "#0\nb \"\n", "8: 'b' has no digits"},
      {kHeader + "#0\nq!\n", "8: 'q!' is not a value change, a time or a command"},
      {kHeader + "$comment left open\n", "7: $comment has no $end"},
      {kHeader + "b" + std::string(2 << 20, '0') + " \"\n", "7: holds a word longer than a megabyte"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text), c.fault) << c.text.substr(0, 200);
}

// What the common tools write beyond the simplest trace: nested scopes, ranges written apart or run on,
// aliases of one identifier, identifiers of several characters, $dumpvars and $dumpoff, x and z,
// shorter vectors, a signed integer, a real whose values are passed over, comments among the changes,
// times that repeat.
TEST(VcdReaderTest, TheSubsetTheCommonToolsShare) {
  const std::string trace =
      "$date\n  today\n$end\n$version other tool 2.1 $end\n$comment first one $end\n$comment second $end\n"
      "$timescale\n  10 ps\n$end\n"
      "$scope module top $end\n"
      "$var wire 1 ! clk $end\n"
      "$var wire 4 abc data [3:0] $end\n"
      "$scope task cpu $end\n"
      "$var reg 8 # pc[7:0] $end\n"
      "$var wire 1 ! clk $end\n"
      "$var integer 32 $$ count $end\n"
      "$var real 64 % level $end\n"
      "$upscope $end\n$upscope $end\n$enddefinitions $end\n"
      "$comment values from here on $end\n"
      "#0\n$dumpvars\nx!\nbz abc\nb1 #\nb11111111111111111111111111111110 $$\nr0.5 %\n$end\n"
      "#10\n1!\nb1x01 abc\nb10000000 #\n#10\nb11 $$\n"
      "#20\n$dumpoff\nx!\nbx abc\n$end\nR1e3 %\n";
  trace::VcdHeader h;
  EXPECT_EQ(Read(trace, &h), " 0=x 1=x 2=1 3=-2 @0 0=1 1=x 2=128 3=3 @10 0=x 1=x @20");
  EXPECT_EQ(h.comment, "first one");
  EXPECT_EQ(h.timescale_size, 10);
  EXPECT_EQ(h.timescale_exponent, -12);
  ASSERT_EQ(h.vars.size(), 6u);
  EXPECT_EQ(h.signals, 5);
  const struct {
    const char* scope;
    const char* name;
    int64_t width;
    int signal;
  } vars[] = {{"top", "clk", 1, 0},       {"top", "data", 4, 1},  {"top.cpu", "pc", 8, 2},
              {"top.cpu", "clk", 1, 0},   {"top.cpu", "count", 32, 3}, {"top.cpu", "level", 64, 4}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(h.vars[i].scope, vars[i].scope) << i;
    EXPECT_EQ(h.vars[i].name, vars[i].name) << i;
    EXPECT_EQ(h.vars[i].width, vars[i].width) << i;
    EXPECT_EQ(h.vars[i].signal, vars[i].signal) << i;
  }
}

// A trace of several blocks is read as one: words that run across the end of a block, and the line of
// a mistake far into the file.
TEST(VcdReaderTest, ATraceOfManyBlocksReadsAsOne) {
  std::string trace = "$timescale 1 ns $end\n$var wire 1 ! a $end\n$var wire 7 long_identifier b $end\n$enddefinitions $end\n";
  const int times = 300'000;
  for (int t = 0; t < times; ++t)
    trace += "#" + std::to_string(t) + "\n" + (t % 2 ? "1" : "0") + "!\nb" + std::to_string(t % 2 ? 1010101 : 110) +
             " long_identifier\n";
  ASSERT_GT(trace.size(), size_t{3} << 20);
  const std::string heard = Read(trace);
  EXPECT_EQ(heard.substr(0, 24), " 0=0 1=6 @0 0=1 1=85 @1 ");
  const std::string last = " 0=1 1=85 @" + std::to_string(times - 1);
  EXPECT_EQ(heard.substr(heard.size() - last.size()), last);
  const int lines = 4 + 3 * times;
  EXPECT_EQ(Read(trace + "#" + std::to_string(times) + "\n1\n"), std::to_string(lines + 2) + ": '1' has no identifier");
}

// A header of many signals with long identifiers, each declared before the ones that sort below it (the
// order that cost a sorted table a move of all it held at every signal), and some declared twice: each
// identifier keeps its own signal, and the values of the last ones come to them.
TEST(VcdReaderTest, ManyLongIdentifiersKeepTheirSignals) {
  const int signals = 200'000;
  std::string trace = "$timescale 1 ns $end\n";
  const auto id = [](int i) { return "id" + std::to_string(1'000'000 - i); };
  for (int i = 0; i < signals; ++i) trace += "$var wire 1 " + id(i) + " s" + std::to_string(i) + " $end\n";
  trace += "$var wire 1 " + id(7) + " again $end\n$enddefinitions $end\n#0\n1" + id(signals - 1) + "\n0" + id(7) + "\n";
  trace::VcdHeader h;
  EXPECT_EQ(Read(trace, &h), " 199999=1 7=0 @0");
  EXPECT_EQ(h.signals, signals);
  ASSERT_EQ(h.vars.size(), size_t{signals} + 1);
  EXPECT_EQ(h.vars[12345].signal, 12345);
  EXPECT_EQ(h.vars.back().signal, 7);
}

// Another tool's trace drawn over its time: every signal it has, the values held between changes, the
// axis in the trace's unit, a window of its time.
TEST(VcdReaderTest, AnotherToolsTraceIsDrawnOverItsTime) {
  const std::string trace =
      "$timescale 1 us $end\n$scope module top $end\n$var wire 1 ! clk $end\n$var wire 8 \" count $end\n"
      "$scope module sub $end\n$var wire 1 # clk $end\n$upscope $end\n$upscope $end\n$enddefinitions $end\n"
      "#0\n0!\n1#\nb0 \"\n#5\n1!\n#10\n0!\nb101 \"\n#15\n1!\n0#\n#20\n0!\nb110 \"\n#30\n";
  const auto draw = [&](const std::vector<std::string>& names, trace::TraceWindow window, std::string& error) {
    std::FILE* f = FileOf(trace);
    VcdReader reader(f);
    VcdFault fault;
    std::string text;
    std::vector<trace::TraceRow> rows;
    if (reader.ReadHeader(fault) && trace::RowsOfTrace(reader.header(), names, rows, error)) {
      std::vector<chart::Row> chart_rows;
      std::vector<std::vector<trace::TracePart>> parts;
      for (const auto& r : rows) {
        chart_rows.push_back(r.row);
        parts.push_back(r.parts);
        for (const auto& p : r.parts) reader.Watch(p.signal, false);
      }
      chart::Chart c(chart_rows, {chart::Axis::Unit::kTime, 1, -6});
      trace::TraceFeed feed(c, parts, reader.header().signals, -1, window);
      if (reader.ReadValues(feed, fault)) text = chart::AsciiChart(c, 60);
    }
    std::fclose(f);
    return text;
  };
  std::string error;
  // Two vars of one name are told apart by their scopes.
  EXPECT_EQ(draw({}, {}, error), e2e::Lines({
                                     "top.clk     _____-----_____-----___________",
                                     "count       0         |5        |6",
                                     "top.sub.clk ---------------________________",
                                     "            +----+----+----+----+----+----+",
                                     "us          0    5    10   15   20   25   30",
                                 }));
  // Named by path and by a name of its own, from time 12 to 22: the values at 12 are those of time 10,
  // and those of 20 hold to 22.
  EXPECT_EQ(draw({"top.sub.clk", "count"}, {12, 22}, error), e2e::Lines({
                                                                 "clk   ---________",
                                                                 "count 5       |6",
                                                                 "      +--+----+--",
                                                                 "us    12 15   20",
                                                             }));
  const struct {
    std::vector<std::string> names;
    const char* error;
  } wrong[] = {
      {{"clk"}, "clk names 2 signals (top.clk, top.sub.clk): name one with its scope"},
      {{"top.cnt"}, "has no signal top.cnt"},
  };
  for (const auto& w : wrong) {
    error.clear();
    EXPECT_EQ(draw(w.names, {}, error), "");
    EXPECT_EQ(error, w.error);
  }
}

}  // namespace
