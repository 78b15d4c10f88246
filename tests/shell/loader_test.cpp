// The loader and the error dialog on the scripted console, with statement-list files in a fresh directory.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/error_dialog.h"
#include "shell/helpers.h"
#include "shell/loader.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"
#include "syntax/store.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"
#include "tests/support/unprivileged.h"

using testing_support::WithoutRootRights;

namespace {

// Keys scripted after the answers, to count how many single key presses a load takes.
constexpr int kSpareKeys = 10;

// The keys of a person who also does something else on the way, such as removing the file in another
// window while the error dialog waits: `act` runs once the keys typed at `at` are due, before the first
// of them is read.
class ActingBackend : public con::ScriptedBackend {
 public:
  void ActAt(int64_t at, std::function<void()> act) {
    at_ = at;
    act_ = std::move(act);
  }
  void Wait(int64_t until, con::KeyQueue& queue) override {
    ScriptedBackend::Wait(until, queue);
    if (act_ && now() >= at_) std::exchange(act_, nullptr)();
  }

 private:
  int64_t at_ = 0;
  std::function<void()> act_;
};

class LoaderTest : public shell_test::ShellTest<ActingBackend> {
 protected:

  // Types the name and the answers (at `answers_at` on the virtual clock), then runs GET_AWL. Returns the
  // number of single keys the load took after the answers, or -1 when it waited for more keys than
  // kSpareKeys.
  int Load(const std::string& name, const std::string& answers = "", int64_t answers_at = 0) {
    keys.Type(name + "\r").TypeAt(answers_at, answers + std::string(kSpareKeys, '#'));
    try {
      shell::GET_AWL(sh());
    } catch (const con::ScriptedBackend::Exhausted&) {
      return -1;
    }
    // The console may already hold the keys the script delivered: read what is left of them.
    int left = 0;
    try {
      for (;;) {
        console().ReadKey();
        ++left;
      }
    } catch (const con::ScriptedBackend::Exhausted&) {
    }
    return kSpareKeys - left;
  }
  // Runs GET_AWL until it waits for a key the script does not hold, to look at the screen then.
  void LoadUntilWaiting(const std::string& name, const std::string& answers = "") {
    keys.Type(name + "\r" + answers);
    EXPECT_THROW(shell::GET_AWL(sh()), con::ScriptedBackend::Exhausted);
  }

  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    for (int i = 1; i <= sh().store.ANZAW; ++i) {
      const auto& e = sh().store.AWL[i];
      out.push_back(std::string(e.OP.view()) + "|" + std::string(e.OPERAND.view()) + "|" +
                    std::to_string(e.SEGMENT) + "|" + std::to_string(e.BITNO));
    }
    return out;
  }

  e2e::TempDir dir;
};

TEST_F(LoaderTest, LoadsAGoodListWithProgressRowAndEcho) {
  dir.Write("a.awl", "UE1.0\r\n=A0.1\r\nBE\r\n");
  const std::string name = dir.File("a.awl");
  EXPECT_EQ(Load(name), 1);
  EXPECT_EQ(RowText(1), "Filename : " + name + " Reading " + name + "...");
  EXPECT_EQ(RowText(4), " [   3] BE       - BE  .");
  EXPECT_EQ(RowText(25), " Instruction list was processed...");
  EXPECT_EQ(sh().load.STATUS, 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"U|E|1|0", "=|A|0|1", "BE||-1|-1"}));
}

TEST_F(LoaderTest, ProgressRowWhileALineWaitsForItsCorrection) {
  dir.Write("a.awl", "UE1.0\nUE1.1\nXX1.0\nBE\n");
  LoadUntilWaiting(dir.File("a.awl"));
  EXPECT_EQ(RowText(4), " [   3] XX1.0    - XX  1.0");
  EXPECT_EQ(RowText(6), " Error detected   - Operation unknown");
  EXPECT_EQ(RowText(8), " New Instruction:");
  EXPECT_EQ(console().WhereX(), 19);
  EXPECT_EQ(console().WhereY(), 8);
}

