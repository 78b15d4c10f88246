// The hidden names of files being written: each names the process that writes it, and a leftover of a
// process that is gone is removed, nothing else.
#include "files/hidden_names.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

TEST(HiddenNamesTest, EachNamesItsWriter) {
  const std::string hidden = files::HiddenName("trace.vcd");
  EXPECT_EQ(hidden.rfind(".trace.vcd.omrix-" + std::to_string(getpid()) + ".", 0), 0u) << hidden;
  EXPECT_EQ(files::WriterOf(hidden), getpid());
  EXPECT_NE(files::HiddenName("trace.vcd"), hidden);
  // A long name is cut, so that the whole fits a directory entry, and still names its writer.
  const std::string long_hidden = files::HiddenName(std::string(250, 'n'));
  EXPECT_LT(long_hidden.size(), 100u);
  EXPECT_EQ(files::WriterOf(long_hidden), getpid());
  const struct Case {
    const char* entry;
    pid_t writer;
  } cases[] = {
      {".a.omrix-123.aB3dE9", 123},
      {".a.omrix-7.omrix-123.aB3dE9", 123},  // the name it stands for may hold the mark too
      {"..omrix-123.aB3dE9", 123},
      {".a.omrix-123.aB3dE", 0},    // five random letters
      {".a.omrix-123.aB3d-9", 0},   // not a letter
      {".a.omrix-.aB3dE9", 0},      // no process
      {".a.omrix-0.aB3dE9", 0},
      {".a.omrix-12x.aB3dE9", 0},
      {".a.omrx-123.aB3dE9", 0},
      {"a.omrix-123.aB3dE9", 0},    // not hidden
      {".a.XyZ123", 0},             // a name of the kind other programs leave
      {".omrix-123.aB3dE9", 0},     // nothing before the mark
      {".a.omrix-99999999999999999999.aB3dE9", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(files::WriterOf(c.entry), c.writer) << c.entry;
}

// What a process killed in the middle of a write leaves is removed by the next; a write still going on
// (its process is there), this process's own, a file of a name like it that is no plain file, and the
// user's own hidden files stay.
TEST(HiddenNamesTest, LeftoversOfProcessesGoneAreRemoved) {
  e2e::TempDir dir;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string gone = ".big.vcd.omrix-" + std::to_string(child) + ".aaaaaa";
  const std::string running = ".other.vcd.omrix-" + std::to_string(getppid()) + ".bbbbbb";
  const std::string own = files::HiddenName("mine.vcd");
  const std::string gone_dir = ".d.omrix-" + std::to_string(child) + ".cccccc";
  for (const std::string& name : {gone, running, own, std::string(".notes"), std::string("big.vcd")})
    dir.Write(name, "content");
  mkdir(dir.File(gone_dir).c_str(), 0755);
  EXPECT_EQ(files::RemoveLeftovers(dir.path()), 1);
  std::vector<std::string> left = {".notes", running, own, gone_dir, "big.vcd"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(dir.Entries(), left);
  EXPECT_EQ(files::RemoveLeftovers(dir.File("missing")), 0);
}

}  // namespace
