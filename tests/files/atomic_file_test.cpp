// The one writer of files: what becomes of the file a write replaces under each kind of file's rules, and
// every failure as data with its reason, leaving nothing behind.
#include "files/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

using Why = files::WriteFailure::Why;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

bool WriteWhole(const std::string& path, const files::WriteRules& rules, const std::string& text,
                files::WriteFailure* failure = nullptr) {
  files::AtomicFile file;
  const bool ok = file.Open(path, rules) && file.Write(text) && file.Commit();
  if (failure != nullptr) *failure = file.failure();
  return ok;
}

TEST(AtomicFileTest, TheRulesDecideWhatBecomesOfTheFileReplaced) {
  const mode_t mask = umask(022);
  e2e::TempDir dir;
  dir.Write("trace.vcd", "old");
  dir.Write("list.awl", "old");
  chmod(dir.File("trace.vcd").c_str(), 0600);
  chmod(dir.File("list.awl").c_str(), 0600);
  mkdir(dir.File("real").c_str(), 0755);
  dir.Write("real/linked.awl", "old");
  ASSERT_EQ(symlink("real/linked.awl", dir.File("link.awl").c_str()), 0);

  // An output gets the permissions of a new file; a list keeps its own, and through a link the file it
  // leads to is replaced while the link stays.
  EXPECT_TRUE(WriteWhole(dir.File("trace.vcd"), files::kOutputRules, "new"));
  EXPECT_TRUE(WriteWhole(dir.File("list.awl"), files::kListRules, "new"));
  EXPECT_TRUE(WriteWhole(dir.File("link.awl"), files::kListRules, "new"));
  EXPECT_EQ(dir.Read("trace.vcd"), "new");
  EXPECT_EQ(ModeOf(dir.File("trace.vcd")), 0644u);
  EXPECT_EQ(dir.Read("list.awl"), "new");
  EXPECT_EQ(ModeOf(dir.File("list.awl")), 0600u);
  EXPECT_EQ(dir.Read("real/linked.awl"), "new");
  struct stat st {};
  ASSERT_EQ(lstat(dir.File("link.awl").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));

  // A list that has gone is written anew where it was, with the permissions of a new file.
  unlink(dir.File("list.awl").c_str());
  EXPECT_TRUE(WriteWhole(dir.File("list.awl"), files::kListRules, "again"));
  EXPECT_EQ(dir.Read("list.awl"), "again");
  EXPECT_EQ(ModeOf(dir.File("list.awl")), 0644u);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.awl", "list.awl", "real", "trace.vcd"}))
      << "no temporary file is left";
  umask(mask);
}

// Each failure says why, as data, and leaves the file it would have replaced as it was and no temporary
// file behind.
TEST(AtomicFileTest, AFailureIsDataWithItsReasonAndLeavesNothing) {
  e2e::TempDir dir;
  dir.Write("kept.vcd", "old");
  mkdir(dir.File("sub").c_str(), 0755);
  const struct Case {
    const char* what;
    std::string path;
    const files::WriteRules& rules;
    Why why;
    int error;
    bool existed;
    std::string words;
  } cases[] = {
      {"a missing directory", dir.File("no/such/t.vcd"), files::kOutputRules, Why::kSystem, ENOENT, false,
       "cannot be written (No such file or directory)"},
      {"a name ending in /", dir.File("sub/"), files::kOutputRules, Why::kNamesADirectory, 0, false,
       "names a directory, not a file"},
      {"a list that is a directory", dir.File("sub"), files::kListRules, Why::kNotAPlainFile, 0, true,
       "is not a plain file"},
      {"a list gone with its directory", dir.File("no/such/l.awl"), files::kListRules, Why::kNoPlace, 0, false,
       "cannot be written (its directory has gone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files::WriteFailure failure;
    EXPECT_FALSE(WriteWhole(c.path, c.rules, "text", &failure));
    EXPECT_EQ(failure.path, c.path);
    EXPECT_EQ(failure.why, c.why);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.existed, c.existed);
    EXPECT_EQ(files::InPlainWords(failure), c.words);
  }

  // Content its writer could not make whole never takes the old file's place.
  files::AtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("kept.vcd"), files::kOutputRules));
  EXPECT_EQ(std::fputs("half", file.stream()), 1);
  file.MarkIncomplete();
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.failure().why, Why::kIncomplete);
  EXPECT_EQ(files::InPlainWords(file.failure()), "cannot be written");
  EXPECT_EQ(dir.Read("kept.vcd"), "old");

  // Neither does one abandoned, or one whose writer was dropped without a commit.
  ASSERT_TRUE(file.Open(dir.File("kept.vcd"), files::kOutputRules));
  EXPECT_TRUE(file.Write("new"));
  file.Abandon();
  {
    files::AtomicFile dropped;
    ASSERT_TRUE(dropped.Open(dir.File("fresh.vcd"), files::kOutputRules));
  }
  EXPECT_EQ(dir.Read("kept.vcd"), "old");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"kept.vcd", "sub"}));
}

}  // namespace
