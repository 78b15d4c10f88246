// omrix chart as a script or a CI job runs it: no terminal, the chart on standard output, the SVG through
// xmllint and rsvg-convert, the traces written by omrix run and rewritten by the standard converters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/svg_check.h"
#include "tests/support/tmux.h"
#include "tests/support/vcd_reader.h"

namespace {

using e2e::Lines;
using e2e::Omrix;
using e2e::RunCommand;

const std::string kOmrix = OMRIX_BIN;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples/";

// omrix chart in a given locale and width, as a terminal of that kind would have it set.
e2e::CommandResult Chart(const std::string& dir, const std::string& locale, int columns, std::vector<std::string> args) {
  std::vector<std::string> command{"env", "LC_ALL=" + locale, "COLUMNS=" + std::to_string(columns), kOmrix, "chart"};
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command, dir);
}

// A list whose marker and output take turns, pass by pass, and count its rises.
constexpr const char* kBlink = "UNM0.0\n=M0.0\nUM0.0\nZVZ1\nUM0.0\n=A0.0\nLKZ7\nBE\n";

TEST(ChartE2e, ATraceOfARunIsDrawnOverItsPasses) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  const auto run = RunCommand(Omrix({"run", "blink.awl", "--passes", "12", "--vcd", "blink.vcd"}), dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  // Without a terminal, in a locale that is not UTF-8: ASCII and no colour. By default the outputs and
  // markers, but the markers every trace carries.
  auto r = Chart(dir.path(), "C", 60, {"blink.vcd"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, Lines({
                       "blink  run of blink at speed 100",
                       "A0.0 -_-_-_-_-_-_",
                       "M0.0 -_-_-_-_-_-_",
                       "     +--------+--",
                       "pass 1        10",
                       "s    0.0007   0.007",
                   }));
  // Named, in their order, in UTF-8: a counter, the accumulator, the line about to execute, the pass
  // marker. A pass shows what the trace holds at the time it ends: after the step that ended it, which
  // ran line 1 of the next pass, and for the last pass, where the run stopped, before it.
  r = Chart(dir.path(), "C.UTF-8", 60, {"blink.vcd", "A0.0", "Z1", "AKKU", "line", "M127.7"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({
                       "blink  run of blink at speed 100",
                       "A0.0   █▁█▁█▁█▁█▁█▁",
                       "Z1     1 │2│3│4│5│6",
                       "AKKU   7",
                       "line   2          │",
                       "M127.7 █▁█▁█▁█▁█▁█▁",
                       "       ┬────────┬──",
                       "pass   1        10",
                       "s      0.0007   0.007",
                   }));
  // The last pass is the run's end, which the run printed.
  EXPECT_EQ(run.out, Lines({"Z1=6", "passes=12 steps=84"}));
}

// The traffic example's first 60 passes at speed 1, traced into `dir` as traffic.vcd.
void TraceTraffic(const e2e::TempDir& dir) {
  const auto r = RunCommand(
      Omrix({"run", kExamples + "traffic.awl", "--passes", "60", "--speed", "1", "--vcd", "traffic.vcd"}), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
}

// The traffic example, from its run to its picture: the lights in turn for as many passes as the
// example's scenario pins, and the SVG of the same run, whose bands are high over exactly the passes
// where the trace has each light on.
TEST(ChartE2e, TheTrafficLightFromItsRunToItsPicture) {
  e2e::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(TraceTraffic(dir));
  auto r = Chart(dir.path(), "C", 80, {"traffic.vcd", "A0.0", "A0.1", "A0.2", "AB0"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Red in passes 1 to 13, green 14 to 33, yellow 34 to 38, red 39 to 52, then green.
  EXPECT_EQ(r.out, Lines({
                       "traffic  run of traffic at speed 1",
                       "A0.0 -------------_________________________--------------________",
                       "A0.1 _________________________________-----______________________",
                       "A0.2 _____________--------------------___________________--------",
                       "AB0  1            |4                  |2   |1            |4",
                       "     +--------+---------+---------+---------+---------+---------+",
                       "pass 1        10        20        30        40        50        60",
                       "s    0.45     4.5       9         13.5      18        22.5      27",
                   }));

  r = RunCommand(Omrix({"chart", "traffic.vcd", "A0.0", "A0.1", "A0.2", "AB0", "--svg", "traffic.svg"}), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "") << "the SVG is drawn instead of the text";
  EXPECT_EQ(e2e::SvgProblem(dir.File("traffic.svg")), "");
  const e2e::SvgGeometry g = e2e::ReadSvgGeometry(dir.Read("traffic.svg"));
  // Read back independently of the chart: each light at the time of each change of the pass marker.
  const e2e::Trace trace = e2e::ReadTrace(dir.Read("traffic.vcd"));
  const std::vector<long> pass_ends = trace.TimesOf("M127_7");
  ASSERT_EQ(pass_ends.size(), 61u) << "the start and 60 passes";
  ASSERT_EQ(g.rows.size(), 4u);
  const char* lights[] = {"A0_0", "A0_1", "A0_2"};
  for (size_t light = 0; light < 3; ++light) {
    std::string levels;
    for (size_t pass = 1; pass <= 60; ++pass) levels += trace.At(lights[light], pass_ends[pass]);
    EXPECT_EQ(g.Levels(light), levels) << lights[light];
  }
  EXPECT_NE(dir.Read("traffic.svg").find("<title>traffic: run of traffic at speed 1</title>"), std::string::npos);
}

// The trace as another tool writes it, converted to FST and back by the standard converters: the same
// chart as of the trace omrix wrote.
TEST(ChartE2e, ATraceRewrittenByTheStandardConvertersDrawsTheSame) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  auto r = RunCommand(Omrix({"run", "blink.awl", "--passes", "40", "--speed", "61", "--vcd", "blink.vcd"}), dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(RunCommand({"vcd2fst", "blink.vcd", "blink.fst"}, dir.path()).status, 0);
  r = RunCommand({"fst2vcd", "blink.fst"}, dir.path());
  ASSERT_EQ(r.status, 0);
  dir.Write("back.vcd", r.out);
  const auto own = Chart(dir.path(), "C.UTF-8", 70, {"blink.vcd", "A0.0", "M0.0", "Z1", "AKKU", "line"});
  const auto back = Chart(dir.path(), "C.UTF-8", 70, {"back.vcd", "A0.0", "M0.0", "Z1", "AKKU", "line"});
  ASSERT_EQ(own.status, 0) << own.err;
  ASSERT_EQ(back.status, 0) << back.err;
  // All but the title, which comes from the comment the converters drop.
  EXPECT_EQ(back.out.substr(back.out.find('\n')), own.out.substr(own.out.find('\n')));
  EXPECT_NE(own.out.find("\npass "), std::string::npos) << own.out;
}

TEST(ChartE2e, AWindowOfPassesOrOfTime) {
  e2e::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(TraceTraffic(dir));
  auto r = Chart(dir.path(), "C", 80, {"traffic.vcd", "A0.1", "--from", "30", "--to=40"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({
                       "traffic  run of traffic at speed 1",
                       "A0.1 ____-----__",
                       "     +---------+",
                       "pass 30        40",
                       "s    13.5      18",
                   }));
  // Another tool's trace at 10 ns: the window in nanoseconds, as its axis counts.
  dir.Write("dut.vcd",
            "$timescale 10 ns $end\n$scope module dut $end\n$var reg 1 ! q $end\n$upscope $end\n$enddefinitions $end\n"
            "#0\n0!\n#3\n1!\n#6\n0!\n#9\n1!\n#20\n");
  r = Chart(dir.path(), "C", 80, {"dut.vcd", "--from", "20", "--to", "100"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({
                       "dut.vcd  timescale 10 ns",
                       "q  _---___--",
                       "   +--+----+",
                       "ns 20 50   100",
                   }));
}

TEST(ChartE2e, MistakesAndTheirStatuses) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  ASSERT_EQ(RunCommand(Omrix({"run", "blink.awl", "--vcd", "blink.vcd"}), dir.path()).status, 0);
  dir.Write("bad.vcd", "$timescale 1 ns $end\n$var wire 1 ! a $end\n$enddefinitions $end\n#0\n1!\n#x\n");
  mkdir(dir.File("folder.vcd").c_str(), 0755);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{}, 2, "omrix chart: no trace to draw"},
      {{"blink.vcd", "--colour"}, 2, "omrix chart: unknown option --colour"},
      {{"blink.vcd", "--from", "9", "--to", "5"}, 2, "omrix chart: --from 9 lies after --to 5"},
      {{"blink.vcd", "--from", "-1"}, 2, "omrix chart: --from: -1 is too small (at least 0)"},
      {{"blink.vcd", "--svg="}, 2, "omrix chart: --svg needs a file name"},
      {{"missing.vcd"}, 2, "missing.vcd: not found"},
      {{"folder.vcd"}, 2, "folder.vcd: is a directory"},
      {{"blink.awl"}, 2, "blink.awl:1: 'UNM0.0' stands where a $ command of the header belongs"},
      {{"bad.vcd"}, 2, "bad.vcd:6: '#x' is not a time"},
      {{"blink.vcd", "A5.0"}, 2, "blink.vcd: has no signal A5.0"},
      {{"blink.vcd", "AB3"}, 2, "blink.vcd: has no signal AB3"},
      {{"blink.vcd", "--svg", "blink.awl/t.svg"}, 4, "omrix chart: blink.awl/t.svg: cannot be written (Not a directory)"},
      // The directory made for a chart that is never drawn goes again.
      {{"bad.vcd", "--svg", "new/t.svg"}, 2, "bad.vcd:6: '#x' is not a time"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"chart"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    // A usage error is one line of reason and one of a hint; a mistake in a trace its one line.
    const bool usage = std::string(c.err).rfind("omrix chart: ", 0) == 0 && c.status == 2;
    EXPECT_EQ(r.err, std::string(c.err) + "\n" + (usage ? "Try 'omrix chart --help'.\n" : ""));
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bad.vcd", "blink.awl", "blink.vcd", "folder.vcd"}));
}

// An SVG replaces the file of its name whole, and leaves nothing else behind.
TEST(ChartE2e, AnSvgReplacesTheFileOfItsName) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  ASSERT_EQ(RunCommand(Omrix({"run", "blink.awl", "--passes", "4", "--vcd", "blink.vcd"}), dir.path()).status, 0);
  dir.Write("blink.svg", "old");
  const auto r = RunCommand(Omrix({"chart", "blink.vcd", "--svg", "blink.svg"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::SvgProblem(dir.File("blink.svg")), "");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"blink.awl", "blink.svg", "blink.vcd"}));
}

TEST(ChartE2e, Help) {
  auto r = RunCommand(Omrix({"chart", "--help"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: omrix chart TRACE.vcd [SIGNAL...] [--svg FILE] [--from T] [--to T]\n", 0), 0u) << r.out;
  r = RunCommand(Omrix({"--help"}));
  EXPECT_NE(r.out.find("\n       omrix chart TRACE.vcd"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  chart  draws a trace"), std::string::npos) << r.out;
}

}  // namespace
