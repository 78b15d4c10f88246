// What omrix run and omrix test do to the files they are told to write, run as a script runs them: an
// output that is an input or another output is refused before anything runs, an existing file keeps what
// it was, a device, a FIFO or standard output is written in place, every failure says its reason, and an
// interrupted run leaves nothing behind, not even after SIGKILL.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/devices.h"
#include "tests/support/tmux.h"
#include "tests/support/unprivileged.h"

namespace {

using e2e::Omrix;
using e2e::RunCommand;

const std::string kOmrix = OMRIX_BIN;
const std::string kLatch = "UE0.0\r\nSA0.0\r\nUE0.1\r\nRA0.0\r\nBE\r\n";
const std::string kScenario = "list latch.awl\ntest \"sets\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n";
// The printer list: every pass prints EB0, so that a run shows on standard output as soon as it starts.
const std::string kPrinter = "ONE0.0\r\nSM127.0\r\nUE0.0\r\n=A0.0\r\nBE\r\n";

// What runs a command as user nobody, for what a user without rights meets, when the tests run as root
// (nothing to put in front for anyone else); nothing when that is not possible here (no setpriv, or
// nobody cannot run the program).
std::optional<std::vector<std::string>> AsUnprivileged(const e2e::TempDir& dir) {
  if (geteuid() != 0) return std::vector<std::string>{};
  const std::vector<std::string> as_nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  std::vector<std::string> probe = as_nobody;
  probe.insert(probe.end(), {"sh", "-c", "test -x \"$0\" && test -w \"$1\"", kOmrix, dir.path()});
  if (RunCommand(probe).status != 0) return std::nullopt;
  return as_nobody;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(OutputFilesE2e, NoOutputIsAnInputOrAnotherOutputAndNothingRuns) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", kScenario);
  dir.Write("printer.awl", kPrinter);
  ASSERT_EQ(link(dir.File("latch.awl").c_str(), dir.File("hard.awl").c_str()), 0);
  ASSERT_EQ(symlink("latch.awl", dir.File("link.awl").c_str()), 0);
  mkdir(dir.File("adir").c_str(), 0755);
  const std::string usage_run = "Try 'omrix run --help'.\n", usage_test = "Try 'omrix test --help'.\n";
  const struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"run", "latch.awl", "--vcd", "latch.awl"}, 2, "omrix run: --vcd latch.awl is the list being run\n" + usage_run},
      {{"run", "latch.awl", "--vcd", "hard.awl"}, 2,
       "omrix run: --vcd hard.awl is the list being run (latch.awl)\n" + usage_run},
      {{"run", "latch.awl", "--vcd=./link.awl"}, 2,
       "omrix run: --vcd ./link.awl is the list being run (latch.awl)\n" + usage_run},
      {{"run", "latch.awl", "--vcd", "-", "--print"}, 2,
       "omrix run: --vcd - is also standard output, where --print writes the printer bytes\n" + usage_run},
      {{"test", "latch.test", "--junit", "latch.test"}, 2, "omrix test: --junit latch.test is the scenario file\n" + usage_test},
      {{"test", "latch.test", "--junit", "latch.awl"}, 2,
       "omrix test: --junit latch.awl is the list latch.test tests\n" + usage_test},
      {{"test", "latch.test", "--vcd-dir", ".", "--junit", "latch.1.vcd"}, 2,
       "omrix test: --junit latch.1.vcd is also the trace of test 1 of latch.test (--vcd-dir)\n" + usage_test},
      {{"test", "latch.test", "--vcd-dir", ".", "--list", "latch.1.vcd"}, 2,
       "omrix test: the trace ./latch.1.vcd of test 1 of latch.test (--vcd-dir) is the list being tested (--list) "
       "(latch.1.vcd)\n" + usage_test},
      // Outputs that cannot be written: found before the first step, with the reason.
      {{"test", "latch.test", "--junit", "adir"}, 4, "omrix test: adir: cannot be written (Is a directory)\n"},
      {{"run", "printer.awl", "--set", "E0.0=1", "--steps", "100000000", "--print", "--vcd", "adir"}, 4,
       "omrix run: adir: cannot be written (Is a directory)\n"},
      {{"run", "latch.awl", "--vcd", "latch.awl/t.vcd"}, 4,
       "omrix run: latch.awl/t.vcd: cannot be written (Not a directory)\n"},
      {{"test", "latch.test", "--vcd-dir", "latch.test/traces"}, 4,
       "omrix test: latch.test/traces: cannot be written (Not a directory)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    // latch.1.vcd exists in one case as the list named by --list.
    if (c.args.back() == "latch.1.vcd") dir.Write("latch.1.vcd", kLatch);
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << "nothing runs";
    EXPECT_EQ(dir.Read("latch.awl"), kLatch);
    EXPECT_EQ(dir.Read("latch.test"), kScenario);
    unlink(dir.File("latch.1.vcd").c_str());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"adir", "hard.awl", "latch.awl", "latch.test", "link.awl",
                                                       "printer.awl"}))
        << "nothing is written";
    EXPECT_EQ(dir.Entries("adir"), std::vector<std::string>{});
  }
}

