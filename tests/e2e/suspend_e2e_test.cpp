// Ctrl-Z in both programs, from a shell with job control as a person uses one: the program stops, the
// terminal is the shell's again in its own modes, and "fg" brings the whole screen back, the program going
// on where it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kGlumbert = GLUMBERT_BIN;

// An interactive shell with job control, its prompt easy to find, and nothing of the user's set-up.
e2e::Tmux JobShell(const e2e::TempDir& dir) {
  return e2e::Tmux("exec bash --norc --noprofile -i", dir.path(), 80, 25, {"PS1=$ ", "HISTFILE=/dev/null"});
}

// Ctrl-Z: the job is reported stopped, and the terminal reads lines with echo again (what `stty` shows).
void SuspendAndLook(e2e::Tmux& tmux, const std::string& program) {
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Screen();
  tmux.Type("stty -a | tr ' ' '\\n' | grep -x -e icanon -e echo | tr '\\n' ' '; echo modes");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("icanon echo modes")) << tmux.Screen();
  tmux.Type("jobs");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Stopped                 " + program)) << tmux.Screen();
  tmux.Type("fg");
  tmux.Keys({"Enter"});
}

TEST(SuspendE2e, CtrlZStopsTheSimulatorAndFgBringsThePanelBack) {
  e2e::TempDir dir;
  dir.Write("a.awl", "UE0.0\r\n=A0.0\r\nBE\r\n");
  e2e::Tmux tmux = JobShell(dir);
  ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
  tmux.Type(e2e::ShellQuote(kOmrix) + " a.awl");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  tmux.Type(" 2");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();
  tmux.Type("1E");
  ASSERT_TRUE(tmux.WaitForCells(43, 10, "[  1]U  E   0.0 ")) << tmux.Screen();
  const std::string panel = tmux.Screen();

  SuspendAndLook(tmux, e2e::ShellQuote(kOmrix) + " a.awl");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  // The whole panel comes back as it was, and the run menu goes on where it stood.
  ASSERT_TRUE(e2e::PollUntil([&] { return tmux.Screen() == panel; })) << tmux.Screen();
  tmux.Type("E");
  ASSERT_TRUE(tmux.WaitForCells(49, 3, "*")) << tmux.Screen();
  ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux));
  ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
  tmux.Type("echo status $?");
  tmux.Keys({"Enter"});
  EXPECT_TRUE(tmux.WaitFor("status 0")) << tmux.Screen();
}

TEST(SuspendE2e, CtrlZStopsAGameAndFgBringsTheMazeBack) {
  e2e::TempDir dir;
  e2e::Tmux tmux = JobShell(dir);
  ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
  tmux.Type(e2e::ShellQuote(kGlumbert));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Delaytime (0..100):")) << tmux.Screen();
  tmux.Type("100");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Punkte : 1")) << tmux.Screen();

  SuspendAndLook(tmux, e2e::ShellQuote(kGlumbert));
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_TRUE(tmux.WaitFor("G  L  U  M  -  B  E  R  T")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Rekord : 0")) << tmux.Screen();
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor("Wollen Sie nochmal spielen")) << tmux.Screen();
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitFor("E n d e")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
}

// A SIGTSTP from elsewhere suspends the program as Ctrl-Z does; started with SIGTSTP ignored (as a shell
// without job control may start it), it has no shell to give the terminal to, and Ctrl-Z does nothing.
TEST(SuspendE2e, ASuspendSignalFromElsewhereAndAnIgnoredOne) {
  {
    e2e::TempDir dir;
    e2e::Tmux tmux = JobShell(dir);
    ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
    tmux.Type(e2e::ShellQuote(kOmrix));
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    const pid_t pid = tmux.FindProcess("omrix");
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Screen();
    tmux.Type("fg");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForRow(1, "1=Read AWL")) << tmux.Screen();
    tmux.Type("3");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("$")) << tmux.Screen();
  }
  e2e::TempDir dir;
  e2e::Tmux tmux("trap '' TSTP; " + e2e::ShellQuote(kOmrix), dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
  tmux.Keys({"C-z"});
  tmux.Type("9");
  ASSERT_TRUE(tmux.WaitForRow(4, "9")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), "9") << "Ctrl-Z is no key either";
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitUntilGone("9")) << tmux.Screen();
  tmux.Type("3");
  tmux.Keys({"Enter"});
  EXPECT_EQ(tmux.WaitExit(), 0);
}

}  // namespace
