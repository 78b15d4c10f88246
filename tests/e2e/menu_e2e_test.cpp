// omrix from the outside: its menu in a real terminal, its exit codes, and the terminal it gives back.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/support/tmux.h"

namespace {

// Each test starts the program in a tmux session of a temporary directory, types into it as a user
// would, and reads the rows back. Drawing happens in another process, so a test waits for a text
// to appear before it types or compares. Started directly, the program's exit status comes from
// WaitExit; started through Recorded(), the status and the terminal modes are read from the
// directory once the run has ended.
const std::string kOmrix = OMRIX_BIN;

std::string Recorded() { return e2e::Recorded(kOmrix); }

class MenuE2e : public ::testing::Test {
 protected:
  // Fresh for each test; loops that start several programs make a directory per round, so that no
  // round reads the files of the one before.
  e2e::TempDir dir;
};

TEST_F(MenuE2e, ShowsTheMenuAndEndsOnThreeLeavingItVisible) {
  // A leading zero or blank still counts as 3, unlike the trailing blank in the next test.
  for (const char* choice : {"3", "03", " 3"}) {
    e2e::TempDir here;
    e2e::Tmux tmux(kOmrix, here.path());
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(1), "1=Read AWL");
    EXPECT_EQ(tmux.Row(2), "2=Simulation");
    EXPECT_EQ(tmux.Cursor(), std::make_pair(1, 4));
    tmux.Type(choice);
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0) << choice;
    EXPECT_TRUE(tmux.WaitForInHistory("1=Read AWL\n2=Simulation\n3=Exit\n" + std::string(choice) + "\n"))
        << tmux.ScreenAndHistory();
  }
}

TEST_F(MenuE2e, AChoiceWithATrailingBlankRedrawsTheMenu) {
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  tmux.Type("3 ");
  // The 3 must show before Enter is sent, or the empty row polled for below could be the one from
  // before the typing.
  ASSERT_TRUE(tmux.WaitForRow(4, "3")) << tmux.Screen();
  tmux.Keys({"Enter"});
  // Not taken for 3: the menu is drawn again, its input row empty, and the program goes on.
  EXPECT_TRUE(e2e::PollUntil([&] { return tmux.Row(4).empty(); })) << tmux.Screen();
  EXPECT_TRUE(tmux.Running());
  tmux.Type("x");
  EXPECT_TRUE(tmux.WaitForRow(4, "x"));
  tmux.Keys({"Enter"});
  // The newline matters: a bare x also stands in 3=Exit and would never go.
  ASSERT_TRUE(tmux.WaitUntilGone("x\n"));
  EXPECT_EQ(tmux.Row(4), "");
  EXPECT_TRUE(tmux.Running());
  tmux.Type("3");
  tmux.Keys({"Enter"});
  EXPECT_EQ(tmux.WaitExit(), 0);
}

TEST_F(MenuE2e, TheTerminalModesAreRestoredOnEveryWayOut) {
  struct Way {
    const char* what;
    // For a signal it is 128 plus its number: SIGINT is 2, so 130; SIGTERM is 15, so 143.
    int status;
  } ways[] = {{"choice 3", 0}, {"Ctrl-C", 130}, {"SIGTERM", 143}, {"SIGINT", 130}, {"SIGQUIT", 131}};
  for (const auto& way : ways) {
    e2e::TempDir here;
    e2e::Tmux tmux(Recorded(), here.path());
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << way.what;
    std::string what = way.what;
    if (what == "choice 3") {
      tmux.Type("3");
      tmux.Keys({"Enter"});
    } else if (what == "Ctrl-C") {
      tmux.Type("12");  // in the middle of a typed line
      // Sent as a key through the terminal, whereas the signals below go straight to the process.
      tmux.Keys({"C-c"});
    } else {
      pid_t pid = tmux.FindProcess("omrix");
      // A pid of 0 would make kill signal the test's own process group.
      ASSERT_GT(pid, 0);
      kill(pid, what == "SIGTERM" ? SIGTERM : what == "SIGINT" ? SIGINT : SIGQUIT);
    }
    EXPECT_EQ(e2e::StatusAfterEnd(here), way.status) << way.what;
    // Two empty texts would also be equal, and the comparison below would prove nothing.
    EXPECT_FALSE(here.Read("modes.before").empty());
    EXPECT_EQ(here.Read("modes.before"), here.Read("modes.after")) << way.what;
    EXPECT_EQ(tmux.FindProcess("omrix"), 0) << way.what;
  }
}

