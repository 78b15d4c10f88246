// Pictures of a run as a person or a CI job gets them: the chart omrix run draws after its values, the
// same chart as SVG, the chart omrix chart draws of the run's trace, and the charts of failed tests under
// their messages, in their SVGs and in the JUnit report; on a terminal a failure is drawn unasked.
#include <gtest/gtest.h>

#include <algorithm>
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
const std::string kTraffic = std::string(SOURCE_DIR) + "/examples/traffic.awl";

// omrix in a given locale and width, as a terminal of that kind would have it set.
e2e::CommandResult OmrixIn(const std::string& dir, const std::string& locale, int columns,
                           const std::vector<std::string>& args) {
  std::vector<std::string> command{"env", "LC_ALL=" + locale, "COLUMNS=" + std::to_string(columns), kOmrix};
  command.insert(command.end(), args.begin(), args.end());
  return RunCommand(command, dir);
}

// A marker and an output that take turns, pass by pass, and a counter of the marker's rises.
constexpr const char* kBlink = "UNM0.0\n=M0.0\nUM0.0\nZVZ1\nUM0.0\n=A0.0\nLKZ7\nBE\n";

// The levels of a bit of an omrix trace at the end of each of its first `passes` passes: its values at
// the times the pass marker changes, read by the tests' own reader.
std::string PassLevels(const e2e::Trace& trace, const std::string& name, size_t passes) {
  const std::vector<long> pass_ends = trace.TimesOf("M127_7");
  std::string levels;
  for (size_t pass = 1; pass <= passes && pass < pass_ends.size(); ++pass) levels += trace.At(name, pass_ends[pass]);
  return levels;
}

// Every line from the first that begins with `first`.
std::string From(const std::string& text, const std::string& first) {
  const size_t at = text.rfind(first, 0) == 0 ? 0 : text.find("\n" + first);
  return at == std::string::npos ? "" : text.substr(at == 0 ? 0 : at + 1);
}

TEST(RunChartE2e, TheChartComesAfterTheValues) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  const struct {
    const char* what;
    const char* locale;
    std::vector<std::string> args;  // after "run"
    std::vector<std::string> out;   // the values and the chart (on standard error with --print)
  } cases[] = {
      {"without operands: every output and marker the list writes; no terminal and no UTF-8: ASCII, no colour",
       "C",
       {"blink.awl", "--passes", "4", "--chart"},
       {"Z1=2", "passes=4 steps=28", "blink  run of blink at speed 100", "A0.0 -_-_", "M0.0 -_-_", "     +---",
        "pass 1", "s    0.0007"}},
      {"named, in their order, before the list, which is a file and so none of them; a pass at the start of the "
       "step that ended it, the moment a message names",
       "C.UTF-8",
       {"--chart", "Z1,AKKU,A0.0", "blink.awl", "--passes", "12", "--speed", "51"},
       {"Z1=6", "passes=12 steps=84", "blink  run of blink at speed 51", "Z1   1 │2│3│4│5│6", "AKKU 7",
        "A0.0 █▁█▁█▁█▁█▁█▁", "     ┬────────┬──", "pass 1        10", "s    0.035    0.35"}},
      {"by steps: the marker rises at step 2, the output at 6; the step begun at the run's end is not drawn",
       "C",
       {"blink.awl", "--passes", "3", "--chart=A0.0,M0.0,Z1", "--chart-steps"},
       {"A0.0=1", "M0.0=1", "M127.5=1", "M127.7=1", "Z1=2", "passes=3 steps=21", "blink  run of blink at speed 100",
        "A0.0 _____-------_______--", "M0.0 _-------_______------", "Z1   0  |1            |2",
        "     +--------+---------+-", "step 1        10        20", "s    0.0001   0.001     0.002"}},
      {"with the printer bytes on standard output, the values and the chart on standard error",
       "C",
       {"blink.awl", "--passes", "2", "--chart", "A0.0", "--print"},
       {"M127.5=1", "Z1=1", "passes=2 steps=14", "blink  run of blink at speed 100", "A0.0 -_", "     +-",
        "pass 1", "s    0.0007"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = OmrixIn(dir.path(), c.locale, 60, args);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    const bool print = c.args.back() == "--print";
    EXPECT_EQ(print ? r.err : r.out, Lines(c.out)) << c.what;
    EXPECT_EQ(print ? r.out : r.err, "") << c.what;
  }
}

// A run longer than the width is compressed, with the scale said, and no line is wider than the width.
TEST(RunChartE2e, ALongRunIsCompressed) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  const auto r = OmrixIn(dir.path(), "C", 40, {"run", "blink.awl", "--passes", "1000", "--chart", "A0.0,Z1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(From(r.out, "A0.0"), Lines({
                                     "A0.0 -----------------------------------",
                                     "Z1   ###################################",
                                     "     ----------+---------+---------+----",
                                     "pass           290       580       870",
                                     "s              0.203     0.406     0.609",
                                     "1 column = 29 passes: a bit shows high",
                                     "if it was high in any of them; a number",
                                     "that changed inside a column shows #",
                                 }));
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 40u) << r.out.substr(at, end - at);
}

