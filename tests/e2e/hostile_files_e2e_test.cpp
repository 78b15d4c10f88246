// Files no one should hand the loader, handed to the real program in a terminal: whatever comes, the
// person sees a message, gets back to the menu with the keys it asks for, the program ends normally, and
// no file is damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;

// A message on row 25 and the number of keys pressed while it stands there.
struct Step {
  std::string text;
  int keys;
};

// Opens the loader from the menu and types the name.
void StartLoad(e2e::Tmux& t, const std::string& name) {
  std::string seen;
  ASSERT_TRUE(e2e::ChooseAndName(t, "1", name, &seen)) << seen;
}

void PassMessages(e2e::Tmux& t, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    ASSERT_TRUE(t.WaitForRow(25, s.text)) << t.Screen();
    EXPECT_EQ(t.Row(25), s.text);
    for (int k = 0; k < s.keys; ++k) t.Type("x");
  }
}

// The menu is back with nothing typed on its row 4, so no key was left over, and "3" ends the program.
void MenuBackAndExit(e2e::Tmux& t) {
  ASSERT_TRUE(t.WaitForRow(1, "1=Read AWL")) << t.Screen();
  ASSERT_TRUE(t.WaitForRow(3, "3=Exit")) << t.Screen();
  EXPECT_EQ(t.Row(4), "");
  t.Type("3");
  t.Keys({"Enter"});
  EXPECT_EQ(t.WaitExit(), 0) << t.Screen();
}

// Bytes of every value from a fixed seed (the engine's output is the same everywhere), with NULs among
// them and one in front, so that the first line is an unknown operation whatever follows.
std::string BinaryBytes() {
  std::mt19937 engine(20261222);
  std::string bytes(1, '\0');
  for (int i = 1; i < 4096; ++i) bytes += static_cast<char>(i % 50 == 0 ? 0 : engine() & 0xFF);
  return bytes;
}

std::string ListOf(int lines) {
  std::string text;
  for (int i = 1; i < lines; ++i) text += i % 2 ? "UE1.0\r\n" : "UE1.1\r\n";
  return text + "BE\r\n";
}

const std::string kAborted = " Function aborted...";
const std::string kHasErrors = " Instruction list has errors...";
const std::string kProcessed = " Instruction list was processed...";

