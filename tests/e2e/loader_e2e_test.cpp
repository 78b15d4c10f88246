// Loading a statement list in a real terminal: a faulty line is corrected on the spot and the file comes
// back rewritten in normal form, also when the file has gone in the meantime.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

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

// The file is removed, in another window, while the dialog waits for the correction. The corrections
// are the only copy of the list now: it is written under the name again, or the message says it is gone.
TEST(LoaderE2e, AFileRemovedWhileTheDialogWaitsIsWrittenAnew) {
  const struct Case {
    const char* what;
    bool directory_too;
    std::string message;
  } cases[] = {
      {"the file", false, " Instruction list was processed..."},
      {"the file and its directory", true, " File could not be written (No such file or directory), it is gone..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    mkdir(dir.File("lists").c_str(), 0755);
    dir.Write("lists/list.awl", "UE1.0\nXX1.0\nUE01.1\nBE\n");
    e2e::Tmux tmux(OMRIX_BIN, dir.path());
    std::string seen;
    ASSERT_TRUE(e2e::ChooseAndName(tmux, "1", "lists/list.awl", &seen)) << seen;
    ASSERT_TRUE(tmux.WaitFor("New Instruction:")) << tmux.Screen();
    ASSERT_EQ(unlink(dir.File("lists/list.awl").c_str()), 0);
    if (c.directory_too) {
      ASSERT_EQ(rmdir(dir.File("lists").c_str()), 0);
    }
    tmux.Type("=A1.0");
    tmux.Keys({"Enter"});

    ASSERT_TRUE(tmux.WaitForRow(25, c.message)) << tmux.Screen();
    EXPECT_EQ(tmux.Row(25), c.message);
    if (c.directory_too) {
      EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(dir.Read("lists/list.awl"), "UE1.0\r\n=A1.0\r\nUE1.1\r\nBE\r\n");
      EXPECT_EQ(dir.Entries("lists"), std::vector<std::string>{"list.awl"});
    }
    tmux.Type("x");
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
}

// While the dialog waits, someone who may write in the directory puts a symbolic link to another file in
// the list's place, or a directory: the other file is never written, and the corrections are saved beside
// the list as a new file, which row 25 names.
TEST(LoaderE2e, AListWhoseNameLeadsElsewhereIsNotWrittenThrough) {
  const struct Case {
    const char* what;
    std::function<void(const e2e::TempDir&)> meanwhile;
  } cases[] = {
      {"a symbolic link to another file",
       [](const e2e::TempDir& d) {
         unlink(d.File("list.awl").c_str());
         symlink("victim", d.File("list.awl").c_str());
       }},
      {"a directory",
       [](const e2e::TempDir& d) {
         unlink(d.File("list.awl").c_str());
         mkdir(d.File("list.awl").c_str(), 0755);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    dir.Write("list.awl", "UE1.0\nXX1.0\nUE01.1\nBE\n");
    dir.Write("victim", "precious\n");
    e2e::Tmux tmux(OMRIX_BIN, dir.path());
    std::string seen;
    ASSERT_TRUE(e2e::ChooseAndName(tmux, "1", "list.awl", &seen)) << seen;
    ASSERT_TRUE(tmux.WaitFor("New Instruction:")) << tmux.Screen();
    c.meanwhile(dir);
    tmux.Type("=A1.0");
    tmux.Keys({"Enter"});

    const std::string message = " List changed on disk, corrections saved as list.awl.corrected...";
    ASSERT_TRUE(tmux.WaitForRow(25, message)) << tmux.Screen();
    EXPECT_EQ(tmux.Row(25), message);
    EXPECT_EQ(dir.Read("victim"), "precious\n");
    EXPECT_EQ(dir.Read("list.awl.corrected"), "UE1.0\r\n=A1.0\r\nUE1.1\r\nBE\r\n");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"list.awl", "list.awl.corrected", "victim"}));
    // The corrected list is the one loaded: the simulation runs it.
    tmux.Type("x");
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    tmux.Type("2");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("   E=Single Step")) << tmux.Screen();
    e2e::QuitSimulationAndProgram(tmux, &seen);
    EXPECT_EQ(tmux.WaitExit(), 0) << seen;
  }
}

}  // namespace