TEST_F(MenuE2e, AHangUpEndsTheProgram) {
  e2e::Tmux tmux(Recorded(), dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  pid_t pid = tmux.FindProcess("omrix");
  ASSERT_GT(pid, 0);
  kill(pid, SIGHUP);
  // 128 plus 1, the number of SIGHUP.
  EXPECT_EQ(e2e::StatusAfterEnd(dir), 129);
  EXPECT_EQ(tmux.FindProcess("omrix"), 0);
}

TEST_F(MenuE2e, WithoutATerminalItSaysSoAndEndsWithTwo) {
  // setsid gives the program a session without a controlling terminal, so it cannot reach one past
  // its redirected input either.
  e2e::RunResult result = e2e::Run({"sh", "-c", "setsid " + e2e::ShellQuote(kOmrix) + " </dev/null 2>&1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("omrix: no terminal"), std::string::npos) << result.out;
}

TEST_F(MenuE2e, ATerminalTypeThatCannotBeDrivenIsRefusedWithTwo) {
  struct Case {
    const char* term;
    const char* says;
  } cases[] = {{"dumb", "omrix: the terminal type 'dumb' cannot place the cursor"},
               {"no-such-terminal", "omrix: the terminal type 'no-such-terminal' is not known on this system"}};
  for (const auto& c : cases) {
    e2e::TempDir here;
    e2e::Tmux tmux(kOmrix + " 2> said", here.path(), 80, 25, {std::string("TERM=") + c.term});
    EXPECT_EQ(tmux.WaitExit(), 2) << c.term;
    EXPECT_EQ(here.Read("said"), std::string(c.says) + "\n");
  }
}

TEST_F(MenuE2e, TheWaitingMenuUsesNoCpu) {
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  pid_t pid = tmux.FindProcess("omrix");
  ASSERT_GT(pid, 0);
  EXPECT_LE(e2e::CpuTicksDuring(pid, 1000), 1);
}

TEST_F(MenuE2e, ASmallTerminalShowsANoteAndTheScreenComesBack) {
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  tmux.Type("12");
  tmux.Resize(60, 20);
  // Waiting for the note makes sure that the 3 arrives while the terminal is small.
  EXPECT_TRUE(tmux.WaitForRow(1, "Needs 80x25, have 60x20")) << tmux.Screen();
  tmux.Type("3");  // typed while small: drawn into the screen all the same
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), "123");
}

// However small the terminal, the note fits it, and from a width of 20 on it shows the size.
TEST_F(MenuE2e, TheNoteOfASmallTerminalFitsIt) {
  // The one-line note for 20x4 would take 22 columns, so it is broken; with too few rows the last
  // ones are kept, as 20x1 shows. At width 5 even the comma after 80x25 has to go.
  const struct Size {
    int cols, rows;
    std::string note;  // the rows of the screen, joined by newlines
  } sizes[] = {
      {40, 10, "Needs 80x25, have 40x10"},
      {23, 3, "Needs 80x25, have 23x3"},
      {20, 4, "Needs 80x25,\nhave 20x4"},
      {20, 1, "have 20x1"},
      {11, 5, "Needs\n80x25,\nhave 11x5"},
      {8, 2, "80x25,\nhave 8x2"},
      {5, 3, "80x25\nhave\n5x3"},
  };
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  for (const Size& size : sizes) {
    tmux.Resize(size.cols, size.rows);
    // The screen text has one newline per row: for 20x4 the note holds one, so three are added.
    const std::string want = size.note + std::string(size.rows - std::count(size.note.begin(), size.note.end(), '\n'), '\n');
    bool shown = false;
    // Waits for at least five seconds in all, comparing the whole screen, so that remains of the
    // previous size count as a difference.
    for (int i = 0; i < 250 && !shown; ++i) {
      shown = tmux.Screen() == want;
      if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(shown) << size.cols << "x" << size.rows << ":\n" << tmux.Screen();
  }
  tmux.Resize(80, 25);
  EXPECT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
}

TEST_F(MenuE2e, TheMenuDrawsInGreyOnBlack) {
  e2e::Tmux tmux(kOmrix, dir.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  std::string coloured = tmux.ScreenWithColours();
  EXPECT_NE(coloured.find("1=Read AWL"), std::string::npos);
  // The first sequence starting with ESC[3 must be ESC[37; another foreground colour before it
  // would make the positions differ.
  EXPECT_EQ(coloured.find("\033[3"), coloured.find("\033[37")) << "only light grey text";
}

}  // namespace
