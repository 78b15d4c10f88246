// A list file checked without a dialog: its faults as data, each with its line, error number and the line
// as read, and entries only for a list that is usable.
#include "files/list_check.h"

#include <gtest/gtest.h>

#include "syntax/store.h"
#include "tests/support/tmux.h"

namespace {

TEST(ListCheckTest, FaultsComeBackAsData) {
  e2e::TempDir dir;
  // An unknown operand, a repeated line and no "BE" at the end: the check goes on after a faulty line as
  // if it were not there, so line 4 is judged against line 1.
  dir.Write("bad.awl", "UE0.0\nUX0.0\nUE0.0\n=A0.0\n");
  const files::CheckedList bad = files::CheckListFile(dir.File("bad.awl"));
  EXPECT_EQ(bad.path, dir.File("bad.awl"));
  EXPECT_EQ(bad.problem, files::ListFileProblem::kNone);
  ASSERT_EQ(bad.faults.size(), 3u);
  EXPECT_EQ(bad.faults[0].line, 2);
  EXPECT_EQ(bad.faults[0].status, -4) << "UX is no operation";
  EXPECT_EQ(bad.faults[0].text, syntax::AWTYP("UX0.0"));
  EXPECT_EQ(bad.faults[1].line, 3);
  EXPECT_EQ(bad.faults[1].status, -1) << "the repeat of line 1";
  EXPECT_EQ(bad.faults[2].line, 4);
  EXPECT_EQ(bad.faults[2].status, 0) << "the list does not end with BE";
  EXPECT_EQ(bad.faults[2].text, syntax::AWTYP("=A0.0"));
  EXPECT_FALSE(bad.usable());
  EXPECT_TRUE(bad.entries.empty());

  dir.Write("good.awl", "UE0.0\r\n=A0.0\r\nBE\r\n");
  const files::CheckedList good = files::CheckListFile(dir.File("good.awl"));
  EXPECT_TRUE(good.usable());
  ASSERT_EQ(good.entries.size(), 3u);
  const syntax::AWL_STORE store = files::StoreOf(good);
  EXPECT_EQ(store.ANZAW, 3);
  EXPECT_EQ(store.AWL[2].OP, "=");

  const files::CheckedList missing = files::CheckListFile(dir.File("missing.awl"));
  EXPECT_EQ(missing.problem, files::ListFileProblem::kNotFound);
  EXPECT_FALSE(missing.usable());
}

// A list is bounded in bytes as well as in lines: a file of a few long lines, and one that claims no size
// and would never end, are refused by the bytes; up to the bound a long line is still a line, its first 9
// characters counting.
TEST(ListCheckTest, AListIsBoundedInBytesAndLines) {
  e2e::TempDir dir;
  const std::string be = "BE\n";
  const std::string first = "UE0.0" + std::string(files::kMaxListBytes - 6 - be.size(), ' ') + "\n";
  ASSERT_EQ(first.size() + be.size(), files::kMaxListBytes);
  dir.Write("at_bound.awl", first + be);
  dir.Write("beyond.awl", first + "\n" + be);
  std::string lines;
  for (int i = 0; i < 512; ++i) lines += i % 2 ? "UE0.0\n" : "UE0.1\n";
  dir.Write("lines.awl", lines + be);
  const struct Case {
    std::string path;
    files::ListFileProblem problem;
  } cases[] = {
      {dir.File("at_bound.awl"), files::ListFileProblem::kNone},
      {dir.File("beyond.awl"), files::ListFileProblem::kTooBig},
      {dir.File("lines.awl"), files::ListFileProblem::kTooManyLines},
      {"/proc/self/pagemap", files::ListFileProblem::kTooBig},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const files::CheckedList checked = files::CheckListFile(c.path);
    EXPECT_EQ(checked.problem, c.problem);
  }
  EXPECT_EQ(files::InPlainWords(files::ListFileProblem::kTooBig), "has more than 4194304 bytes");
  // Up to the bound, the long line is the list's first, cut to its first 9 characters.
  const files::CheckedList at_bound = files::CheckListFile(dir.File("at_bound.awl"));
  ASSERT_EQ(at_bound.faults.size(), 1u);
  EXPECT_EQ(at_bound.faults[0].text, syntax::AWTYP("UE0.0    "));
}

}  // namespace
