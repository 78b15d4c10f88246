// The one writer of files: what becomes of whatever a name leads to (a plain file, a link, a file of several
// names, a device, a FIFO, standard output), each failure as data with the system's reason, and nothing
// left behind, on file systems with unnamed files and on those without.
#include "files/atomic_file.h"
#include "files/hidden_names.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/devices.h"
#include "tests/support/tmux.h"
#include "tests/support/unprivileged.h"

namespace {

using Why = files::WriteFailure::Why;

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

bool WriteWhole(const std::string& path, const files::WriteRules& rules, const std::string& text,
                files::WriteFailure* failure = nullptr, const files::Expect& expect = {}) {
  files::AtomicFile file;
  const bool ok = file.Open(path, rules, expect) && file.Write(text) && file.Commit();
  if (failure != nullptr) *failure = file.failure();
  return ok;
}

// Each test runs both ways a plain file can be put in place: through an unnamed file, and through a hidden
// named one where the file system has no unnamed files.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { files::UseNamedTemporaryFiles(GetParam()); }
  void TearDown() override { files::UseNamedTemporaryFiles(false); }
  e2e::TempDir dir;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

TEST_P(AtomicFileTest, APlainFileIsReplacedWholeKeepingWhatItWas) {
  const mode_t mask = umask(022);
  dir.Write("private.vcd", "old");
  chmod(dir.File("private.vcd").c_str(), 0600);
  mkdir(dir.File("real").c_str(), 0755);
  dir.Write("real/linked.vcd", "old");
  ASSERT_EQ(symlink("real/linked.vcd", dir.File("link.vcd").c_str()), 0);
  ASSERT_EQ(symlink("real/made.vcd", dir.File("dangling.vcd").c_str()), 0);
  dir.Write("one.vcd", "old");
  ASSERT_EQ(link(dir.File("one.vcd").c_str(), dir.File("two.vcd").c_str()), 0);

  // A reader of the old file keeps reading the old content: it is replaced, not overwritten.
  const int reader = open(dir.File("private.vcd").c_str(), O_RDONLY);
  const ino_t old_inode = StatOf(dir.File("private.vcd")).st_ino;
  for (const char* name : {"private.vcd", "link.vcd", "dangling.vcd", "one.vcd", "new.vcd"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(WriteWhole(dir.File(name), files::kOutputRules, "new"));
  }
  char seen[8] = {};
  EXPECT_EQ(pread(reader, seen, sizeof seen, 0), 3);
  EXPECT_STREQ(seen, "old");
  close(reader);

  EXPECT_EQ(dir.Read("private.vcd"), "new");
  EXPECT_NE(StatOf(dir.File("private.vcd")).st_ino, old_inode);
  EXPECT_EQ(StatOf(dir.File("private.vcd")).st_mode & 07777, 0600u) << "its permissions are kept";
  // Through a link the file it leads to is written, also one that is not there yet; the links stay.
  EXPECT_EQ(dir.Read("real/linked.vcd"), "new");
  EXPECT_EQ(dir.Read("real/made.vcd"), "new");
  for (const char* name : {"link.vcd", "dangling.vcd"}) {
    struct stat st {};
    ASSERT_EQ(lstat(dir.File(name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
  }
  // A file of two names is rewritten in place, so both see the new content.
  EXPECT_EQ(dir.Read("one.vcd"), "new");
  EXPECT_EQ(dir.Read("two.vcd"), "new");
  EXPECT_EQ(StatOf(dir.File("one.vcd")).st_ino, StatOf(dir.File("two.vcd")).st_ino);
  // A new file has the permissions any new file gets.
  EXPECT_EQ(StatOf(dir.File("new.vcd")).st_mode & 07777, 0644u);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"dangling.vcd", "link.vcd", "new.vcd", "one.vcd",
                                                     "private.vcd", "real", "two.vcd"}))
      << "no temporary file is left";
  EXPECT_EQ(dir.Entries("real"), (std::vector<std::string>{"linked.vcd", "made.vcd"}));
  umask(mask);
}

// The owner and group stay where the user may set them: root may, and keeps them; a write-protected file is
// refused to a user as a redirection refuses it, while root, whom a redirection lets write it, replaces it
// and the protection stays.
TEST_P(AtomicFileTest, OwnerAndProtectionAreKept) {
  dir.Write("theirs.vcd", "old");
  dir.Write("protected.vcd", "old");
  chmod(dir.File("protected.vcd").c_str(), 0444);
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.File("theirs.vcd").c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    EXPECT_TRUE(WriteWhole(dir.File("theirs.vcd"), files::kOutputRules, "new"));
    EXPECT_EQ(dir.Read("theirs.vcd"), "new");
    EXPECT_EQ(StatOf(dir.File("theirs.vcd")).st_uid, testing_support::kNobody);
    EXPECT_EQ(StatOf(dir.File("theirs.vcd")).st_gid, testing_support::kNobody);
    dir.Write("root.vcd", "old");
    chmod(dir.File("root.vcd").c_str(), 0444);
    EXPECT_TRUE(WriteWhole(dir.File("root.vcd"), files::kOutputRules, "new"));
    EXPECT_EQ(dir.Read("root.vcd"), "new");
    EXPECT_EQ(StatOf(dir.File("root.vcd")).st_mode & 07777, 0444u);
    ASSERT_EQ(chown(dir.File("protected.vcd").c_str(), testing_support::kNobody, testing_support::kNobody), 0);
  }
  testing_support::WithoutRootRights(dir.path(), [&] {
    for (const files::WriteRules& rules : {files::kOutputRules, files::kListRules}) {
      files::WriteFailure failure;
      EXPECT_FALSE(WriteWhole(dir.File("protected.vcd"), rules, "new", &failure));
      EXPECT_EQ(files::InPlainWords(failure), "cannot be written (Permission denied)");
      EXPECT_TRUE(failure.existed);
      EXPECT_EQ(files::CheckWritable(dir.File("protected.vcd"), rules).error, EACCES);
    }
  });
  EXPECT_EQ(dir.Read("protected.vcd"), "old");
  EXPECT_EQ(StatOf(dir.File("protected.vcd")).st_mode & 07777, 0444u);
}

// A directory that lets no new file take the place of a file the user may write: one the user may not
// write in, and a sticky one that keeps another user's file (which a rename over it would be refused
// after the whole content was made). An output is refused by the check before anything is written; a
// list, whose content would be lost, is written over in place, as much as it is in one write.
TEST_P(AtomicFileTest, AFileTheDirectoryKeepsIsRefusedOrWrittenInPlace) {
  const struct Case {
    const char* dir;
    mode_t mode;
    int error;
  } cases[] = {{"ro", 0555, EACCES}, {"sticky", 01777, EPERM}};
  for (const Case& c : cases) {
    mkdir(dir.File(c.dir).c_str(), 0755);
    dir.Write(std::string(c.dir) + "/f", "old content");
    chmod(dir.File(std::string(c.dir) + "/f").c_str(), 0666);
    chmod(dir.File(c.dir).c_str(), c.mode);
  }
  // As anyone but root the file is one's own, which the sticky bit does not keep.
  const bool theirs = geteuid() == 0;
  testing_support::WithoutRootRights(dir.path(), [&] {
    for (const Case& c : cases) {
      if (!theirs && c.mode == 01777) continue;
      SCOPED_TRACE(c.dir);
      const std::string path = dir.File(std::string(c.dir) + "/f");
      EXPECT_EQ(files::CheckWritable(path, files::kOutputRules).error, c.error);
      files::WriteFailure failure;
      EXPECT_FALSE(WriteWhole(path, files::kOutputRules, "new", &failure));
      EXPECT_EQ(failure.error, c.error);
      EXPECT_EQ(dir.Read(std::string(c.dir) + "/f"), "old content");

      EXPECT_EQ(files::CheckWritable(path, files::kListRules).why, Why::kNone);
      const ino_t inode = StatOf(path).st_ino;
      files::AtomicFile file;
      ASSERT_TRUE(file.Open(path, files::kListRules));
      EXPECT_TRUE(file.in_place_instead());
      EXPECT_TRUE(file.Write("new"));
      EXPECT_TRUE(file.Commit());
      EXPECT_TRUE(file.in_place_instead());
      EXPECT_EQ(dir.Read(std::string(c.dir) + "/f"), "new");
      EXPECT_EQ(StatOf(path).st_ino, inode);
      EXPECT_EQ(dir.Entries(c.dir), std::vector<std::string>{"f"});
    }
  });
  for (const Case& c : cases) chmod(dir.File(c.dir).c_str(), 0755);
}

// A device, a FIFO or standard output is written in place and stays what it is; a directory, a block
// device or a socket is refused with its reason.
TEST_P(AtomicFileTest, WhatIsNoPlainFileIsWrittenInPlaceOrRefused) {
  const std::string null = testing_support::OwnDevice(dir.path(), "null");
  const std::string full = testing_support::OwnDevice(dir.path(), "full");
  const struct stat null_before = StatOf(null);
  EXPECT_TRUE(WriteWhole(null, files::kOutputRules, "into nothing"));
  const struct stat null_after = StatOf(null);
  EXPECT_TRUE(S_ISCHR(null_after.st_mode));
  EXPECT_EQ(null_after.st_ino, null_before.st_ino);
  EXPECT_EQ(null_after.st_rdev, null_before.st_rdev);

  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  std::string through;
  std::thread reader([&] {
    std::FILE* in = std::fopen(dir.File("pipe").c_str(), "rb");
    for (int c; in != nullptr && (c = std::fgetc(in)) != EOF;) through.push_back(static_cast<char>(c));
    if (in != nullptr) std::fclose(in);
  });
  EXPECT_TRUE(WriteWhole(dir.File("pipe"), files::kOutputRules, "a trace"));
  reader.join();
  EXPECT_EQ(through, "a trace");
  EXPECT_TRUE(S_ISFIFO(StatOf(dir.File("pipe")).st_mode));

  mkdir(dir.File("sub").c_str(), 0755);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sock_path = dir.File("sock");
  ASSERT_LT(sock_path.size(), sizeof address.sun_path);
  sock_path.copy(address.sun_path, sock_path.size());
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct Case {
    std::string path;
    std::string words;
  } refused[] = {
      {dir.File("sub"), "cannot be written (Is a directory)"},
      {dir.File("sub/"), "cannot be written (Is a directory)"},
      {dir.File("new/"), "cannot be written (Is a directory)"},
      {dir.File("sock"), "cannot be written (is a socket)"},
      {full, "cannot be written (No space left on device)"},
      {dir.File("no/such/t.vcd"), "cannot be written (No such file or directory)"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    files::WriteFailure failure;
    EXPECT_FALSE(WriteWhole(c.path, files::kOutputRules, "text", &failure));
    EXPECT_EQ(failure.path, c.path);
    EXPECT_EQ(files::InPlainWords(failure), c.words);
  }
  close(sock);
  for (const std::string& own : {null, full})
    if (own.rfind(dir.path(), 0) == 0) unlink(own.c_str());
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"pipe", "sock", "sub"}));
  EXPECT_EQ(dir.Entries("sub"), std::vector<std::string>{});
}