// How lines end and where the file ends; none of these files is rewritten.
TEST_F(LoaderTest, LineEndsCtrlZAndLongLines) {
  const struct {
    std::string contents;
    int status;
    std::vector<std::string> entries;
    int keys;
  } cases[] = {
      {"BE", 1, {"BE||-1|-1"}, 1},
      {"BE\r\n", 1, {"BE||-1|-1"}, 1},
      {"UE1.0\rBE\r", 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      {"UE1.0\nBE\n", 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      {"UE1.0\r\nBE\x1a" "UE1.1\r\n", 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      {"UE1.0\r\nBE\r\n\x1a\r\nUE1.1", 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      {"UNKT999.3XYZ\r\nBE", 1, {"UN|KT|999|3", "BE||-1|-1"}, 1},  // the first 9 characters count
      {std::string("UE1\0.0\nBE", 9), 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      // A byte order mark at the start of the file, as Notepad saves one, is no part of the first line.
      {"\xef\xbb\xbfUE1.0\r\nBE\r\n", 1, {"U|E|1|0", "BE||-1|-1"}, 1},
      {"\xef\xbb\xbf" "BE", 1, {"BE||-1|-1"}, 1},
      // A file that ends without a final "BE": two messages, one extra key between them.
      {"", 0, {}, 3},
      {"\x1a" "BE", 0, {}, 3},
      {"UE1.0\nBE\nUE1.1\n", 0, {"U|E|1|0", "BE||-1|-1", "U|E|1|1"}, 3},
      {"BE\nBEB", 0, {"BE||-1|-1", "BEB||-1|-1"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.contents));
    Fresh();
    sh().store = syntax::AWL_STORE{};
    dir.Write("a.awl", c.contents);
    EXPECT_EQ(Load(dir.File("a.awl")), c.keys);
    EXPECT_EQ(sh().load.STATUS, c.status);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(RowText(25), c.status == 1 ? " Instruction list was processed..." : " Instruction list has errors...");
    EXPECT_EQ(dir.Read("a.awl"), c.contents);
  }
}

TEST_F(LoaderTest, ACorrectedListIsRewrittenInNormalForm) {
  dir.Write("a.awl", "UE01.0\nLKZ7.1\r\nUNKT999.3XYZ\nXX\rO5.3\nBE");
  const std::string name = dir.File("a.awl");
  EXPECT_EQ(Load(name, "=A1.0\r"), 1);
  EXPECT_EQ(sh().load.STATUS, 1);
  EXPECT_TRUE(sh().load.KORREKTUR);
  EXPECT_EQ(RowText(6), "");
  EXPECT_EQ(RowText(8), "");
  EXPECT_EQ(RowText(25), " Instruction list was processed...");
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\r\nLKZ7\r\nUNKT999.3\r\n=A1.0\r\nO\r\nBE\r\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.awl"});  // no temporary file is left
}

// The mark an editor put at the start of the file is read as if absent, and the rewrite writes none.
TEST_F(LoaderTest, AListWithAByteOrderMarkIsRewrittenWithoutIt) {
  dir.Write("a.awl", "\xef\xbb\xbfUE1.0\r\nXX\r\nBE\r\n");
  EXPECT_EQ(Load(dir.File("a.awl"), "=A1.0\r"), 1);
  EXPECT_EQ(sh().load.STATUS, 1);
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\r\n=A1.0\r\nBE\r\n");
}

TEST_F(LoaderTest, AReplacementKeepsTheLineNumberAndIsCutToNineCharacters) {
  dir.Write("a.awl", "UE1.0\nXX\nBE\n");
  LoadUntilWaiting(dir.File("a.awl"), "BE123456789\r");  // cut to "BE1234567": -5
  EXPECT_EQ(sh().load.AW.view(), "BE1234567");
  EXPECT_EQ(RowText(4), " [   2] BE123456 - BE  1234567.");  // the echo starts on the ninth character
  EXPECT_EQ(RowText(6), " Error detected   - Operand u/o Segm./BitNo not ok");

  Fresh();
  sh().store = syntax::AWL_STORE{};
  EXPECT_EQ(Load(dir.File("a.awl"), "UNKT999.3XYZ\r"), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"U|E|1|0", "UN|KT|999|3", "BE||-1|-1"}));
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\r\nUNKT999.3\r\nBE\r\n");
}

TEST_F(LoaderTest, AStillFaultyReplacementIsJudgedAgain) {
  dir.Write("a.awl", "UE1.0\nXX\nBE\n");
  // Two blanks sort after one and are taken; the check refuses them as line 2, then the next answer.
  LoadUntilWaiting(dir.File("a.awl"), "  \r");
  EXPECT_EQ(RowText(4), " [   2]          -     .");
  EXPECT_EQ(RowText(6), " Error detected   - Operation unknown");

  Fresh();
  sh().store = syntax::AWL_STORE{};
  LoadUntilWaiting(dir.File("a.awl"), "  \rUE1\r");
  EXPECT_EQ(RowText(4), " [   2] UE1      - U E 1.");
  EXPECT_EQ(RowText(6), " Error detected   - Segment/BitNo wrong format");
  EXPECT_EQ(RowText(8), " New Instruction:");

  Fresh();
  sh().store = syntax::AWL_STORE{};
  EXPECT_EQ(Load(dir.File("a.awl"), "  \rUE1\rUE1.2\r"), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"U|E|1|0", "U|E|1|2", "BE||-1|-1"}));
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\r\nUE1.2\r\nBE\r\n");

  // A replacement that repeats the line before it is refused across lines, which ends the load.
  Fresh();
  sh().store = syntax::AWL_STORE{};
  dir.Write("a.awl", "UE1.0\nXX\nBE\n");
  EXPECT_EQ(Load(dir.File("a.awl"), "UE1.0\r"), 3);
  EXPECT_EQ(RowText(6), " Error detected   - Last 2 actual instruction ???");
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\nXX\nBE\n");
}

TEST_F(LoaderTest, ErrorsBetweenLinesEndTheLoadWithoutAPrompt) {
  const struct {
    const char* contents;
    const char* message;
  } cases[] = {
      {"UE1.0\nUE1.0\nBE\n", "Last 2 actual instruction ???"},
      {"U(\n=A1.0\nBE\n", "Too many or unbalanced ()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contents);
    Fresh();
    sh().store = syntax::AWL_STORE{};
    dir.Write("a.awl", c.contents);
    LoadUntilWaiting(dir.File("a.awl"));
    EXPECT_EQ(RowText(6), std::string(" Error detected   - ") + c.message);
    EXPECT_EQ(RowText(8), "");
    EXPECT_EQ(RowText(25), " Function aborted...");

    Fresh();
    EXPECT_EQ(Load(dir.File("a.awl")), 3);
    EXPECT_EQ(RowText(25), " Instruction list has errors...");
    EXPECT_LT(sh().load.STATUS, 0);
    EXPECT_EQ(dir.Read("a.awl"), c.contents);
  }
}

TEST_F(LoaderTest, AnAbandonedLoadWritesNothing) {
  const std::string contents = "XX\nQQ\nBE\n";
  // Enter alone, a single blank: not taken, even after an earlier line was replaced.
  for (const char* answers : {"UE1.0\r\r", "UE1.0\r \r", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(answers)));
    Fresh();
    sh().store = syntax::AWL_STORE{};
    dir.Write("a.awl", contents);
    EXPECT_EQ(Load(dir.File("a.awl"), answers), 3);
    EXPECT_EQ(sh().load.STATUS, -4);
    EXPECT_EQ(RowText(25), " Instruction list has errors...");
    EXPECT_EQ(dir.Read("a.awl"), contents);
  }
}

TEST_F(LoaderTest, FilesThatCannotBeReadTakeOneKey) {
  dir.Write("list", "BE\r\n");
  mkdir(dir.File("sub").c_str(), 0755);
  mkfifo(dir.File("fifo").c_str(), 0644);
  ASSERT_EQ(symlink("nowhere", dir.File("dangling").c_str()), 0);
  ASSERT_EQ(symlink("loop", dir.File("loop").c_str()), 0);
  const struct {
    std::string name;
    const char* message;
  } cases[] = {
      {dir.File("missing.awl"), " File not found..."},
      {dir.File("list/x"), " File not found..."},
      {dir.File("sub"), " File is a directory..."},
      {dir.File("fifo"), " Not a plain file..."},
      {"/dev/zero", " Not a plain file..."},
      {dir.File("dangling"), " File not found..."},
      {dir.File("loop"), " File cannot be opened..."},
      // A key without a character puts a NUL into the name; "list" itself must not be opened.
      {dir.File("list") + std::string("\0;", 2), " File not found..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    Fresh();
    sh().store = syntax::AWL_STORE{};
    sh().store.ANZAW = 7;
    EXPECT_EQ(Load(c.name), 1);
    EXPECT_EQ(RowText(25), c.message);
    EXPECT_EQ(sh().load.STATUS, 0);
    EXPECT_EQ(sh().store.ANZAW, 7);  // nothing was read
    EXPECT_EQ(RowText(4), "");
  }
}

// A typed character beyond ASCII arrives as its code page 437 byte ("ä" is 0x84); the file is found, and
// rewritten, under the name the locale spells. Where the locale has no spelling, the byte is the name.
TEST_F(LoaderTest, ANameBeyondAsciiIsSpelledAsTheLocaleSpellsIt) {
  const std::string saved = setlocale(LC_CTYPE, nullptr);
  const struct {
    const char* locale;
    std::string on_disk;
  } cases[] = {
      {"C", "\x84.awl"},
      {"C.UTF-8", "\xc3\xa4.awl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    if (setlocale(LC_CTYPE, c.locale) == nullptr) GTEST_SKIP() << "the machine has no locale " << c.locale;
    Fresh();
    sh().store = syntax::AWL_STORE{};
    dir.Write(c.on_disk, "XX\nBE\n");
    const int taken = Load(dir.File("\x84.awl"), "UE1.0\r");
    setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(RowText(25), " Instruction list was processed...");
    EXPECT_EQ(dir.Read(c.on_disk), "UE1.0\r\nBE\r\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{c.on_disk});
    unlink(dir.File(c.on_disk).c_str());
  }
}

TEST_F(LoaderTest, AFileWithoutReadPermissionIsRefused) {
  dir.Write("a.awl", "BE\n");
  chmod(dir.File("a.awl").c_str(), 0200);
  WithoutRootRights(dir.path(), [&] {
    EXPECT_EQ(Load(dir.File("a.awl")), 1);
    EXPECT_EQ(RowText(25), " No permission to read the file...");
    EXPECT_EQ(sh().load.STATUS, 0);
  });
}

TEST_F(LoaderTest, AnEmptyNameAbortsAndALaterEmptyNameForgetsTheList) {
  dir.Write("a.awl", "BE\n");
  EXPECT_EQ(Load(dir.File("a.awl")), 1);
  EXPECT_EQ(sh().load.STATUS, 1);
  EXPECT_EQ(Load(""), 1);
  EXPECT_EQ(RowText(1), "Filename :");
  EXPECT_EQ(RowText(25), " Function aborted...");
  EXPECT_EQ(sh().load.STATUS, 0);
  EXPECT_EQ(sh().store.ANZAW, 1);  // the store keeps what the last load put there
}

// Lines that alternate so that none repeats the one before it, then a final "BE".
std::string ListOf(int lines) {
  std::string text;
  for (int i = 1; i < lines; ++i) text += i % 2 ? "UE1.0\r\n" : "UE1.1\r\n";
  return text + "BE\r\n";
}

TEST_F(LoaderTest, TheStoreHoldsFiveHundredTwelveLinesAndNoMore) {
  dir.Write("full.awl", ListOf(512));
  EXPECT_EQ(Load(dir.File("full.awl")), 1);
  EXPECT_EQ(sh().load.STATUS, 1);
  EXPECT_EQ(sh().store.ANZAW, 512);
  EXPECT_EQ(RowText(4), " [ 512] BE       - BE  .");

  for (int lines : {513, 600}) {
    SCOPED_TRACE(lines);
    Fresh();
    sh().store = syntax::AWL_STORE{};
    dir.Write("long.awl", ListOf(lines));
    EXPECT_EQ(Load(dir.File("long.awl")), 1);
    EXPECT_EQ(RowText(25), " List has more than 512 lines...");
    EXPECT_EQ(sh().load.STATUS, 0);
    EXPECT_EQ(sh().store.ANZAW, 0);  // refused before the first line is checked
    EXPECT_EQ(dir.Read("long.awl"), ListOf(lines));
  }
}

// The count before the load decides; should a file grow while it is read, the store still ends at 512.
TEST_F(LoaderTest, ReadingStopsAtTheEndOfTheStore) {
  const std::string text = ListOf(600);
  sh().file.INFILE.file = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
  ASSERT_NE(sh().file.INFILE.file, nullptr);
  sh().store.AWL[syntax::kAwlSize] = {};
  shell::EINLESEN(sh());
  std::fclose(sh().file.INFILE.file);
  EXPECT_TRUE(sh().file.too_long);
  EXPECT_EQ(sh().store.ANZAW, syntax::kAwlSize);
  EXPECT_EQ(sh().load.STATUS, 0);
  EXPECT_EQ(sh().store.AWL[syntax::kAwlSize].OP.view(), "U");
}

TEST_F(LoaderTest, EveryByteValueIsJudgedWithoutHarm) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  dir.Write("bin", bytes + bytes);
  // Whatever the first line is refused for, Enter at the prompt (if any) abandons the load.
  int taken = Load(dir.File("bin"), "\r");
  EXPECT_GE(taken, 2);
  EXPECT_NE(sh().load.STATUS, 1);
  EXPECT_EQ(dir.Read("bin"), bytes + bytes);
}

TEST_F(LoaderTest, ThroughASymbolicLinkTheTargetIsRewrittenAndTheLinkKept) {
  mkdir(dir.File("real").c_str(), 0755);
  dir.Write("real/list.awl", "XX\nBE\n");
  chmod(dir.File("real/list.awl").c_str(), 0640);
  ASSERT_EQ(symlink("real/list.awl", dir.File("link.awl").c_str()), 0);
  EXPECT_EQ(Load(dir.File("link.awl"), "UE1.0\r"), 1);
  EXPECT_EQ(RowText(25), " Instruction list was processed...");

  struct stat st;
  ASSERT_EQ(lstat(dir.File("link.awl").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(dir.File("real/list.awl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Read("real/list.awl"), "UE1.0\r\nBE\r\n");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.awl", "real"}));
}

TEST_F(LoaderTest, AFailedRewriteLeavesTheOriginalAsItWas) {
  const std::string contents = "XX\nBE\n";
  dir.Write("a.awl", contents);
  // A limit on the size of files the program may write: the new text does not fit, as on a full disk.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4;
  sighandler_t old = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int taken = Load(dir.File("a.awl"), "UE1.0\r");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old);

  EXPECT_EQ(taken, 1);
  EXPECT_EQ(RowText(25), " File could not be rewritten (File too large), it is unchanged...");
  EXPECT_EQ(sh().load.STATUS, 0);
  EXPECT_EQ(dir.Read("a.awl"), contents);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.awl"});
}

// The directory lets no new file take the list's place, but the list may be written: a directory the
// user may not write, and a sticky one that keeps another user's file. The corrections are not lost: the
// new text is written over the old in place, and the message says so.
TEST_F(LoaderTest, AListTheDirectoryKeepsIsRewrittenInPlace) {
  const struct Case {
    const char* dir;
    mode_t mode;
  } cases[] = {{"ro", 0555}, {"sticky", 01777}};
  for (const Case& c : cases) {
    mkdir(dir.File(c.dir).c_str(), 0755);
    dir.Write(std::string(c.dir) + "/a.awl", "XX\nBE\n");
    chmod(dir.File(std::string(c.dir) + "/a.awl").c_str(), 0666);
    chmod(dir.File(c.dir).c_str(), c.mode);
  }
  // The sticky bit keeps the file of another user only: as anyone else but root, the file is one's own.
  const bool theirs = geteuid() == 0;
  WithoutRootRights(dir.path(), [&] {
    for (const Case& c : cases) {
      if (!theirs && c.mode == 01777) continue;
      SCOPED_TRACE(c.dir);
      Fresh();
      struct stat before {};
      ASSERT_EQ(stat(dir.File(std::string(c.dir) + "/a.awl").c_str(), &before), 0);
      EXPECT_EQ(Load(dir.File(std::string(c.dir) + "/a.awl"), "UE1.0\r"), 1);
      EXPECT_EQ(RowText(25), " Instruction list was processed (rewritten in place)...");
      EXPECT_EQ(sh().load.STATUS, 1);
      EXPECT_EQ(dir.Read(std::string(c.dir) + "/a.awl"), "UE1.0\r\nBE\r\n");
      struct stat after {};
      ASSERT_EQ(stat(dir.File(std::string(c.dir) + "/a.awl").c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino) << "written over, not replaced";
      EXPECT_EQ(dir.Entries(c.dir), std::vector<std::string>{"a.awl"});
    }
  });
  for (const Case& c : cases) chmod(dir.File(c.dir).c_str(), 0755);
}

// The directory would allow the new file and the rename, but the file itself is write-protected: the
// protection holds, directly and through a symbolic link.
TEST_F(LoaderTest, AWriteProtectedFileIsNotReplaced) {
  dir.Write("a.awl", "XX\nBE\n");
  chmod(dir.File("a.awl").c_str(), 0444);
  ASSERT_EQ(symlink("a.awl", dir.File("link.awl").c_str()), 0);
  WithoutRootRights(dir.path(), [&] {
    for (const char* name : {"a.awl", "link.awl"}) {
      SCOPED_TRACE(name);
      Fresh();
      sh().store = syntax::AWL_STORE{};
      EXPECT_EQ(Load(dir.File(name), "UE1.0\r"), 1);
      EXPECT_EQ(RowText(25), " File could not be rewritten (Permission denied), it is unchanged...");
      EXPECT_EQ(sh().load.STATUS, 0);
    }
  });
  EXPECT_EQ(dir.Read("a.awl"), "XX\nBE\n");
  struct stat st;
  ASSERT_EQ(stat(dir.File("a.awl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.awl", "link.awl"}));
}

// The file is removed while the dialog waits for its correction: the corrected list is the only copy
// now, and is written under the name as a new file, made where nothing has taken the file's place.
TEST_F(LoaderTest, AFileRemovedWhileTheDialogWaitsIsWrittenAnew) {
  constexpr int64_t kAnswered = 5000000;
  const std::string processed = " Instruction list was processed...";
  const struct Case {
    const char* what;
    const char* name;                                    // typed at "Filename : "
    std::function<void(const e2e::TempDir&)> meanwhile;  // done while the dialog waits
    std::string message;
    const char* written;  // where the list is then, or nothing
    std::vector<std::string> entries, in_sub;
  } cases[] = {
      {"the file", "a.awl", [](const e2e::TempDir& d) { unlink(d.File("a.awl").c_str()); }, processed, "a.awl",
       {"a.awl", "link.awl", "sub"}, {"list.awl"}},
      {"the file a symbolic link points to: the link stays", "link.awl",
       [](const e2e::TempDir& d) { unlink(d.File("sub/list.awl").c_str()); }, processed, "sub/list.awl",
       {"a.awl", "link.awl", "sub"}, {"list.awl"}},
      {"the file and its directory", "sub/list.awl",
       [](const e2e::TempDir& d) {
         unlink(d.File("sub/list.awl").c_str());
         rmdir(d.File("sub").c_str());
       },
       " File could not be written (No such file or directory), it is gone...", nullptr, {"a.awl", "link.awl"}, {}},
  };
  const mode_t saved_mask = umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir here;
    mkdir(here.File("sub").c_str(), 0755);
    here.Write("a.awl", "XX\nUE01.1\nBE\n");
    here.Write("sub/list.awl", "XX\nUE01.1\nBE\n");
    ASSERT_EQ(symlink("sub/list.awl", here.File("link.awl").c_str()), 0);
    Fresh();
    sh().store = syntax::AWL_STORE{};
    const int64_t answered = keys.now() + kAnswered;  // the clock goes on from one case to the next
    keys.ActAt(answered, [&] { c.meanwhile(here); });
    EXPECT_EQ(Load(here.File(c.name), "UE1.0\r", answered), 1);
    EXPECT_EQ(RowText(25), c.message);
    EXPECT_EQ(sh().load.STATUS, c.written ? 1 : 0);
    if (c.written) {
      EXPECT_EQ(here.Read(c.written), "UE1.0\r\nUE1.1\r\nBE\r\n");
      struct stat st;
      ASSERT_EQ(stat(here.File(c.written).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u) << "the permissions of a new file";
    }
    EXPECT_EQ(here.Entries(), c.entries);
    EXPECT_EQ(here.Entries("sub"), c.in_sub);
    struct stat link;
    ASSERT_EQ(lstat(here.File("link.awl").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
  }
  umask(saved_mask);
}

// Not even a new file can be written: the room runs out, as on a full disk. Nothing is left behind.
TEST_F(LoaderTest, AFileRemovedThatCannotBeWrittenAgainSaysItIsGone) {
  dir.Write("a.awl", "XX\nBE\n");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  sighandler_t old = signal(SIGXFSZ, SIG_IGN);
  keys.ActAt(5000000, [&] {
    unlink(dir.File("a.awl").c_str());
    rlimit small = saved;
    small.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &small);
  });
  const int taken = Load(dir.File("a.awl"), "UE1.0\r", 5000000);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(RowText(25), " File could not be written (File too large), it is gone...");
  EXPECT_EQ(sh().load.STATUS, 0);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

// While the dialog waits, the name comes to lead elsewhere: to a file someone wants overwritten, through a
// symbolic link put in the list's place; to a directory; to another version of the list; or the list is
// written in place. Nothing is ever written through the name then: the corrections are saved beside it
// as a new file, NAME.corrected, or the next free NAME.corrected.N, and everything else stays as it was.
TEST_F(LoaderTest, TheRewriteGoesOnlyToTheFileThatWasRead) {
  constexpr int64_t kAnswered = 5000000;
  const std::string corrected = "UE1.0\r\nUE1.1\r\nBE\r\n";
  const std::string read = "XX\nUE01.1\nBE\n";
  const struct Case {
    const char* what;
    const char* name;                                    // typed at "Filename : "
    std::function<void(const e2e::TempDir&)> meanwhile;  // done while the dialog waits
    const char* saved_as;                                // where the corrections are
    std::vector<std::pair<std::string, std::string>> untouched;  // files and what they hold at the end
  } cases[] = {
      {"a symbolic link to another file in its place", "a.awl",
       [](const e2e::TempDir& d) {
         unlink(d.File("a.awl").c_str());
         symlink("victim", d.File("a.awl").c_str());
       },
       "a.awl.corrected", {{"victim", "precious"}}},
      {"a directory in its place", "a.awl",
       [](const e2e::TempDir& d) {
         unlink(d.File("a.awl").c_str());
         mkdir(d.File("a.awl").c_str(), 0755);
       },
       "a.awl.corrected", {{"victim", "precious"}}},
      {"another version saved by an editor", "a.awl",
       [](const e2e::TempDir& d) {
         d.Write("a.new", "BE\n");
         rename(d.File("a.new").c_str(), d.File("a.awl").c_str());
       },
       "a.awl.corrected", {{"a.awl", "BE\n"}}},
      {"the list written in place", "a.awl", [](const e2e::TempDir& d) { d.Write("a.awl", "UE2.0\nBE\n"); },
       "a.awl.corrected", {{"a.awl", "UE2.0\nBE\n"}}},
      {"the file behind a link swapped for a link to another file", "link.awl",
       [](const e2e::TempDir& d) {
         unlink(d.File("sub/list.awl").c_str());
         symlink("../victim", d.File("sub/list.awl").c_str());
       },
       "link.awl.corrected", {{"victim", "precious"}}},
      {"the first names for the corrections taken, one by a link that dangles", "a.awl",
       [](const e2e::TempDir& d) {
         mkdir(d.File("a.awl.corrected").c_str(), 0755);
         symlink("planted", d.File("a.awl.corrected.2").c_str());
         unlink(d.File("a.awl").c_str());
         mkdir(d.File("a.awl").c_str(), 0755);
       },
       "a.awl.corrected.3", {{"victim", "precious"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir here;
    mkdir(here.File("sub").c_str(), 0755);
    here.Write("a.awl", read);
    here.Write("sub/list.awl", read);
    here.Write("victim", "precious");
    ASSERT_EQ(symlink("sub/list.awl", here.File("link.awl").c_str()), 0);
    Fresh();
    sh().store = syntax::AWL_STORE{};
    const int64_t answered = keys.now() + kAnswered;
    keys.ActAt(answered, [&] { c.meanwhile(here); });
    EXPECT_EQ(Load(here.File(c.name), "UE1.0\r", answered), 1);
    EXPECT_EQ(RowText(25), " List changed on disk, corrections saved as " + std::string(c.saved_as) + "...");
    EXPECT_EQ(sh().load.STATUS, 1) << "the corrected list is loaded, and on the disk";
    EXPECT_EQ(here.Read(c.saved_as), corrected);
    for (const auto& [file, holds] : c.untouched) EXPECT_EQ(here.Read(file), holds) << file;
    EXPECT_EQ(access(here.File("planted").c_str(), F_OK), -1);
    for (const std::string& entry : here.Entries()) EXPECT_NE(entry[0], '.') << "left over: " << entry;
  }
}

// A list of several names is rewritten in place, so that each of its names has the corrections.
TEST_F(LoaderTest, AListOfSeveralNamesIsRewrittenUnderEach) {
  dir.Write("a.awl", "XX\nBE\n");
  ASSERT_EQ(link(dir.File("a.awl").c_str(), dir.File("b.awl").c_str()), 0);
  EXPECT_EQ(Load(dir.File("a.awl"), "UE1.0\r"), 1);
  EXPECT_EQ(RowText(25), " Instruction list was processed...");
  EXPECT_EQ(dir.Read("a.awl"), "UE1.0\r\nBE\r\n");
  EXPECT_EQ(dir.Read("b.awl"), "UE1.0\r\nBE\r\n");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.awl", "b.awl"}));
}

// The menu and the loader together: "2" loads first when no list is loaded, and a later load that
// fails, even one given an empty name, leaves no list to simulate.
TEST_F(LoaderTest, TheMenuSimulatesOnlyAfterALoadThatEndedWell) {
  setenv("OMRIX_PRN", dir.File("PRN").c_str(), 1);
  dir.Write("a.awl", "UE1.0\n=A1.0\nBE\n");
  int simulations = 0;
  syntax::AWL_STORE simulated;
  const std::string name = dir.File("a.awl");
  keys.Type("2\r" + name + "\r#");  // loads, then simulates
  keys.Type("2\r");                   // simulates again at once
  keys.Type("1\r\r#");                // an empty name
  keys.Type("2\r\r#");                // asks for a file again; empty: no simulation
  keys.Type("3\r");
  shell::MainMenu(sh(), [&](uint64_t) {
    ++simulations;
    simulated = sh().store;
  });
  unsetenv("OMRIX_PRN");
  EXPECT_EQ(simulations, 2);
  EXPECT_EQ(sh().load.STATUS, 0);
  // The simulation runs the list the menu's load filled.
  EXPECT_EQ(simulated.ANZAW, 3);
  EXPECT_EQ(simulated.AWL[2].OP.view(), "=");
  EXPECT_EQ(simulated.AWL[2].SEGMENT, 1);
}

}  // namespace