// What the command made below the test's directory that was not there before it: every file and
// directory, the directories with a slash at the end.
std::vector<std::string> Made(const e2e::TempDir& dir, const std::vector<std::string>& before) {
  const auto r = RunCommand({"sh", "-c", "find . -mindepth 1 \\( -type d -printf '%P/\\n' -o -printf '%P\\n' \\) | LC_ALL=C sort"},
                            dir.path());
  std::vector<std::string> made;
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string name = r.out.substr(at, end - at);
    if (std::find(before.begin(), before.end(), name) == before.end()) made.push_back(name);
  }
  return made;
}

// Every output is made with the directories missing on the way to it, as a fresh checkout in CI has no
// build/traces; a directory made for a file that is then not written goes again: the list cannot be run,
// the trace cannot be read, the proof finds no run, the tests pass and draw no chart. A directory the
// options name stays when the command ran to its end, empty or not.
TEST(OutputFilesE2e, MissingDirectoriesAreMadeAndGoWhenNothingIsWrittenInThem) {
  const std::string fails = "list latch.awl\ntest \"resets\"\n  set E0.0=1 E0.1=1\n  pass\n  expect A0.0=1\n";
  const std::string proves = "list latch.awl\nprove \"on\"\n  never A0.0=1\nprove \"A0.1 stays off\"\n  never A0.1=1\n";
  const std::vector<std::string> before = {"bad.awl", "fails.test", "latch.awl", "latch.test", "proves.test", "t.vcd"};
  const struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> made;
  } cases[] = {
      {{"run", "latch.awl", "--set", "E0.0=1", "--vcd", "build/traces/t.vcd", "--svg", "a/b/c.svg", "--coverage",
        "cov/lcov.info"},
       0,
       {"a/", "a/b/", "a/b/c.svg", "build/", "build/traces/", "build/traces/t.vcd", "cov/", "cov/lcov.info"}},
      {{"test", "latch.test", "fails.test", "--junit", "out/report.xml", "--vcd-dir", "build/traces", "--svg-dir", "a/b",
        "--coverage", "cov/lcov.info"},
       1,
       {"a/", "a/b/", "a/b/fails.1.svg", "build/", "build/traces/", "build/traces/fails.1.vcd", "build/traces/latch.1.vcd",
        "cov/", "cov/lcov.info", "out/", "out/report.xml"}},
      {{"test", "latch.test", "--list", "latch.awl", "--list", "bad.awl", "--csv", "m/class.csv"}, 3, {"m/", "m/class.csv"}},
      {{"test", "proves.test", "--counterexample-dir", "x/y"}, 1, {"x/", "x/y/", "x/y/proves.1.test"}},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--counterexample", "c/d/c.test", "--vcd", "v/t.vcd"},
       1,
       {"c/", "c/d/", "c/d/c.test", "v/", "v/t.vcd"}},
      {{"chart", "t.vcd", "--svg", "s/t.svg"}, 0, {"s/", "s/t.svg"}},
      // Nothing is written: nothing is left.
      {{"run", "bad.awl", "--vcd", "build/traces/t.vcd", "--coverage", "cov/lcov.info"}, 3, {}},
      {{"chart", "latch.awl", "--svg", "s/t.svg"}, 2, {}},
      {{"prove", "latch.awl", "--never", "A0.1=1", "--counterexample", "c/d/c.test", "--vcd", "v/t.vcd"}, 0, {}},
      // The tests pass: the directories named stay, and nothing is made below them.
      {{"test", "latch.test", "--svg-dir", "a/b", "--counterexample-dir", "x/y"}, 0, {"a/", "a/b/", "x/", "x/y/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " ... " + c.args.back());
    e2e::TempDir dir;
    dir.Write("latch.awl", kLatch);
    dir.Write("bad.awl", "UX0.0\nBE\n");
    dir.Write("latch.test", kScenario);
    dir.Write("fails.test", fails);
    dir.Write("proves.test", proves);
    ASSERT_EQ(RunCommand(Omrix({"run", "latch.awl", "--vcd", "t.vcd"}), dir.path()).status, 0);
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(Made(dir, before), c.made);
  }
}