// "-" is standard output where the rules say so, and so is a name that leads to the file standard output
// goes to; the content goes there as it comes. Elsewhere "-" is a file of that name.
TEST_P(AtomicFileTest, StandardOutputIsWrittenWhereItGoes) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int out = open(dir.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  dup2(out, STDOUT_FILENO);
  close(out);
  std::vector<bool> to_standard_output;
  const std::string standard_output = testing_support::OwnStandardOutput(dir.path());
  for (const std::string& name : {std::string("-"), standard_output, dir.File("out")}) {
    files::AtomicFile file;
    EXPECT_TRUE(file.Open(name, files::kOutputRules)) << name;
    to_standard_output.push_back(file.to_standard_output());
    EXPECT_TRUE(file.Write(name + "\n"));
    EXPECT_TRUE(file.Commit());
  }
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(to_standard_output, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(dir.Read("out"), "-\n" + standard_output + "\n" + dir.File("out") + "\n");

  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_TRUE(WriteWhole("-", files::kListRules, "a list"));
  EXPECT_EQ(dir.Read("-"), "a list");
  ASSERT_EQ(chdir("/"), 0);
}

// What the name must lead to: the file that was read, unchanged, or nothing at all; otherwise nothing is
// written, also when the name changes between the opening and the commit.
TEST_P(AtomicFileTest, TheExpectedFileOrNone) {
  dir.Write("list.awl", "as read");
  const files::FileIdentity read = files::FileIdentity::Of(StatOf(dir.File("list.awl")));
  EXPECT_TRUE(WriteWhole(dir.File("list.awl"), files::kListRules, "rewritten", nullptr, files::Expect::TheFileRead(read)));
  EXPECT_EQ(dir.Read("list.awl"), "rewritten");

  // Not the file read any more: rewritten since, or another file in its place meanwhile.
  dir.Write("edited.awl", "as read");
  const files::FileIdentity edited = files::FileIdentity::Of(StatOf(dir.File("edited.awl")));
  dir.Write("edited.awl", "edited since");
  files::WriteFailure failure;
  EXPECT_FALSE(
      WriteWhole(dir.File("edited.awl"), files::kListRules, "x", &failure, files::Expect::TheFileRead(edited)));
  EXPECT_EQ(failure.why, Why::kChanged);
  EXPECT_EQ(files::InPlainWords(failure), "cannot be written (changed on disk since it was read)");
  dir.Write("swapped.awl", "as read");
  const files::Expect swapped = files::Expect::TheFileRead(files::FileIdentity::Of(StatOf(dir.File("swapped.awl"))));
  files::AtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("swapped.awl"), files::kListRules, swapped));
  EXPECT_TRUE(file.Write("x"));
  dir.Write("other", "another file");
  ASSERT_EQ(rename(dir.File("other").c_str(), dir.File("swapped.awl").c_str()), 0);
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.failure().why, Why::kChanged);
  EXPECT_EQ(dir.Read("edited.awl"), "edited since");
  EXPECT_EQ(dir.Read("swapped.awl"), "another file");

  // Nothing at the name: made there, and refused where anything is, a symbolic link that dangles too.
  EXPECT_TRUE(WriteWhole(dir.File("fresh.awl"), files::kListRules, "made", nullptr, files::Expect::NoFile()));
  EXPECT_EQ(dir.Read("fresh.awl"), "made");
  ASSERT_EQ(symlink("elsewhere.awl", dir.File("planted.awl").c_str()), 0);
  for (const char* name : {"fresh.awl", "planted.awl"}) {
    EXPECT_FALSE(WriteWhole(dir.File(name), files::kListRules, "x", &failure, files::Expect::NoFile())) << name;
    EXPECT_EQ(files::InPlainWords(failure), "cannot be written (File exists)") << name;
  }
  // One that came between the opening and the commit is not replaced either.
  ASSERT_TRUE(file.Open(dir.File("late.awl"), files::kListRules, files::Expect::NoFile()));
  EXPECT_TRUE(file.Write("x"));
  dir.Write("late.awl", "came first");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.failure().error, EEXIST);
  EXPECT_EQ(dir.Read("late.awl"), "came first");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"edited.awl", "fresh.awl", "late.awl", "list.awl",
                                                     "planted.awl", "swapped.awl"}));
}

