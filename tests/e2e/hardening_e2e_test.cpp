// Both programs under rough treatment: ended from outside at every stage, a terminal that shrinks, key
// bursts, and printer channels that cannot be opened or written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kGlumbert = GLUMBERT_BIN;

// A place in a program where a person may be when something from outside ends it.
struct Stage {
  const char* name;
  std::string program;
  std::string process;                    // its command name, to find it below the shell
  std::function<void(e2e::Tmux&)> reach;  // the keys that lead there, waiting for its screen
};

void Await(e2e::Tmux& tmux, const std::string& text) { ASSERT_TRUE(tmux.WaitFor(text)) << tmux.Screen(); }

// The lists the stages load, written into each program's directory.
void WriteLists(const e2e::TempDir& dir) {
  dir.Write("good.awl", "ONM127.0\r\n=M127.0\r\nUNA0.0\r\n=A0.0\r\nBE\r\n");
  dir.Write("bad.awl", "UE0.0\r\nXX\r\nBE\r\n");
}

// From the main menu to the file prompt, and on with the name typed there unless it is empty.
void ChooseFile(e2e::Tmux& t, std::string_view choice, std::string_view name) {
  std::string seen;
  ASSERT_TRUE(e2e::ChooseAndName(t, choice, name, &seen)) << seen;
}

void ReachRunMenu(e2e::Tmux& t) {
  ChooseFile(t, "2", "good.awl");
  Await(t, "Instruction list was processed...");
  t.Keys({"Enter"});
  Await(t, "Q=Quit");
}

std::vector<Stage> Stages() {
  return {
      {"the main menu", kOmrix, "omrix", [](e2e::Tmux& t) { Await(t, "3=Exit"); }},
      {"the file prompt", kOmrix, "omrix",
       [](e2e::Tmux& t) { ChooseFile(t, "1", ""); }},
      {"the error dialog", kOmrix, "omrix",
       [](e2e::Tmux& t) {
         ChooseFile(t, "1", "bad.awl");
         Await(t, "New Instruction:");
       }},
      {"the run menu", kOmrix, "omrix", ReachRunMenu},
      {"a run", kOmrix, "omrix",
       [](e2e::Tmux& t) {
         ReachRunMenu(t);
         t.Type("S");
         ASSERT_TRUE(t.WaitUntilGone("[   ]")) << t.Screen();
       }},
      {"the editor", kOmrix, "omrix",
       [](e2e::Tmux& t) {
         ReachRunMenu(t);
         t.Type("V");
         Await(t, "X=Exit");
       }},
      {"the delay question", kGlumbert, "glumbert", [](e2e::Tmux& t) { Await(t, "Delaytime"); }},
      {"a game", kGlumbert, "glumbert",
       [](e2e::Tmux& t) {
         Await(t, "Delaytime");
         t.Type("5");
         t.Keys({"Enter"});
         Await(t, "Punkte :");
       }},
  };
}

// Every way a program can be ended from outside, at every stage: the status tells which, the terminal
// modes afterwards are those from before, and nothing is left running.
TEST(HardeningStagesE2e, EveryStageEndsCleanlyOnSignalsAndTheBreakKey) {
  struct Way {
    const char* name;
    int signal;  // 0: the break key Ctrl-C
    int status;
  } ways[] = {{"Ctrl-C", 0, 130},      {"SIGTERM", SIGTERM, 143}, {"SIGINT", SIGINT, 130},
              {"SIGHUP", SIGHUP, 129}, {"SIGQUIT", SIGQUIT, 131}};
  for (const Stage& stage : Stages()) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(stage.name) + ", " + way.name);
      e2e::TempDir dir;
      WriteLists(dir);
      e2e::Tmux tmux(e2e::Recorded(stage.program), dir.path());
      stage.reach(tmux);
      if (HasFatalFailure()) return;
      pid_t pid = tmux.FindProcess(stage.process);
      ASSERT_GT(pid, 0);
      if (way.signal == 0)
        tmux.Keys({"C-c"});
      else
        kill(pid, way.signal);
      EXPECT_EQ(e2e::StatusAfterEnd(dir), way.status);
      EXPECT_FALSE(dir.Read("modes.before").empty());
      EXPECT_EQ(dir.Read("modes.before"), dir.Read("modes.after"));
      EXPECT_EQ(tmux.FindProcess(stage.process), 0);
    }
  }
}

