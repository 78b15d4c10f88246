/*
 * Drives the main menu with scripted keys and checks the screen rows, the number of simulation
 * starts and the printer channel, then tests that channel directly on files, a directory and a
 * FIFO. A script that runs out of keys leaves the menu by an exception, so a test can stop at a
 * prompt and look at what is drawn. Both fixtures steer the channel through OMRIX_PRN, which has
 * to be set before the channel opens, and close it afterwards, since channel and environment
 * outlast a single test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/load_state.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"
#include "shell/settings.h"
#include "syntax/store.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

using testing_support::RowText;

namespace {

int g_simulations = 0;
void FakeSimulation(const syntax::AWL_STORE&, uint64_t) { ++g_simulations; }

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::Attach(keys);
    g_simulations = 0;
    // Set before the menu opens the channel, so that printer output lands in the temporary
    // directory.
    setenv("OMRIX_PRN", printer.File("PRN").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("OMRIX_PRN");
    shell::CloseLst();
  }
  // Runs the menu until it returns (true) or waits for a key the script does not hold (false).
  bool RunMenu() {
    try {
      shell::MainMenu(FakeSimulation);
      return true;
    } catch (const con::ScriptedBackend::Exhausted&) {
      return false;
    }
  }
  con::ScriptedBackend keys;
  e2e::TempDir printer;
};

TEST_F(MenuTest, DrawsThreeLinesAndWaitsOnRowFour) {
  EXPECT_FALSE(RunMenu());
  EXPECT_EQ(RowText(1), "1=Read AWL");
  EXPECT_EQ(RowText(2), "2=Simulation");
  EXPECT_EQ(RowText(3), "3=Exit");
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 4);
  EXPECT_EQ(shell::Loading.STATUS, -1);
  EXPECT_EQ(shell::Settings.SPEED, 100);
}

TEST_F(MenuTest, ThreeInAnyNumberFormEndsAndLeavesTheMenuOnScreen) {
  for (const char* choice : {"3", "03", " 3", "$3", "+3"}) {
    con::Attach(keys);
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
  EXPECT_EQ(g_simulations, 0);
}

TEST_F(MenuTest, ThePrinterChannelIsOpenWhileTheMenuRuns) {
  keys.Type("9\r");
  EXPECT_FALSE(RunMenu());
  EXPECT_TRUE(shell::LstIsOpen());
  // The first run left by the exception with the channel still open; only this run, which returns
  // normally, closes it.
  keys.Type("3\r");
  EXPECT_TRUE(RunMenu());
  EXPECT_FALSE(shell::LstIsOpen());
}

class PrinterChannelTest : public ::testing::Test {
 protected:
  void TearDown() override {
    shell::CloseLst();
    unsetenv("OMRIX_PRN");
  }
  e2e::TempDir dir;
};

TEST_F(PrinterChannelTest, BytesGoOutAsTheyAreAndAppend) {
  dir.Write("PRN", "old");
  setenv("OMRIX_PRN", dir.File("PRN").c_str(), 1);
  shell::OpenLst();
  ASSERT_TRUE(shell::LstIsOpen());
  for (uint8_t b : {10, 13, 26, 0, 129}) EXPECT_TRUE(shell::WriteLst(b));
  // Each byte is in the file at once, without closing the channel.
  EXPECT_EQ(dir.Read("PRN"), std::string("old\n\r\x1a\0\x81", 8));
}

TEST_F(PrinterChannelTest, WithoutAPathTheFileIsPrnInTheWorkingDirectory) {
  unsetenv("OMRIX_PRN");
  std::string here = std::getenv("PWD") ? std::getenv("PWD") : "";
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  shell::OpenLst();
  shell::WriteLst('A');
  shell::CloseLst();
  // The working directory belongs to the whole process, so later tests would otherwise run in the
  // temporary one.
  if (!here.empty()) {
    EXPECT_EQ(chdir(here.c_str()), 0);
  }
  EXPECT_EQ(dir.Read("PRN"), "A");
}

TEST_F(PrinterChannelTest, AChannelThatCannotBeOpenedIsSkipped) {
  // Two ways to fail: a parent directory that does not exist, and a path that is itself a
  // directory.
  for (std::string path : {dir.File("no/such/dir/PRN"), dir.path()}) {
    setenv("OMRIX_PRN", path.c_str(), 1);
    shell::OpenLst();
    EXPECT_FALSE(shell::LstIsOpen()) << path;
    EXPECT_FALSE(shell::WriteLst('x')) << path;
  }
}

TEST_F(PrinterChannelTest, AFifoWithoutReaderDoesNotBlock) {
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  setenv("OMRIX_PRN", fifo.c_str(), 1);
  shell::OpenLst();  // would hang here if the open waited for a reader
  EXPECT_FALSE(shell::LstIsOpen());
}

}  // namespace