TEST(HostileFilesE2e, EachFileGetsAMessageAndTheProgramGoesOn) {
  const std::string huge = "XX" + std::string(1 << 20, 'z') + "\r\n";
  const struct Case {
    const char* what;
    std::string name;     // typed at "Filename : "
    std::string file;     // the file written first (none when empty)
    std::string contents;
    std::string progress;  // row 4 while the dialog waits, or when the first message shows
    std::string error;     // the message of the dialog on row 6, empty: no dialog
    std::string answer;    // typed at "New Instruction: "
    std::vector<Step> steps;
    std::string after;     // the file's contents at the end
  } cases[] = {
      {"an empty file", "empty.awl", "empty.awl", "", "", "", "", {{kHasErrors, 3}}, ""},
      {"random bytes with NULs", "bin", "bin", BinaryBytes(), " [   1] ", "Operation unknown", "",
       {{kAborted, 2}, {kHasErrors, 1}}, BinaryBytes()},
      // One line of a megabyte: only its first 9 characters are judged, the rest never becomes a line.
      {"a single huge line", "huge.awl", "huge.awl", huge, " [   1] XXzzzzzz - XXzzzzzzz  .", "Operation unknown",
       "BE", {{kProcessed, 1}}, "BE\r\n"},
      {"600 lines", "long.awl", "long.awl", ListOf(600), "", "", "", {{" List has more than 512 lines...", 1}},
       ListOf(600)},
      {"NUL bytes in lines", "nul.awl", "nul.awl", std::string("UE1\0.0\r\nU\0E1.1\r\nBE\r\n", 19),
       " [   2] U E1.1   - U  E 1.1", "Operation unknown", "UE1.1", {{kProcessed, 1}},
       "UE1.0\r\nUE1.1\r\nBE\r\n"},
      // Typed beyond ASCII, the name must still reach the file as the file system spells it.
      {"a name beyond ASCII", "\u00e4rger.awl", "\u00e4rger.awl", "XX\nBE\n", " [   1] XX       - XX  .",
       "Operation unknown", "UE1.0", {{kProcessed, 1}}, "UE1.0\r\nBE\r\n"},
      {"a directory", "sub", "", "", "", "", "", {{" File is a directory...", 1}}, ""},
      {"a missing file", "missing.awl", "", "", "", "", "", {{" File not found...", 1}}, ""},
      // A plain file that claims no size and reads on without end: refused by its bytes.
      {"a file without end", "/proc/self/pagemap", "", "", "", "", "", {{" List has more than 4194304 bytes...", 1}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    if (!c.file.empty()) dir.Write(c.file, c.contents);
    mkdir(dir.File("sub").c_str(), 0755);
    e2e::Tmux t(kOmrix, dir.path());
    StartLoad(t, c.name);
    if (HasFatalFailure()) return;
    if (!c.error.empty()) {
      ASSERT_TRUE(t.WaitForRow(8, " New Instruction:")) << t.Screen();
      EXPECT_EQ(t.Row(1), "Filename : " + c.name + " Reading " + c.name + "...");
      EXPECT_EQ(t.Row(4).substr(0, c.progress.size()), c.progress);
      EXPECT_EQ(t.Row(6), " Error detected   - " + c.error);
      t.Type(c.answer);
      t.Keys({"Enter"});
    } else {
      ASSERT_TRUE(t.WaitForRow(25, c.steps.front().text)) << t.Screen();
      EXPECT_EQ(t.Row(1), "Filename : " + c.name + " Reading " + c.name + "...");
      EXPECT_EQ(t.Row(4), c.progress);
      EXPECT_EQ(t.Row(6), "");
    }
    PassMessages(t, c.steps);
    if (HasFatalFailure()) return;
    MenuBackAndExit(t);
    if (!c.file.empty()) {
      EXPECT_EQ(dir.Read(c.file), c.after);
    }
    for (const std::string& n : dir.Entries()) EXPECT_NE(n.rfind(".awl-", 0), 0u) << "left over: " << n;
  }
}

TEST(HostileFilesE2e, ThroughASymbolicLinkTheTargetIsRewrittenAndTheLinkStays) {
  e2e::TempDir dir;
  mkdir(dir.File("real").c_str(), 0755);
  dir.Write("real/list.awl", "XX\nUE01.1\nBE\n");
  ASSERT_EQ(symlink("real/list.awl", dir.File("link.awl").c_str()), 0);
  e2e::Tmux t(kOmrix, dir.path());
  StartLoad(t, "link.awl");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(t.WaitForRow(8, " New Instruction:")) << t.Screen();
  EXPECT_EQ(t.Row(6), " Error detected   - Operation unknown");
  t.Type("UE1.0");
  t.Keys({"Enter"});
  ASSERT_TRUE(t.WaitForRow(25, kProcessed)) << t.Screen();
  EXPECT_EQ(t.Row(4), " [   3] BE       - BE  .");
  EXPECT_EQ(t.Row(6), "");
  PassMessages(t, {{kProcessed, 1}});
  if (HasFatalFailure()) return;
  MenuBackAndExit(t);

  struct stat st;
  ASSERT_EQ(lstat(dir.File("link.awl").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  char target[64] = {};
  ASSERT_GT(readlink(dir.File("link.awl").c_str(), target, sizeof target - 1), 0);
  EXPECT_STREQ(target, "real/list.awl");
  EXPECT_EQ(dir.Read("real/list.awl"), "UE1.0\r\nUE1.1\r\nBE\r\n");
  EXPECT_EQ(dir.Entries("real"), std::vector<std::string>{"list.awl"});
}

// A directory where no new file can be made, while the file in it may be written: the corrections are not
// lost, the list is written over in place and the message says so. A file that may not be written itself
// is left as it was, and the message says why. Root passes permission checks, so under root the directory
// or the file is made immutable, or omrix runs as user nobody; each way the machine allows is tried.
TEST(HostileFilesE2e, ARewriteTheDirectoryDoesNotAllowIsMadeInPlace) {
  const bool root = geteuid() == 0;
  const std::vector<std::string> as_nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  struct Way {
    const char* name;
    std::function<bool(const e2e::TempDir&)> prepare;  // false: not possible here
    std::string command;
    std::function<void(const e2e::TempDir&)> undo;
    std::string message;
    std::string after;  // the list's content at the end
  };
  std::string nobody_command;
  for (const auto& a : as_nobody) nobody_command += a + " ";
  nobody_command += e2e::ShellQuote(kOmrix);
  // Made immutable where the flag really holds on this file system.
  const auto immutable = [&](const e2e::TempDir& d, const std::string& name) {
    if (!root || e2e::Run({"chattr", "+i", d.File(name)}).status != 0) return false;
    struct stat st;
    const bool holds = stat(d.File(name).c_str(), &st) == 0 && chmod(d.File(name).c_str(), st.st_mode & 07777) != 0;
    if (!holds) e2e::Run({"chattr", "-i", d.File(name)});
    return holds;
  };
  // As user nobody, who may run omrix and write the list but not the directory (nor the list, `writable`
  // false).
  const auto unwritable = [&](const e2e::TempDir& d, bool writable) {
    if (chmod(d.path().c_str(), 0755) != 0 || chmod(d.File("ro").c_str(), 0555) != 0) return false;
    if (!writable && chmod(d.File("ro/a.awl").c_str(), 0444) != 0) return false;
    if (!root) return true;
    std::vector<std::string> probe = as_nobody;
    probe.insert(probe.end(), {"sh", "-c", std::string("test -x \"$0\" && ") + (writable ? "" : "! ") +
                                               "test -w \"$1\" && ! test -w \"$2\"",
                               kOmrix, d.File("ro/a.awl"), d.File("ro")});
    return e2e::Run(probe).status == 0;
  };
  const std::string in_place = " Instruction list was processed (rewritten in place)...";
  const std::vector<Way> ways = {
      {"immutable directory", [&](const e2e::TempDir& d) { return immutable(d, "ro"); }, kOmrix,
       [](const e2e::TempDir& d) { e2e::Run({"chattr", "-i", d.File("ro")}); }, in_place, "UE1.0\r\nBE\r\n"},
      {"directory without write permission", [&](const e2e::TempDir& d) { return unwritable(d, true); },
       root ? nobody_command : kOmrix, [](const e2e::TempDir& d) { chmod(d.File("ro").c_str(), 0755); }, in_place,
       "UE1.0\r\nBE\r\n"},
      {"immutable file", [&](const e2e::TempDir& d) { return immutable(d, "ro/a.awl"); }, kOmrix,
       [](const e2e::TempDir& d) { e2e::Run({"chattr", "-i", d.File("ro/a.awl")}); },
       " File could not be rewritten (Operation not permitted), it is unchanged...", "XX\nBE\n"},
      {"write-protected file in a directory without write permission",
       [&](const e2e::TempDir& d) { return unwritable(d, false); }, root ? nobody_command : kOmrix,
       [](const e2e::TempDir& d) { chmod(d.File("ro").c_str(), 0755); },
       " File could not be rewritten (Permission denied), it is unchanged...", "XX\nBE\n"},
  };
  int tried = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    e2e::TempDir dir;
    mkdir(dir.File("ro").c_str(), 0755);
    dir.Write("ro/a.awl", "XX\nBE\n");
    chmod(dir.File("ro/a.awl").c_str(), 0666);
    if (!way.prepare(dir)) continue;
    ++tried;
    {
      e2e::Tmux t(way.command, dir.path());
      StartLoad(t, "ro/a.awl");
      if (!HasFatalFailure()) {
        EXPECT_TRUE(t.WaitForRow(8, " New Instruction:")) << t.Screen();
        t.Type("UE1.0");
        t.Keys({"Enter"});
        PassMessages(t, {{way.message, 1}});
        if (!HasFatalFailure()) MenuBackAndExit(t);
      }
    }
    way.undo(dir);
    EXPECT_EQ(dir.Read("ro/a.awl"), way.after);
    EXPECT_EQ(dir.Entries("ro"), std::vector<std::string>{"a.awl"});
    if (HasFatalFailure()) return;
  }
  if (tried == 0) GTEST_SKIP() << "no way to make a directory unwritable here: chattr does not hold and "
                                  "omrix cannot run as user nobody";
}

// The rewrite on a full disk and on a read-only file system says why it could not happen, on file systems
// of the test's own in a mount namespace of its own.
TEST(HostileFilesE2e, ARewriteOnAFullOrReadOnlyDiskSaysWhy) {
  const struct Case {
    const char* what;
    std::string prepare;  // for sh, in the directory d, once the list is there
    std::string message;
  } cases[] = {
      {"a full disk", "head -c 1000000 /dev/zero > d/fill 2>/dev/null; ",
       " File could not be rewritten (No space left on device), it is unchanged..."},
      {"a read-only file system", "mount -o remount,ro d && ",
       " File could not be rewritten (Read-only file system), it is unchanged..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::TempDir dir;
    mkdir(dir.File("d").c_str(), 0755);
    const std::string script = "mount -t tmpfs -o size=64k tmpfs d || { echo no namespace; sleep 60; }; "
                               "printf 'XX\\nBE\\n' > d/a.awl && " +
                               c.prepare + "exec " + e2e::ShellQuote(kOmrix);
    e2e::Tmux t("unshare --mount sh -c " + e2e::ShellQuote(script), dir.path());
    if (!t.WaitFor("1=Read AWL", 5000)) {
      if (t.Screen().find("no namespace") != std::string::npos || t.Screen().find("unshare") != std::string::npos)
        GTEST_SKIP() << "no mount namespace of its own here: " << t.Screen();
      FAIL() << t.Screen();
    }
    StartLoad(t, "d/a.awl");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.WaitForRow(8, " New Instruction:")) << t.Screen();
    t.Type("UE1.0");
    t.Keys({"Enter"});
    PassMessages(t, {{c.message, 1}});
    if (HasFatalFailure()) return;
    MenuBackAndExit(t);
  }
}

}  // namespace
