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

}  // namespace
