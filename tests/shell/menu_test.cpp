#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"
#include "syntax/store.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/tmux.h"

namespace {

class MenuTest : public shell_test::ShellTest<> {
 protected:
  void SetUp() override { setenv("OMRIX_PRN", printer.File("PRN").c_str(), 1); }
  void TearDown() override { unsetenv("OMRIX_PRN"); }
  // Runs the menu until it returns (true) or waits for a key the script does not hold (false).
  bool RunMenu() {
    try {
      shell::MainMenu(sh(), [this](uint64_t) { ++simulations; });
      return true;
    } catch (const con::ScriptedBackend::Exhausted&) {
      return false;
    }
  }
  int simulations = 0;
  e2e::TempDir printer;
};

TEST_F(MenuTest, DrawsThreeLinesAndWaitsOnRowFour) {
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(RowText(1), "1=Read AWL");
  EXPECT_EQ(RowText(2), "2=Simulation");
  EXPECT_EQ(RowText(3), "3=Exit");
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(console().WhereY(), 4);
  EXPECT_EQ(sh().load.STATUS, -1);
  EXPECT_EQ(sh().SPEED, 100);
}

TEST_F(MenuTest, ThreeInAnyNumberFormEndsAndLeavesTheMenuOnScreen) {
  for (const char* choice : {"3", "03", " 3", "$3", "+3"}) {
    Fresh();
    keys.Type(std::string(choice) + "\r");
    EXPECT_TRUE(RunMenu()) << choice;
    EXPECT_EQ(RowText(4), choice) << choice;
    EXPECT_EQ(RowText(3), "3=Exit");
  }
}

TEST_F(MenuTest, AnythingElseDrawsTheMenuAgain) {
  // An empty entry, a letter, a 3 with a blank behind it and two other numbers: a blank before the
  // 3 is accepted, one after it is not.
  keys.Type("\r").Type("x\r").Type("3 \r").Type("4\r").Type("-3\r");
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(RowText(4), "");  // cleared and drawn anew each time
  EXPECT_EQ(RowText(1), "1=Read AWL");
}

TEST_F(MenuTest, TheSimulationNeedsALoadedList) {
  // "2" asks for a file first; an empty name aborts after one key.
  keys.Type("2\r\r#3\r");
  EXPECT_TRUE(RunMenu());
  EXPECT_EQ(simulations, 0);
}

TEST_F(MenuTest, ThePrinterChannelIsOpenWhileTheMenuRuns) {
  keys.Type("9\r");
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(sh().LST.IsOpen());
  keys.Type("3\r");
  EXPECT_TRUE(RunMenu());
  EXPECT_FALSE(sh().LST.IsOpen());
}

class PrinterChannelTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("OMRIX_PRN"); }
  e2e::TempDir dir;
  shell::PrinterChannel lst;
};

TEST_F(PrinterChannelTest, BytesGoOutAsTheyAreAndAppend) {
  dir.Write("PRN", "old");
  setenv("OMRIX_PRN", dir.File("PRN").c_str(), 1);
  lst.Open();
  ASSERT_TRUE(lst.IsOpen());
  for (uint8_t b : {10, 13, 26, 0, 129}) EXPECT_TRUE(lst.Write(b));
  // Each byte is in the file at once, without closing the channel.
  EXPECT_EQ(dir.Read("PRN"), std::string("old\n\r\x1a\0\x81", 8));
}

// A run that prints nothing leaves nothing: the file is made by the first byte, where it would have been
// made at the start, whatever the working directory is by then.
TEST_F(PrinterChannelTest, AMissingFileIsMadeByTheFirstByteWhereTheStartWouldHaveMadeIt) {
  unsetenv("OMRIX_PRN");
  e2e::TempDir elsewhere;
  const std::string here = std::getenv("PWD") ? std::getenv("PWD") : "";
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  lst.Open();
  ASSERT_EQ(chdir(elsewhere.path().c_str()), 0);
  EXPECT_TRUE(lst.IsOpen());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{}) << "nothing printed, nothing made";
  EXPECT_TRUE(lst.Write('A'));
  EXPECT_TRUE(lst.Write('B'));
  lst.Close();
  if (!here.empty()) {
    EXPECT_EQ(chdir(here.c_str()), 0);
  }
  EXPECT_EQ(dir.Read("PRN"), "AB");
  EXPECT_EQ(elsewhere.Entries(), std::vector<std::string>{});
  // Given in OMRIX_PRN the same: made by the first byte, and never before.
  setenv("OMRIX_PRN", dir.File("printed").c_str(), 1);
  lst.Open();
  lst.Close();
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"PRN"});
  lst.Open();
  EXPECT_TRUE(lst.Write('C'));
  EXPECT_EQ(dir.Read("printed"), "C");
}

TEST_F(PrinterChannelTest, AChannelThatCannotBeOpenedIsSkipped) {
  for (std::string path : {dir.File("no/such/dir/PRN"), dir.path()}) {
    setenv("OMRIX_PRN", path.c_str(), 1);
    lst.Open();
    EXPECT_FALSE(lst.IsOpen()) << path;
    EXPECT_FALSE(lst.Write('x')) << path;
  }
}

TEST_F(PrinterChannelTest, AFifoWithoutReaderDoesNotBlock) {
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("OMRIX_PRN", fifo.c_str(), 1);
  lst.Open();  // would hang here if the open waited for a reader
  EXPECT_FALSE(lst.IsOpen());
}

}  // namespace