// A user without the rights: a directory they may not write in, a file they may not write, each refused
// before anything runs, as a shell's redirection refuses it.
TEST(OutputFilesE2e, WhatTheUserMayNotWriteIsRefusedWithItsReason) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", kScenario);
  dir.Write("protected.vcd", "old");
  chmod(dir.File("protected.vcd").c_str(), 0444);
  mkdir(dir.File("ro").c_str(), 0555);
  // Another user's file that anyone may write, in a sticky directory: only its owner may replace it, which
  // the check before the run knows, rather than the rename at its end.
  mkdir(dir.File("sticky").c_str(), 01777);
  chmod(dir.File("sticky").c_str(), 01777);
  dir.Write("sticky/theirs.vcd", "theirs");
  chmod(dir.File("sticky/theirs.vcd").c_str(), 0666);
  chmod(dir.path().c_str(), 0777);
  const auto as = AsUnprivileged(dir);
  if (!as) GTEST_SKIP() << "omrix cannot run as user nobody here";
  const struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"run", "latch.awl", "--vcd", "ro/t.vcd"}, "omrix run: ro/t.vcd: cannot be written (Permission denied)\n"},
      {{"run", "latch.awl", "--vcd", "protected.vcd"}, "omrix run: protected.vcd: cannot be written (Permission denied)\n"},
      {{"test", "latch.test", "--junit", "protected.vcd"},
       "omrix test: protected.vcd: cannot be written (Permission denied)\n"},
      {{"test", "latch.test", "--vcd-dir", "ro/traces"}, "omrix test: ro/traces: cannot be written (Permission denied)\n"},
      {{"test", "latch.test", "--junit", "ro/out/r.xml"},
       "omrix test: ro/out/r.xml: cannot be written (Permission denied)\n"},
      {{"run", "latch.awl", "--vcd", "sticky/theirs.vcd"},
       "omrix run: sticky/theirs.vcd: cannot be written (Operation not permitted)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = RunCommand(Joined(*as, Omrix(c.args)), dir.path());
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.Read("protected.vcd"), "old");
    EXPECT_EQ(dir.Entries("ro"), std::vector<std::string>{});
    EXPECT_EQ(dir.Read("sticky/theirs.vcd"), "theirs");
  }
}