TEST(RunChartE2e, MistakesAndTheirStatuses) {
  e2e::TempDir dir;
  dir.Write("blink.awl", kBlink);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"--chart=Q1"}, 2,
       "omrix run: --chart: 'Q1' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z "
       "with a number)\nTry 'omrix run --help'."},
      {{"--chart", "A0.0,,T1"}, 2, "omrix run: --chart: an operand is missing\nTry 'omrix run --help'."},
      {{"--chart-steps"}, 2,
       "omrix run: --chart-steps draws the chart of --chart or --svg: give one of them\nTry 'omrix run --help'."},
      {{"--svg="}, 2, "omrix run: --svg needs a file name\nTry 'omrix run --help'."},
      {{"--svg", "blink.awl/blink.svg"}, 4, "omrix run: blink.awl/blink.svg: cannot be written (Not a directory)"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"run", "blink.awl"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, std::string(c.err) + "\n");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"blink.awl"});
}

// The round trip that tests both: omrix chart of the trace of a run draws what --chart drew for that run,
// as text and as SVG, for the rows the test names (by default --chart draws what the list writes, omrix
// chart what the trace holds, which is what the list names). The traffic example at speed 1, stopped
// inside a pass: the passes that ended, and the last as far as the run went.
TEST(RunChartE2e, TheChartOfTheTraceIsTheChartOfTheRun) {
  e2e::TempDir dir;
  const std::vector<std::string> rows = {"A0.0", "A0.1", "A0.2", "AB0", "T1", "T3", "AKKU", "M0.1"};
  std::string joined;
  for (const std::string& row : rows) joined += (joined.empty() ? "" : ",") + row;
  const auto run = OmrixIn(dir.path(), "C.UTF-8", 100,
                           {"run", kTraffic, "--steps", "2750", "--speed", "1", "--chart", joined, "--vcd", "t.vcd",
                            "--svg", "run.svg"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> args{"chart", "t.vcd"};
  args.insert(args.end(), rows.begin(), rows.end());
  const auto trace = OmrixIn(dir.path(), "C.UTF-8", 100, args);
  ASSERT_EQ(trace.status, 0) << trace.err;
  EXPECT_EQ(From(run.out, "traffic"), trace.out);
  EXPECT_NE(trace.out.find("\npass 1 "), std::string::npos) << trace.out;
  args.insert(args.end(), {"--svg", "trace.svg"});
  ASSERT_EQ(OmrixIn(dir.path(), "C.UTF-8", 100, args).status, 0);
  EXPECT_EQ(dir.Read("run.svg"), dir.Read("trace.svg"));
  EXPECT_EQ(e2e::SvgProblem(dir.File("run.svg")), "");
  const e2e::SvgGeometry g = e2e::ReadSvgGeometry(dir.Read("run.svg"));
  const e2e::Trace read = e2e::ReadTrace(dir.Read("t.vcd"));
  ASSERT_EQ(g.rows.size(), rows.size());
  EXPECT_EQ(g.edges.size(), 63u) << "a column for each of the 61 passes that ended, and one of pass 62 under way";
  // Pass 62 as the run left it, after step 2750, at 100 ticks a step.
  for (size_t light = 0; light < 3; ++light) {
    const std::string name = "A0_" + std::to_string(light);
    EXPECT_EQ(g.Levels(light), PassLevels(read, name, 61) + read.At(name, 275000)) << light;
  }

  // Stopped at a pass end, its last pass shows as it stands there, in the step that ended it, labelled as
  // every pass is with the moment a message names its end, a step before the trace stamps it: the same
  // chart, its axis too.
  const auto at_end = OmrixIn(dir.path(), "C", 100,
                              {"run", kTraffic, "--passes", "61", "--speed", "1", "--chart", joined, "--vcd", "e.vcd"});
  ASSERT_EQ(at_end.status, 0) << at_end.err;
  args = {"chart", "e.vcd"};
  args.insert(args.end(), rows.begin(), rows.end());
  const auto trace_at_end = OmrixIn(dir.path(), "C", 100, args);
  const std::string drawn = From(at_end.out, "traffic");
  EXPECT_EQ(drawn, trace_at_end.out);
  EXPECT_NE(drawn.find("\ns    0.45 "), std::string::npos) << drawn;
}

// A run that ends inside a pass, after steps of that pass's own, draws that pass as far as it ran, with its
// moment, the end of its last step, as the last label: the moment --until prints. The trace of the run
// draws the same, as text and as SVG, and so does a longer run's trace cut short at the same step, as
// another tool may leave one.
TEST(RunChartE2e, ARunThatEndsInsideAPassShowsThatPass) {
  e2e::TempDir dir;
  const struct {
    const char* what;
    std::vector<std::string> args;  // after the list
    int status;
    std::vector<std::string> chart;
  } cases[] = {
      {"--until, in pass 14",
       {"--until", "A0.2=1"},
       0,
       {"traffic  run of traffic at speed 100", "A0.2 ▁▁▁▁▁▁▁▁▁▁▁▁▁█", "T2   0            │", "     ┬────────────┬",
        "pass 1            14", "s    0.0045       0.063"}},
      {"--steps, in pass 16",
       {"--steps", "700"},
       0,
       {"traffic  run of traffic at speed 100", "A0.2 ▁▁▁▁▁▁▁▁▁▁▁▁▁███", "T2   0            │││",
        "     ┬────────┬─────┬", "pass 1        10    16", "s    0.0045   0.045 0.07"}},
      {"the step limit, in pass 15",
       {"--passes", "20", "--max-steps", "632"},
       1,
       {"traffic  run of traffic at speed 100", "A0.2 ▁▁▁▁▁▁▁▁▁▁▁▁▁██", "T2   0            │",
        "     ┬─────────────┬", "pass 1             15", "s    0.0045        0.0632"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"run", kTraffic, "--chart", "A0.2,T2", "--vcd", "t.vcd", "--svg", "run.svg"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = OmrixIn(dir.path(), "C.UTF-8", 60, args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(From(run.out, "traffic"), Lines(c.chart));
    const auto trace = OmrixIn(dir.path(), "C.UTF-8", 60, {"chart", "t.vcd", "A0.2", "T2"});
    EXPECT_EQ(trace.out, Lines(c.chart)) << trace.err;
    ASSERT_EQ(OmrixIn(dir.path(), "C.UTF-8", 60, {"chart", "t.vcd", "A0.2", "T2", "--svg", "trace.svg"}).status, 0);
    EXPECT_EQ(dir.Read("run.svg"), dir.Read("trace.svg"));
  }

  // The trace of 2750 steps cut after step 700 is the trace of the run of 700 steps.
  ASSERT_EQ(RunCommand(Omrix({"run", kTraffic, "--steps", "2750", "--vcd", "long.vcd"}), dir.path()).status, 0);
  const std::string long_trace = dir.Read("long.vcd");
  const size_t cut = long_trace.find("\n#701\n");
  ASSERT_NE(cut, std::string::npos);
  dir.Write("cut.vcd", long_trace.substr(0, cut + 1));
  const auto cut_short = OmrixIn(dir.path(), "C.UTF-8", 60, {"chart", "cut.vcd", "A0.2", "T2"});
  EXPECT_EQ(cut_short.out, Lines(cases[1].chart)) << cut_short.err;
}

// The SVG of a run, through xmllint and rsvg-convert, with its bands read back from the document: each
// light is high over exactly the passes where the run's trace, read by the tests' own reader, has it on
// at the pass's end.
TEST(RunChartE2e, TheSvgOfARun) {
  e2e::TempDir dir;
  // Of steps, compressed to fit: a column of 12 steps from a multiple of 12 on is high where the bit was
  // high after any of its steps (step k at time k at speed 100).
  auto r = RunCommand(
      Omrix({"run", kTraffic, "--steps", "2720", "--chart-steps", "--svg", "steps.svg", "--vcd", "steps.vcd"}),
      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e2e::SvgProblem(dir.File("steps.svg")), "");
  EXPECT_NE(dir.Read("steps.svg").find("1 column = 12 steps"), std::string::npos);
  const e2e::Trace by_steps = e2e::ReadTrace(dir.Read("steps.vcd"));
  std::string any_high;
  for (long first = 0; first <= 2720; first += 12) {
    bool high = false;
    for (long step = std::max(first, 1L); step < first + 12 && step <= 2720; ++step)
      high = high || by_steps.At("A0_0", step) == "1";
    any_high += high ? '1' : '0';
  }
  EXPECT_EQ(e2e::ReadSvgGeometry(dir.Read("steps.svg")).Levels(0), any_high);

  r = RunCommand(Omrix({"run", kTraffic, "--passes", "60", "--speed", "1", "--svg", "traffic.svg", "--vcd", "t.vcd"}),
                 dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("pass"), r.out.find("passes=")) << "an SVG alone prints no chart";
  EXPECT_EQ(e2e::SvgProblem(dir.File("traffic.svg")), "");
  const std::string svg = dir.Read("traffic.svg");
  EXPECT_NE(svg.find("<title>traffic: run of traffic at speed 1</title>"), std::string::npos);
  const e2e::SvgGeometry g = e2e::ReadSvgGeometry(svg);
  EXPECT_EQ(g.edges.size(), 61u) << "a column each pass";

  // The rows by default: the outputs and markers the list writes, outputs first.
  const e2e::Trace trace = e2e::ReadTrace(dir.Read("t.vcd"));
  ASSERT_GE(g.rows.size(), 3u);
  for (size_t light = 0; light < 3; ++light) {
    const std::string levels = PassLevels(trace, "A0_" + std::to_string(light), 60);
    EXPECT_EQ(levels.size(), 60u);
    EXPECT_EQ(g.Levels(light), levels) << light;
  }
}

// The latch, with a test that passes and failures of each kind: an expect, a hold that fails inside a
// pass, an until with two operands, and a hold that fails after 100 passes, of which the chart shows the
// last 60. Drawn are the operands that failed, and above them the inputs the test set and what the failed
// ones depend on in the list (the latch's A0.0 on E0.0 and E0.1); the moment of the failure is the last
// label on the axis, the time its message gives.
constexpr const char* kLatch = "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n";
constexpr const char* kFailures =
    "list latch.awl\n"
    "test \"passes\"\n"
    "  set E0.0=1\n"
    "  pass\n"
    "  expect A0.0=1\n"
    "test \"the latch lets go\"\n"
    "  set E0.0=1\n"
    "  pass 3\n"
    "  set E0.0=0 E0.1=1\n"
    "  pass 2\n"
    "  set E0.1=0\n"
    "  pass 2\n"
    "  expect A0.0=1 E0.1=0\n"
    "test \"set and reset in one pass\"\n"
    "  set E0.0=1 E0.1=1\n"
    "  hold A0.0=0 for 5 passes each step\n"
    "test \"never set\"\n"
    "  until A0.0=1 E0.0=1 within 4 passes\n"
    "test \"only the last 60 passes\"\n"
    "  set E0.0=1\n"
    "  hold A0.0=1 for 99 passes\n"
    "  set E0.1=1\n"
    "  hold A0.0=1 for 2 passes\n";

TEST(RunChartE2e, AFailedTestIsDrawnUnderItsMessages) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", kFailures);
  auto r = OmrixIn(dir.path(), "C", 80, {"test", "latch.test", "--chart", "--svg-dir", "charts"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            Lines({
                "PASS passes",
                "FAIL the latch lets go",
                "latch.test:13: expect A0.0=1 E0.1=0 failed at 0.0028 s, the end of pass 7 (step 28): A0.0 is 0, last written "
                "by line 4 \"RA0.0\"",
                "  E0.0 ---____",
                "  E0.1 ___--__",
                "  A0.0 ---____",
                "       ------+",
                "  pass       7",
                "  s          0.0028",
                "FAIL set and reset in one pass",
                "latch.test:16: hold A0.0=0 failed at 0.0002 s, after step 2 (in pass 1): A0.0 is 1, last written by line 2 "
                "\"SA0.0\"",
                "  E0.0 -",
                "  E0.1 -",
                "  A0.0 -",
                "       +",
                "  pass 1",
                "  s    0.0002",
                "FAIL never set",
                "latch.test:18: until A0.0=1 E0.0=1 failed at 0.0016 s, the end of pass 4 (step 16): not within 4 passes: A0.0 "
                "is 0, not written since the test began; E0.0 is 0, not written since the test began",
                "  E0.1 ____",
                "  A0.0 ____",
                "  E0.0 ____",
                "       ---+",
                "  pass    4",
                "  s       0.0016",
                "FAIL only the last 60 passes",
                "latch.test:23: hold A0.0=1 failed at 0.0400 s, the end of pass 100 (step 400): A0.0 is 0, last written by "
                "line 4 \"RA0.0\"",
                "  E0.0 ------------------------------------------------------------",
                "  E0.1 ___________________________________________________________-",
                "  A0.0 -----------------------------------------------------------_",
                "       +--------+---------+---------+---------+---------+---------+",
                "  pass 41       50        60        70        80        90        100",
                "  s    0.0164   0.02      0.024     0.028     0.032     0.036     0.04",
                "1 passed, 4 failed",
            }));

  // One SVG for each failed test, named as its trace would be, through both consumers, with the level
  // of the chart above in its band, the test's name and its failure in its title.
  EXPECT_EQ(dir.Entries("charts"),
            (std::vector<std::string>{"latch.2.svg", "latch.3.svg", "latch.4.svg", "latch.5.svg"}));
  const struct {
    const char* file;
    size_t row;          // of A0.0, below the inputs set and what it depends on
    const char* levels;  // of that row
  } svgs[] = {{"charts/latch.2.svg", 2, "1110000"},
              {"charts/latch.3.svg", 2, "1"},
              {"charts/latch.4.svg", 1, "0000"},
              {"charts/latch.5.svg", 2, "111111111111111111111111111111111111111111111111111111111110"}};
  for (const auto& s : svgs) {
    EXPECT_EQ(e2e::SvgProblem(dir.File(s.file)), "") << s.file;
    EXPECT_EQ(e2e::ReadSvgGeometry(dir.Read(s.file)).Levels(s.row), s.levels) << s.file;
  }
  EXPECT_NE(dir.Read("charts/latch.2.svg").find("<title>the latch lets go: latch.test:13: expect A0.0=1 E0.1=0"),
            std::string::npos);

  // Without a terminal and without --chart, only the messages.
  r = RunCommand(Omrix({"test", "latch.test"}), dir.path());
  EXPECT_EQ(r.out.find("  pass 1"), std::string::npos) << r.out;
}

// On a terminal a failure is drawn unasked, in block characters in a UTF-8 locale, and in colour.
TEST(RunChartE2e, OnATerminalAFailureIsDrawnUnasked) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", "list latch.awl\ntest \"t\"\n  set E0.0=1\n  pass 2\n  expect A0.0=0\n");
  e2e::Tmux tmux(e2e::ShellQuote(kOmrix) + " test latch.test", dir.path(), 80, 25);
  ASSERT_TRUE(tmux.WaitForInHistory("0 passed, 1 failed")) << tmux.ScreenAndHistory();
  const std::string screen = tmux.ScreenAndHistory();
  EXPECT_NE(screen.find("\n  E0.0 ██\n  E0.1 ▁▁\n  A0.0 ██\n       ─┬\n  pass  2\n  s     0.0008\n"), std::string::npos)
      << screen;
  EXPECT_NE(tmux.ScreenWithColours().find("\x1b[32m"), std::string::npos) << "the high level in green";
}

}  // namespace