// The terminal shrinks below 80x25 and grows again: the note shows, the program lives on, and its screen
// comes back whole.
TEST(HardeningStagesE2e, ATerminalThatShrinksAndGrowsGetsItsScreenBack) {
  for (const Stage& stage : Stages()) {
    SCOPED_TRACE(stage.name);
    e2e::TempDir dir;
    WriteLists(dir);
    e2e::Tmux tmux(stage.program, dir.path());
    stage.reach(tmux);
    if (HasFatalFailure()) return;
    std::vector<std::string> before = tmux.Rows();
    tmux.Resize(70, 20);
    EXPECT_TRUE(tmux.WaitForRow(1, "Needs 80x25, have 70x20")) << tmux.Screen();
    tmux.Resize(80, 25);
    EXPECT_TRUE(tmux.WaitUntilGone("Needs 80x25")) << tmux.Screen();
    EXPECT_TRUE(tmux.Running());
    // The title row and the frame do not move in any stage; a running game's figures may. The whole
    // screen comes in more than one write, so the note may be gone before the rest is there.
    const int frame_row = static_cast<int>(before.size()) - 2;
    EXPECT_TRUE(tmux.WaitForRow(1, before[0])) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitForRow(frame_row, before[frame_row - 1])) << tmux.Screen();
    std::vector<std::string> after = tmux.Rows();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[frame_row - 1], before[frame_row - 1]);
  }
}

}  // namespace

namespace {

class HardeningE2e : public ::testing::Test {
 protected:
  e2e::TempDir dir;
};

TEST_F(HardeningE2e, AKeyBurstAtTheMenuIsTakenWholeAndInOrder) {
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  // 300 keys in one go: the line keeps 255 of them, the echo runs on to the end of the screen, and the
  // choice that follows the burst is still read.
  tmux.Type(std::string(300, '7'));
  ASSERT_TRUE(tmux.WaitForRow(7, std::string(60, '7'))) << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), std::string(80, '7'));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitUntilGone("7777"));
  tmux.Type("3");
  tmux.Keys({"Enter"});
  EXPECT_EQ(tmux.WaitExit(), 0);
}

// The LEDs of inputs E0.0 and E0.1, after the blank column before them.
std::string InputLeds(e2e::Tmux& tmux) { return tmux.Cells(1, 3, 3); }

// "C" and "D" in the run menu: the speed one faster and back, each waited for in its field, which shows
// `speed` before and after. Once the second has shown, the frame with the first and everything before it
// has been drawn in full.
bool FasterAndBack(e2e::Tmux& tmux, const std::string& speed, const std::string& faster) {
  tmux.Type("C");
  if (!tmux.WaitForCells(42, 4, faster)) return false;
  tmux.Type("D");
  return tmux.WaitForCells(42, 4, speed);
}

// Bursts in the simulation: every key is handled, in order, by the run menu and the editor, and a run reads
// and drops all of them but the one that stops it.
TEST_F(HardeningE2e, KeyBurstsInTheSimulationAreAllHandledInOrder) {
  WriteLists(dir);
  e2e::Tmux tmux(kOmrix, dir.path());
  ReachRunMenu(tmux);
  ASSERT_FALSE(HasFatalFailure());
  tmux.Type(std::string(51, '1') + std::string(30, 'C'));
  ASSERT_TRUE(tmux.WaitForRow(4, " 30")) << tmux.Screen();
  EXPECT_EQ(InputLeds(tmux), " * ") << "E0.0 flipped 51 times";

  tmux.Type("S");
  ASSERT_TRUE(tmux.WaitUntilGone("[   ]")) << tmux.Screen();
  // An odd number of "2"s, so that E0.1 would be lit had they reached the inputs; a "Q" that got through
  // would end the simulation.
  tmux.Type(std::string(300, 'Q') + std::string(101, '2') + "S");
  // The speed changes only in the run menu: once it has, the run has stopped and the burst is worked off.
  ASSERT_TRUE(FasterAndBack(tmux, " 30", " 31")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("Q=Quit"));
  EXPECT_EQ(InputLeds(tmux), " * ") << "keys of a run must not reach the inputs";
  // Stopped: a single step now moves the current instruction on by one line. The block end on line 5 is
  // worked off by the step that runs line 1, so after line 4 comes line 1.
  const int stopped_at = e2e::CurrentInstruction(tmux);
  ASSERT_TRUE(stopped_at >= 1 && stopped_at <= 4) << tmux.Screen();
  tmux.Type("E");
  ASSERT_TRUE(FasterAndBack(tmux, " 30", " 31")) << tmux.Screen();
  EXPECT_EQ(e2e::CurrentInstruction(tmux), stopped_at == 4 ? 1 : stopped_at + 1) << "the run went on";

  tmux.Type("V");
  ASSERT_TRUE(tmux.WaitFor("X=Exit"));
  std::string burst;
  for (int i = 0; i < 51; ++i) burst += "E0\r1\r";  // E0.1, 51 times
  tmux.Type(burst + "X");
  ASSERT_TRUE(tmux.WaitFor("V=Modify")) << tmux.Screen();
  EXPECT_EQ(InputLeds(tmux), " **") << tmux.Row(3);
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux));
  EXPECT_EQ(tmux.WaitExit(), 0);
}

