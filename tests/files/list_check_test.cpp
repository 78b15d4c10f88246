// A list file checked without a dialog: its faults as data, each with its line, error number and the line
// as read, and entries only for a list that is usable.
#include "files/list_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A UTF-8 byte order mark at the start of a file is no part of its first line, for the check and for
// every reader of the format; anywhere else it is an ordinary byte of its line.
TEST(ListCheckTest, AByteOrderMarkAtTheStartIsReadAsIfAbsent) {
  e2e::TempDir dir;
  const struct {
    std::string contents;
    bool usable;
    std::vector<std::string> lines;  // as read
  } cases[] = {
      {"\xef\xbb\xbfUE0.0\r\n=A0.0\r\nBE\r\n", true, {"UE0.0", "=A0.0", "BE"}},
      {"\xef\xbb\xbf" "BE", true, {"BE"}},
      {"\xef\xbb\xbf", false, {}},
      // Only a whole mark at the very start: two files joined keep the second one's.
      {"UE0.0\n\xef\xbb\xbf=A0.0\nBE\n", false, {"UE0.0", "\xef\xbb\xbf=A0.0", "BE"}},
      {"\xef\xbbUE0.0\nBE\n", false, {"\xef\xbbUE0.0", "BE"}},
      {"\xef\xbb\xbf\xef\xbb\xbf" "BE\n", false, {"\xef\xbb\xbf" "BE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    dir.Write("bom.awl", c.contents);
    EXPECT_EQ(files::CheckListFile(dir.File("bom.awl")).usable(), c.usable);
    const files::ListFileLines read = files::ReadListFile(dir.File("bom.awl"));
    std::vector<std::string> lines;
    for (const syntax::AWTYP& line : read.lines) lines.emplace_back(line.view());
    EXPECT_EQ(lines, c.lines);
  }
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