// A write that cannot be finished leaves the old file as it was and no temporary file behind: a limit on
// the size of files (as a full disk), content its writer could not make whole, a write abandoned, a writer
// dropped without a commit.
TEST_P(AtomicFileTest, AnUnfinishedWriteLeavesNothing) {
  dir.Write("kept.vcd", "old");
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4;
  const sighandler_t old = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  files::WriteFailure failure;
  const bool written = WriteWhole(dir.File("kept.vcd"), files::kOutputRules, "longer than four", &failure);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old);
  EXPECT_FALSE(written);
  EXPECT_EQ(files::InPlainWords(failure), "cannot be written (File too large)");
  EXPECT_TRUE(failure.existed);

  files::AtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("kept.vcd"), files::kOutputRules));
  EXPECT_EQ(std::fputs("half", file.stream()), 1);
  file.MarkIncomplete();
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.failure().why, Why::kIncomplete);
  ASSERT_TRUE(file.Open(dir.File("kept.vcd"), files::kOutputRules));
  EXPECT_TRUE(file.Write("new"));
  file.Abandon();
  {
    files::AtomicFile dropped;
    ASSERT_TRUE(dropped.Open(dir.File("fresh.vcd"), files::kOutputRules));
    EXPECT_TRUE(dropped.Write("new"));
    // While it is written, the file has no name at all, or a hidden one where names are all there is.
    const std::vector<std::string> entries = dir.Entries();
    if (GetParam()) {
      ASSERT_EQ(entries.size(), 2u);
      EXPECT_EQ(entries[0].rfind(".fresh.vcd.", 0), 0u) << entries[0];
      EXPECT_EQ(files::WriterOf(entries[0]), getpid()) << entries[0] << " names its writer";
    } else {
      EXPECT_EQ(entries, std::vector<std::string>{"kept.vcd"});
    }
  }
  EXPECT_EQ(dir.Read("kept.vcd"), "old");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.vcd"});
}