TEST_F(HardeningE2e, AKeyBurstInAGameIsWorkedOffAndTheGameStillAnswers) {
  e2e::Tmux tmux(kGlumbert, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Delaytime"));
  tmux.Type("0");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Punkte : 1"));
  // One key a tick: 150 cursor keys take four and a half seconds to work off, then Escape ends the game,
  // unless a monster has done so first.
  std::vector<std::string> burst;
  for (int i = 0; i < 150; ++i) burst.push_back(i % 2 ? "Left" : "Right");
  tmux.Keys(burst);
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Wollen Sie nochmal spielen", 20000)) << tmux.Screen();
  tmux.Type("n");
  EXPECT_EQ(tmux.WaitExit(), 0);
}

// Each channel is given in OMRIX_PRN; none may stop the program from starting or ending.
TEST_F(HardeningE2e, APrinterChannelThatCannotBeUsedDoesNotStopTheProgram) {
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Channel {
    const char* what;
    std::string path;
  } channels[] = {
      {"a FIFO without a reader", dir.File("fifo")},
      {"a missing directory", dir.File("no/such/dir/PRN")},
      {"a directory", dir.path()},
      {"a device on which every write fails", "/dev/full"},
  };
  for (const auto& channel : channels) {
    SCOPED_TRACE(channel.what);
    e2e::TempDir here;
    WriteLists(here);
    e2e::Tmux tmux(kOmrix, here.path(), 80, 25, {"OMRIX_PRN=" + channel.path});
    // A run of a list that sends a byte to the printer every pass goes on, and stops when asked.
    ReachRunMenu(tmux);
    ASSERT_FALSE(HasFatalFailure());
    tmux.Type("S");
    ASSERT_TRUE(tmux.WaitUntilGone("[   ]")) << tmux.Screen();
    // The panel's clock shows when the last pass began: once its second has moved on, the run has gone
    // on through many passes and so through many writes to the channel.
    const auto second = [&] { return tmux.Cells(31, 4, 2); };
    ASSERT_TRUE(e2e::PollUntil([&] { return second() != "  "; })) << tmux.Screen();
    const std::string first = second();
    ASSERT_TRUE(e2e::PollUntil([&] { return second() != first; })) << tmux.Screen();
    tmux.Type("SQ");
    ASSERT_TRUE(tmux.WaitFor(" Simulation terminated...")) << tmux.Screen();
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("3=Exit"));
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0) << channel.what;
  }
}

// The printer file is made by the first byte printed, in the directory omrix started in: a run that
// prints nothing leaves nothing behind, and what a file holds already is never cleared.
TEST_F(HardeningE2e, ThePrinterFileIsMadeByTheFirstByteAndNeverCleared) {
  WriteLists(dir);
  dir.Write("quiet.awl", "UE0.0\r\n=A0.0\r\nBE\r\n");
  {
    e2e::Tmux tmux(kOmrix, dir.path());
    std::string seen;
    ASSERT_TRUE(e2e::ChooseAndName(tmux, "2", "quiet.awl", &seen)) << seen;
    Await(tmux, "Instruction list was processed...");
    tmux.Keys({"Enter"});
    Await(tmux, "Q=Quit");
    tmux.Type("1S");
    ASSERT_TRUE(tmux.WaitForCells(49, 3, "*")) << tmux.Screen();
    tmux.Type("S");
    ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux, &seen)) << seen;
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
  struct stat st {};
  EXPECT_NE(stat(dir.File("PRN").c_str(), &st), 0) << "a run that printed nothing made a printer file";
  {
    e2e::Tmux tmux(kOmrix, dir.path());
    ReachRunMenu(tmux);
    ASSERT_FALSE(HasFatalFailure());
    tmux.Type("S");
    ASSERT_TRUE(e2e::PollUntil([&] { return stat(dir.File("PRN").c_str(), &st) == 0 && st.st_size > 0; }));
    tmux.Type("S");
    std::string seen;
    ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux, &seen)) << seen;
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
  const std::string printed = dir.Read("PRN");
  EXPECT_EQ(printed.substr(0, 2), std::string("\x01\x00", 2)) << "A0.0 goes on and off every pass";
  {
    e2e::Tmux tmux(kOmrix, dir.path());
    ASSERT_TRUE(tmux.WaitFor("3=Exit"));
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
  EXPECT_EQ(dir.Read("PRN"), printed) << "kept as it was";
}

}  // namespace