// An existing trace or report keeps its permissions, its owner and group where the user may set them, its
// other names and its symbolic link; root, whom a redirection lets write a protected file, replaces one and
// the protection stays.
TEST(OutputFilesE2e, AnExistingOutputKeepsWhatItWas) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", kScenario);
  dir.Write("private.vcd", "old");
  chmod(dir.File("private.vcd").c_str(), 0600);
  dir.Write("report.xml", "old");
  ASSERT_EQ(link(dir.File("report.xml").c_str(), dir.File("copy.xml").c_str()), 0);
  mkdir(dir.File("real").c_str(), 0755);
  dir.Write("real/t.vcd", "old");
  ASSERT_EQ(symlink("real/t.vcd", dir.File("link.vcd").c_str()), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.File("private.vcd").c_str(), testing_support::kNobody, testing_support::kNobody), 0);
    dir.Write("protected.vcd", "old");
    chmod(dir.File("protected.vcd").c_str(), 0444);
  }
  std::vector<std::string> traces = {"private.vcd", "link.vcd"};
  if (root) traces.push_back("protected.vcd");
  for (const std::string& trace : traces) {
    const auto r = RunCommand(Omrix({"run", "latch.awl", "--vcd", trace}), dir.path());
    EXPECT_EQ(r.status, 0) << trace << ": " << r.err;
  }
  const auto r = RunCommand(Omrix({"test", "latch.test", "--junit", "report.xml"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.err;

  struct stat st {};
  ASSERT_EQ(stat(dir.File("private.vcd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(st.st_uid, testing_support::kNobody);
    EXPECT_EQ(st.st_gid, testing_support::kNobody);
    ASSERT_EQ(stat(dir.File("protected.vcd").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(dir.Read("protected.vcd").rfind("$comment omrix", 0), 0u);
  }
  EXPECT_EQ(dir.Read("private.vcd").rfind("$comment omrix", 0), 0u);
  EXPECT_EQ(dir.Read("real/t.vcd"), dir.Read("private.vcd"));
  ASSERT_EQ(lstat(dir.File("link.vcd").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("report.xml").rfind("<?xml", 0), 0u);
  EXPECT_EQ(dir.Read("copy.xml"), dir.Read("report.xml")) << "every name of the report sees it";
}

// A trace to standard output, to /dev/stdout, into a FIFO or to a device: written there as it comes, the
// device stays a device, and standard output holds the trace alone, so that a viewer can read it from a
// pipe; the values at the end then go to standard error. A report to standard output: the lines of the
// tests go to standard error.
TEST(OutputFilesE2e, StandardOutputAFifoAndADeviceAreWrittenInPlace) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  dir.Write("latch.test", kScenario);
  const std::vector<std::string> run = {"run", "latch.awl", "--set", "E0.0=1", "--steps", "12"};
  auto r = RunCommand(Omrix(Joined(run, {"--vcd", "t.vcd"})), dir.path());
  ASSERT_EQ(r.status, 0);
  const std::string trace = dir.Read("t.vcd");
  const std::string values = r.out;
  EXPECT_EQ(values, "A0.0=1\nM127.5=1\npasses=2 steps=12\n");

  const std::string command = e2e::ShellQuote(kOmrix) + " run latch.awl --set E0.0=1 --steps 12 --vcd ";
  for (const std::string& to : {std::string("-"), testing_support::OwnStandardOutput(dir.path())}) {
    SCOPED_TRACE(to);
    r = RunCommand({"sh", "-c", command + to + " | cat"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, trace);
    EXPECT_EQ(r.err, values);
    // The trace read from a pipe by the standard converter, as a viewer reads it.
    r = RunCommand({"sh", "-c", command + to + " 2>/dev/null | vcd2fst -v - -f piped.fst && fst2vcd -f piped.fst"},
                   dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("$var wire 1 ! E0_0 $end"), std::string::npos) << r.out;
  }
  // Standard output redirected to the very file named: written in place there, not replaced under it.
  r = RunCommand({"sh", "-c", command + "t2.vcd > t2.vcd"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, values);
  EXPECT_EQ(dir.Read("t2.vcd"), trace);

  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  r = RunCommand({"sh", "-c", command + "pipe & timeout 10 cat pipe > from_pipe; wait $!"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, values);
  EXPECT_EQ(dir.Read("from_pipe"), trace);

  struct stat before {}, after {};
  const std::string null = testing_support::OwnDevice(dir.path(), "null");
  ASSERT_EQ(stat(null.c_str(), &before), 0);
  r = RunCommand(Omrix(Joined(run, {"--vcd", null})), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, values);
  ASSERT_EQ(stat(null.c_str(), &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);

  r = RunCommand({"sh", "-c", e2e::ShellQuote(kOmrix) + " test latch.test --junit - | xmllint --noout -"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "PASS sets\n1 passed, 0 failed\n");
  EXPECT_TRUE(S_ISFIFO((stat(dir.File("pipe").c_str(), &after), after.st_mode)));
}

// A full disk, as a device that is always full and on a small file system, and a read-only file system.
// The file systems are the test's own, in a mount namespace of its own, so that nothing of them outlives
// the test.
TEST(OutputFilesE2e, AFullDiskAndAReadOnlyFileSystemAreSaid) {
  e2e::TempDir dir;
  dir.Write("loop.awl", "UE0.0\n=A0.0\nBE\n");
  const std::string device = testing_support::OwnDevice(dir.path(), "full");
  const auto full = RunCommand(Omrix({"run", "loop.awl", "--vcd", device}), dir.path());
  EXPECT_EQ(full.status, 4);
  EXPECT_EQ(full.err, "omrix run: " + device + ": cannot be written (No space left on device)\n");

  mkdir(dir.File("small").c_str(), 0755);
  const std::string omrix = e2e::ShellQuote(kOmrix) + " run loop.awl --steps 1000000 --vcd small/t.vcd";
  const struct Case {
    const char* options;
    std::string err;
  } cases[] = {
      {"size=64k", "omrix run: small/t.vcd: cannot be written (No space left on device)\n"},
      {"ro", "omrix run: small/t.vcd: cannot be written (Read-only file system)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const auto r = RunCommand({"unshare", "--mount", "sh", "-c",
                               std::string("mount -t tmpfs -o ") + c.options + " tmpfs small || exit 99; " + omrix +
                                   "; echo $?; ls -A small"},
                              dir.path());
    if (r.out == "" && r.status != 0) GTEST_SKIP() << "no mount namespace of its own here: " << r.err;
    EXPECT_EQ(r.out, "4\n") << "status 4, and nothing left on the file system";
    EXPECT_EQ(r.err, c.err);
  }
}

// SIGKILL cannot be caught, so the trace being written must never have had a name: nothing is left, and
// the trace a run was to replace is as it was.
TEST(OutputFilesE2e, ARunKilledLeavesNothingBehind) {
  e2e::TempDir dir;
  dir.Write("loop.awl", "UE0.0\n=A0.0\nUE0.1\n=A0.1\nBE\n");
  dir.Write("t.vcd", "the last trace");
  const std::string script = e2e::ShellQuote(kOmrix) +
                             " run loop.awl --steps 100000000000 --max-steps 100000000000 --vcd t.vcd & pid=$!; " +
                             e2e::WaitUntilWritten("$pid", 20000000) + "kill -KILL $pid; wait $pid; echo $?";
  const auto r = RunCommand({"sh", "-c", script}, dir.path());
  EXPECT_EQ(r.out, "137\n");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"loop.awl", "t.vcd"}));
  EXPECT_EQ(dir.Read("t.vcd"), "the last trace");
}

// What a SIGKILL between the link of a finished file and its rename leaves has a name that says whose it
// was: the next command that writes in the directory removes it once its process is gone, and leaves the
// user's own hidden files and a write still going on.
TEST(OutputFilesE2e, TheNextRunRemovesWhatAKilledOneLeft) {
  e2e::TempDir dir;
  dir.Write("loop.awl", "UE0.0\n=A0.0\nBE\n");
  mkdir(dir.File("traces").c_str(), 0755);
  // A process that has ended and been waited for.
  const auto r = RunCommand({"sh", "-c", "true & p=$!; wait $p; echo $p"}, dir.path());
  const std::string gone = r.out.substr(0, r.out.find('\n'));
  const std::string live = std::to_string(getpid());
  for (const std::string& name :
       std::vector<std::string>{".t.vcd.omrix-" + gone + ".aB3dE9", ".notes", ".t.vcd.omrix-" + live + ".xY7zQ1",
                                "traces/.s.1.vcd.omrix-" + gone + ".qqqqqq"})
    dir.Write(name, "53 MB of an earlier trace");
  dir.Write("s.test", "list loop.awl\ntest \"t\"\n  pass\n");
  EXPECT_EQ(RunCommand(Omrix({"run", "loop.awl", "--steps", "3", "--vcd", "t.vcd"}), dir.path()).status, 0);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{".notes", ".t.vcd.omrix-" + live + ".xY7zQ1", "loop.awl", "s.test",
                                                     "t.vcd", "traces"}));
  EXPECT_EQ(RunCommand(Omrix({"test", "s.test", "--vcd-dir", "traces"}), dir.path()).status, 0);
  EXPECT_EQ(dir.Entries("traces"), std::vector<std::string>{"s.1.vcd"});
}

// A run that stops at its step limit fails (status 1), and still writes its trace, its chart and its
// coverage, of the steps it ran: the trace of a run that did not finish is what there is to look at.
TEST(OutputFilesE2e, ARunStoppedAtItsStepLimitWritesWhatItRan) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatch);
  const auto r = RunCommand(
      Omrix({"run", "latch.awl", "--steps", "100", "--max-steps", "10", "--vcd", "t.vcd", "--svg", "c.svg", "--coverage",
             "c.info"}),
      dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("omrix run: latch.awl: stopped at the step limit of 10 steps (--max-steps)\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"c.info", "c.svg", "latch.awl", "t.vcd"}));
  const std::string trace = dir.Read("t.vcd");
  EXPECT_NE(trace.find("\n#10\n"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("\n#11\n"), std::string::npos) << trace;
  EXPECT_NE(dir.Read("c.svg").find("<svg"), std::string::npos);
  EXPECT_NE(dir.Read("c.info").find("end_of_record"), std::string::npos);
}

// A scenario file bigger than the limit is refused at once, by its size, before a byte of it is read: a
// file with a hole, which takes no room on the disk.
TEST(OutputFilesE2e, AScenarioFileTooBigIsRefused) {
  e2e::TempDir dir;
  ASSERT_EQ(RunCommand({"truncate", "-s", "70M", dir.File("big.test")}).status, 0);
  const auto r = RunCommand(Omrix({"test", "big.test"}), dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "big.test: too big (73400320 bytes, at most 67108864)\n"
            "0 passed, 0 failed; 1 scenario file not run (1 cannot be read: big.test)\n");
  EXPECT_EQ(r.err, "");
}

}  // namespace