// The check before a command runs says what Open would say and makes nothing: it neither leaves a file nor
// waits for a FIFO's reader.
TEST_P(AtomicFileTest, TheCheckMakesNothing) {
  dir.Write("kept.vcd", "old");
  mkdir(dir.File("sub").c_str(), 0755);
  dir.Write("file", "");
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const struct Case {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("kept.vcd"), 0}, {dir.File("new.vcd"), 0},          {dir.File("pipe"), 0},
      {dir.File("sub"), EISDIR}, {dir.File("no/t.vcd"), ENOENT}, {"-", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const files::WriteFailure failure = files::CheckWritable(c.path, files::kOutputRules);
    EXPECT_EQ(failure.error, c.error);
    EXPECT_EQ(failure.why == Why::kNone, c.error == 0);
  }
  const struct DirectoryCase {
    std::string path;
    int error;
  } directories[] = {
      {dir.File("sub"), 0}, {dir.File("made"), 0}, {dir.File("made/"), 0}, {dir.File("file"), ENOTDIR},
      {dir.File("no/made"), ENOENT},
  };
  for (const DirectoryCase& c : directories) EXPECT_EQ(files::CheckDirectoryWritable(c.path).error, c.error) << c.path;
  EXPECT_EQ(dir.Read("kept.vcd"), "old");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"file", "kept.vcd", "pipe", "sub"}));
  EXPECT_EQ(dir.Entries("sub"), std::vector<std::string>{});
}

}  // namespace
