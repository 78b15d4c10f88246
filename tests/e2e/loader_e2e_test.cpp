// Loading a statement list in a real terminal: a faulty line is corrected on the spot and the file comes
// back rewritten in normal form.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

TEST(LoaderE2e, AFaultyLineIsCorrectedAndTheFileRewritten) {
  e2e::TempDir dir;
  dir.Write("list.awl", "UE1.0\nXX1.0\nUE01.1\nBE\n");
  e2e::Tmux tmux(OMRIX_BIN, dir.path());
  std::string seen;
  ASSERT_TRUE(e2e::ChooseAndName(tmux, "1", "list.awl", &seen)) << seen;

  ASSERT_TRUE(tmux.WaitFor("New Instruction:")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), "Filename : list.awl Reading list.awl...");
  EXPECT_EQ(tmux.Row(4), " [   2] XX1.0    - XX  1.0");
  EXPECT_EQ(tmux.Row(6), " Error detected   - Operation unknown");
  tmux.Type("=A1.0");
  tmux.Keys({"Enter"});

  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(4), " [   4] BE       - BE  .");
  EXPECT_EQ(tmux.Row(6), "");
  EXPECT_EQ(tmux.Row(8), "");
  EXPECT_EQ(dir.Read("list.awl"), "UE1.0\r\n=A1.0\r\nUE1.1\r\nBE\r\n");

  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
  tmux.Type("3");
  tmux.Keys({"Enter"});
  EXPECT_EQ(tmux.WaitExit(), 0);
}

}  // namespace
