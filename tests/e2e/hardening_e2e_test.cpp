// omrix under rough treatment: key bursts, and printer channels that cannot be opened or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;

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
