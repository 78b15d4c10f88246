// omrix under rough treatment: key bursts, and printer channels that cannot be opened or written.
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
  std::string process;                      // its command name, to find it below the shell
  std::function<void(e2e::Tmux&)> reach;  // the keys that lead there, waiting for its screen
};

void Await(e2e::Tmux& tmux, const std::string& text) { ASSERT_TRUE(tmux.WaitFor(text)) << tmux.Screen(); }

std::vector<Stage> Stages() {
  return {
      {"the main menu", kOmrix, "omrix", [](e2e::Tmux& t) { Await(t, "3=Exit"); }},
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
    e2e::Tmux tmux(stage.program, dir.path());
    stage.reach(tmux);
    if (HasFatalFailure()) return;
    std::vector<std::string> before = tmux.Rows();
    tmux.Resize(70, 20);
    EXPECT_TRUE(tmux.WaitFor("needs a terminal of 80x25; this one is 70x20")) << tmux.Screen();
    tmux.Resize(80, 25);
    EXPECT_TRUE(tmux.WaitUntilGone("needs a terminal")) << tmux.Screen();
    EXPECT_TRUE(tmux.Running());
    std::vector<std::string> after = tmux.Rows();
    ASSERT_EQ(after.size(), before.size());
    // The title row and the frame do not move in any stage; a running game's figures may.
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[before.size() - 3], before[before.size() - 3]);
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
    e2e::TempDir here;
    e2e::Tmux tmux(kOmrix, here.path(), 80, 25, {"OMRIX_PRN=" + channel.path});
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << channel.what << "\n" << tmux.Screen();
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0) << channel.what;
  }
}

TEST_F(HardeningE2e, ThePrinterFileIsCreatedAndNeverCleared) {
  dir.Write("PRN", "kept");
  {
    e2e::Tmux tmux(kOmrix, dir.path());
    ASSERT_TRUE(tmux.WaitFor("3=Exit"));
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
  EXPECT_EQ(dir.Read("PRN"), "kept");
  e2e::TempDir fresh;
  e2e::Tmux tmux(kOmrix, fresh.path());
  ASSERT_TRUE(tmux.WaitFor("3=Exit"));
  struct stat st {};
  EXPECT_EQ(stat(fresh.File("PRN").c_str(), &st), 0);
  tmux.Type("3");
  tmux.Keys({"Enter"});
  EXPECT_EQ(tmux.WaitExit(), 0);
}

}  // namespace
