// One whole session of a person at the simulator in a real terminal: load an example, simulate, flip
// inputs, step, run, stop, edit, scroll, change the speed, quit, a second simulation, exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kExample = std::string(SOURCE_DIR) + "/examples/printer.awl";

// "B" and "A" in the run menu: the list window one line down and back to the top, each waited for. Once
// the second has shown, the frame with the first and everything before it has been drawn in full.
bool ScrollDownAndBack(e2e::Tmux& tmux) {
  tmux.Type("B");
  if (!tmux.WaitForCells(23, 6, "   2")) return false;
  tmux.Type("A");
  return tmux.WaitForCells(23, 6, "   1");
}

TEST(SimulationE2e, AWholeSession) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kOmrix, dir.path(), 80, 25, {"OMRIX_PRN=" + dir.File("printer")});
  // Load: "2" without a list asks for the file first, then starts the simulation.
  std::string seen;
  ASSERT_TRUE(e2e::ChooseAndName(tmux, "2", kExample, &seen)) << seen;
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  tmux.Type(" ");
  ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), "E00000000111111112222222233333333     Omrix    A00000000111111112222222233333333");
  EXPECT_EQ(tmux.Cells(21, 6, 22), "|    1|ON E   0.0| | |");
  EXPECT_EQ(tmux.Cells(21, 19, 22), "|   14|=  A   0.5| | |");
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[   ]           ");
  EXPECT_EQ(tmux.Cursor(), std::make_pair(43, 18));

  // Waiting in the run menu costs no CPU.
  const pid_t pid = tmux.FindProcess("omrix");
  ASSERT_GT(pid, 0);
  EXPECT_LE(e2e::CpuTicksDuring(pid, 1000), 2);

  // Inputs: "1" flips E0.0, F1 flips E1.2, each with its LED.
  tmux.Type("1");
  ASSERT_TRUE(tmux.WaitForCells(2, 3, "*")) << tmux.Screen();
  tmux.Keys({"F1"});
  ASSERT_TRUE(tmux.WaitForCells(12, 3, "*")) << tmux.Screen();
  tmux.Keys({"F1"});
  ASSERT_TRUE(tmux.WaitForCells(12, 3, " ")) << tmux.Screen();

  // Single steps: the current-instruction field and the indicators of the lines.
  tmux.Type("EEE");
  ASSERT_TRUE(tmux.WaitForCells(43, 10, "[  3]U  E   0.0 ")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(39, 6, 3), "*|*");
  EXPECT_EQ(tmux.Cells(39, 8, 3), "*|*");

  // A run: output A0.0 follows E0.0 and goes to the printer; "Q" during the run is dropped; "s" stops.
  tmux.Type("S");
  ASSERT_TRUE(tmux.WaitForCells(49, 3, "*")) << tmux.Screen();
  tmux.Type("Q");
  tmux.Type("s");
  // The list window moves only in the run menu, so once it has moved the run has stopped and every key
  // before has been dealt with: the "Q" was dropped, for taken it would have ended the simulation.
  ASSERT_TRUE(ScrollDownAndBack(tmux)) << tmux.Screen();
  EXPECT_TRUE(tmux.Running());
  EXPECT_EQ(tmux.Cells(43, 18, 16), "   Q=Quit  Prg. ");
  EXPECT_EQ(dir.Read("printer"), "\x01");
  // A single step now moves the current instruction on by exactly one line. The block end on line 19 is
  // worked off by the step that runs line 1, so the field goes from 18 to 1 and never shows 19.
  const int stopped_at = e2e::CurrentInstruction(tmux);
  ASSERT_TRUE(stopped_at >= 1 && stopped_at <= 18) << tmux.Screen();
  tmux.Type("E");
  ASSERT_TRUE(ScrollDownAndBack(tmux)) << tmux.Screen();
  EXPECT_EQ(e2e::CurrentInstruction(tmux), stopped_at == 18 ? 1 : stopped_at + 1) << "stopped at " << stopped_at;

  // The editor: output A3.7 on by hand, then back to the run menu with the indicators dark.
  tmux.Type("V");
  ASSERT_TRUE(tmux.WaitFor("M=Marker")) << tmux.Screen();
  EXPECT_LE(e2e::CpuTicksDuring(pid, 1000), 2) << "the editor waits without using the CPU";
  // A number typed far too long runs over the panel while it is typed; Enter puts the panel right.
  const std::string row18 = tmux.Row(18), row19 = tmux.Row(19);
  tmux.Type("E");
  ASSERT_TRUE(tmux.WaitForCells(43, 18, "Segment :")) << tmux.Screen();
  tmux.Type(std::string(40, '1'));
  ASSERT_TRUE(tmux.WaitForCells(1, 19, "1111")) << tmux.Screen();
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(43, 18, "Bit     :")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(19), row19);
  EXPECT_EQ(tmux.Cells(57, 18, 24), row18.substr(56, 24));
  tmux.Type("9");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(43, 18, "    X=Exit")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(18), row18);

  tmux.Type("A");
  ASSERT_TRUE(tmux.WaitForCells(43, 18, "Segment :")) << tmux.Screen();
  tmux.Type("3");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(43, 18, "Bit     :")) << tmux.Screen();
  tmux.Type("7");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCells(80, 3, "*")) << tmux.Screen();
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitFor("V=Modify")) << tmux.Screen();
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[   ]           ");
  EXPECT_EQ(tmux.Cells(39, 8, 3), " | ");

  // Scrolling the 19 lines: "B" and F8 down, F7 and "A" back.
  tmux.Type("B");
  ASSERT_TRUE(tmux.WaitForCells(23, 6, "   2")) << tmux.Screen();
  tmux.Keys({"F8"});
  ASSERT_TRUE(tmux.WaitForCells(23, 19, "  16")) << tmux.Screen();
  tmux.Keys({"F7"});
  ASSERT_TRUE(tmux.WaitForCells(23, 6, "   2")) << tmux.Screen();
  tmux.Type("A");
  ASSERT_TRUE(tmux.WaitForCells(23, 6, "   1")) << tmux.Screen();

  // The speed: "C" wraps 100 to 1, "D" back to 100, F10 to 99.
  tmux.Type("C");
  ASSERT_TRUE(tmux.WaitForCells(42, 4, "  1")) << tmux.Screen();
  tmux.Type("D");
  ASSERT_TRUE(tmux.WaitForCells(42, 4, "100")) << tmux.Screen();
  tmux.Keys({"F10"});
  ASSERT_TRUE(tmux.WaitForCells(42, 4, " 99")) << tmux.Screen();

  // Quit, with the message and one key back to the menu.
  tmux.Type("q");
  ASSERT_TRUE(tmux.WaitForRow(25, " Simulation terminated...")) << tmux.Screen();
  tmux.Type(" ");
  ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();

  // A second simulation: a fresh panel, the speed kept (99, shown after the next speed key).
  tmux.Type("2");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(3), "");
  EXPECT_EQ(tmux.Cells(42, 4, 3), "   ");
  EXPECT_EQ(tmux.Cells(43, 10, 16), "[   ]           ");
  tmux.Type("C");
  ASSERT_TRUE(tmux.WaitForCells(42, 4, "100")) << tmux.Screen();
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux, &seen)) << seen;
  EXPECT_EQ(tmux.WaitExit(), 0);
  EXPECT_EQ(dir.Read("printer"), "\x01") << "nothing more went to the printer";
}

TEST(SimulationE2e, TheHaltMarkerEndsTheProgramCleanly) {
  e2e::TempDir dir;
  dir.Write("halt.awl", "UE0.0\r\nSM127.2\r\nBE\r\n");
  e2e::Tmux tmux(kOmrix, dir.path());
  std::string seen;
  ASSERT_TRUE(e2e::ChooseAndName(tmux, "2", "halt.awl", &seen)) << seen;
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  tmux.Type(" ");
  ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();
  tmux.Type("1S");
  EXPECT_EQ(tmux.WaitExit(), 0);
  // The last panel stays in view.
  EXPECT_TRUE(tmux.WaitForInHistory("Q=Quit  Prg.")) << tmux.ScreenAndHistory();
}

}  // namespace
