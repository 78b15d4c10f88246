// The panel as a debugger in a real terminal, as a student uses it: a breakpoint, a run that stops there,
// a pass back and forward again to the very same screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kTraffic = std::string(SOURCE_DIR) + "/examples/traffic.awl";

// omrix with the list loaded at start, in the run menu.
void ToTheRunMenu(e2e::Tmux& tmux) {
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  tmux.Type(" 2");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();
}

TEST(DebuggerE2e, ABreakpointARunThatStopsThereAndAPassBackAndForward) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kOmrix + " " + e2e::ShellQuote(kTraffic), dir.path(), 80, 25, {"OMRIX_PRN=" + dir.File("prn")});
  ToTheRunMenu(tmux);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  // A breakpoint on line 10 from the prompt, marked beside the line.
  tmux.Type("L");
  ASSERT_TRUE(tmux.WaitForRow(25, " Breakpoint on line:")) << tmux.Screen();
  tmux.Type("10");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(25, " Breakpoint on line 10...")) << tmux.Screen();
  EXPECT_NE(tmux.Row(15).find("|■  10|U  M   0.0|"), std::string::npos) << tmux.Row(15);
  EXPECT_EQ(tmux.Cells(43, 6, 17), "Pass            1");
  EXPECT_EQ(tmux.Cells(43, 7, 17), "Step            0");

  // The run stops before line 10, twice: in the first pass, then in the second.
  tmux.Type("S");
  ASSERT_TRUE(tmux.WaitForRow(25, " Breakpoint before line 10...")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[  9]S  M   0.0 ");
  EXPECT_EQ(tmux.Cells(43, 7, 17), "Step            9");
  tmux.Type("S");
  ASSERT_TRUE(tmux.WaitForCells(43, 6, "Pass            2")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitForCells(43, 7, "Step           54")) << tmux.Screen();
  const std::string stopped = tmux.Screen();

  // A pass back: the same step of the first pass, 45 steps back.
  tmux.Keys({"Up"});
  ASSERT_TRUE(tmux.WaitForCells(43, 19, "Back           45")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(43, 6, 17), "Pass            1");
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[  9]S  M   0.0 ");
  // And forward again: the panel as it was when the run stopped.
  tmux.Keys({"Down"});
  ASSERT_TRUE(tmux.WaitForCells(43, 19, std::string(17, ' '))) << tmux.Screen();
  ASSERT_TRUE(e2e::PollUntil([&] { return tmux.Screen() == stopped; })) << tmux.Screen() << "\n" << stopped;

  // A step over the breakpoint, a step back, and out.
  tmux.Type("E");
  ASSERT_TRUE(tmux.WaitForCells(43, 10, "[ 10]U  M   0.0 ")) << tmux.Screen();
  tmux.Keys({"Left"});
  ASSERT_TRUE(tmux.WaitForCells(43, 10, "[  9]S  M   0.0 ")) << tmux.Screen();
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux));
  EXPECT_EQ(tmux.WaitExit(), 0);
}

// The traffic light's green light (A0.2) as a watch: the run stops at the step that lights it, a pass
// back it is still dark, and forward again it is lit.
TEST(DebuggerE2e, AWatchOnTheGreenLight) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kOmrix + " " + e2e::ShellQuote(kTraffic), dir.path(), 80, 25, {"OMRIX_PRN=" + dir.File("prn")});
  ToTheRunMenu(tmux);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  tmux.Type("W");
  ASSERT_TRUE(tmux.WaitForRow(25, " Watch:")) << tmux.Screen();
  tmux.Type("A0.2=1");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(25, " Watch 1: A0.2=1...")) << tmux.Screen();
  // A mistake is said at once, as expect says it.
  tmux.Type("W");
  ASSERT_TRUE(tmux.WaitForRow(25, " Watch:")) << tmux.Screen();
  tmux.Type("A0.2=2");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(25, " expect A0.2: the value 2 is too big (at most 1)...")) << tmux.Screen();

  tmux.Type("S");
  ASSERT_TRUE(tmux.WaitForRow(25, " Watch 1 holds: A0.2=1...")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(51, 3, 1), "*") << "green";
  EXPECT_EQ(tmux.Cells(49, 3, 1), " ") << "red is off";
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[ 45]=  A   0.2 ");
  const std::string lit = tmux.Screen();
  tmux.Keys({"Up"});
  ASSERT_TRUE(tmux.WaitForCells(43, 19, "Back           45")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(51, 3, 1), " ") << "a pass before, green was dark";
  EXPECT_EQ(tmux.Cells(49, 3, 1), "*") << "and red on";
  tmux.Keys({"Down"});
  ASSERT_TRUE(e2e::PollUntil([&] { return tmux.Screen() == lit; })) << tmux.Screen() << "\n" << lit;
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux));
  EXPECT_EQ(tmux.WaitExit(), 0);
}

TEST(DebuggerE2e, WithoutAHistoryNothingIsKeptToGoBackTo) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kOmrix + " --history 0 " + e2e::ShellQuote(kTraffic), dir.path());
  ToTheRunMenu(tmux);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  tmux.Type("EE");
  ASSERT_TRUE(tmux.WaitForCells(43, 10, "[  2]UN M   0.1 ")) << tmux.Screen();
  tmux.Keys({"Left"});
  ASSERT_TRUE(tmux.WaitForRow(25, " No history is kept...")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[  2]UN M   0.1 ");
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux));
  EXPECT_EQ(tmux.WaitExit(), 0);
}

}  // namespace
