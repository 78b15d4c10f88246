// The driver of the end-to-end tests cleans up after itself: once a test's tmux is done with, its server
// has ended and its socket is gone, so that a run of the tests leaves nothing in the temporary directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/tmux.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Ended, or ended and not yet reaped by whoever adopted it.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 1, 3, " Z ") == 0;
}

TEST(TmuxDriverE2e, LeavesNoServerAndNoSocketBehind) {
  e2e::TempDir dir;
  std::string socket;
  pid_t server = 0;
  {
    e2e::Tmux tmux("echo ready", dir.path());
    ASSERT_TRUE(tmux.WaitFor("ready")) << tmux.Screen();
    socket = tmux.Socket();
    server = tmux.ServerPid();
    ASSERT_GT(server, 0);
    ASSERT_TRUE(Exists(socket)) << socket;
  }
  EXPECT_FALSE(Exists(socket)) << socket;
  EXPECT_TRUE(e2e::PollUntil([&] { return Ended(server); })) << "tmux server " << server;
}

}  // namespace
