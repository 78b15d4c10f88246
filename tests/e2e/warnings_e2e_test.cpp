// The warnings of a list as a teacher meets them: from check, in the list lines of omrix test and in the
// matrix of a class, never changing a status unless warnings are taken as errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

using e2e::Lines;
using e2e::RunCommand;

// In a terminal's default width, whatever COLUMNS the tests run with: the matrix fits that width.
std::vector<std::string> Omrix(std::vector<std::string> args) { return e2e::OmrixInWidth(80, std::move(args)); }

// A latch whose student also copied the input to the output, and started a timer nothing reads.
constexpr const char* kWarned = "UE0.0\nSA0.0\nUE0.1\nRA0.0\nUE0.0\n=A0.0\nLKT5.0\nSIT1\nBE\n";
const std::vector<std::string> kWarnings = {"latch.awl:8: warning: T1 is started but never read"};
constexpr const char* kCopied = "UE0.0\n=A0.0\nUE0.1\n=A0.0\nBE\n";

TEST(WarningsE2e, CheckWarnsAndTheStatusStaysUnlessWarningsAreErrors) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kWarned);
  dir.Write("copy.awl", kCopied);
  dir.Write("good.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  const std::string copied = "copy.awl:4: warning: A0.0 is also assigned at line 2; the last assignment wins";
  auto r = RunCommand(Omrix({"check", "latch.awl", "copy.awl", "good.awl"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({kWarnings[0], copied}));
  EXPECT_EQ(r.err, "");
  for (const char* option : {"--warnings-as-errors", "-W"}) {
    r = RunCommand(Omrix({"check", option, "copy.awl"}), dir.path());
    EXPECT_EQ(r.status, 1) << option;
    EXPECT_EQ(r.out, Lines({copied})) << option;
    r = RunCommand(Omrix({"check", option, "good.awl"}), dir.path());
    EXPECT_EQ(r.status, 0) << option;
    EXPECT_EQ(r.out, "");
  }
  // A list with faults is judged by its faults alone: it has no warnings until it is usable.
  dir.Write("bad.awl", "UQ1\nUE0.0\n=A0.0\nUE0.1\n=A0.0\nBE\n");
  r = RunCommand(Omrix({"check", "bad.awl"}), dir.path());
  EXPECT_EQ(r.out, Lines({"bad.awl:1: error 4: Operation unknown", "  UQ1"}));
}

// omrix test says a list's warnings once, before the first lines of its tests, however many files name
// it; with warnings as errors the list is not usable and its tests do not run.
TEST(WarningsE2e, TheListLinesOfATest) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kWarned);
  dir.Write("on.test", "list latch.awl\ntest \"on\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n");
  dir.Write("off.test", "list latch.awl\ntest \"off\"\n  pass\n  expect A0.0=0\n");
  auto r = RunCommand(Omrix({"test", "on.test", "off.test"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Lines({kWarnings[0], "PASS on.test: on", "PASS off.test: off", "2 passed, 0 failed"}));
  r = RunCommand(Omrix({"test", "on.test", "-W"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines({kWarnings[0], "0 passed, 0 failed; 1 scenario file not run (1 with an unusable list: on.test)"}));
}

// The matrix notes each list's warnings after its counts, and the CSV has them one a line; with warnings
// as errors a list that has any is a row not usable, with its first.
TEST(WarningsE2e, TheMatrixOfAClassNotesThem) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kWarned);
  dir.Write("copy.awl", kCopied);
  dir.Write("on.test", "test \"on\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n");
  auto r = RunCommand(Omrix({"test", "on.test", "--list", "latch.awl", "copy.awl", "--csv", "class.csv"}), dir.path());
  // The last assignment won: the copy fails the test, as the warning said it might.
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.out, Lines({"LIST latch.awl", kWarnings[0], "PASS on", "LIST copy.awl",
                          "copy.awl:4: warning: A0.0 is also assigned at line 2; the last assignment wins", "FAIL on",
                          "on.test:4: expect A0.0=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 0, last "
                          "written by line 4 \"=A0.0\"",
                          "", "Tests:", "  1  on", "List       1     Passed", "latch.awl  PASS  1 of 1  1 warning",
                          "copy.awl   FAIL  0 of 1  1 warning",
                          "1 passed, 1 failed; 2 lists: 1 passed, 1 failed, 0 not usable"}))
      << r.out;
  EXPECT_EQ(dir.Read("class.csv"),
            "list,on,passed,failed,not usable,warnings\r\n"
            "latch.awl,PASS,1,0,,line 8: warning: T1 is started but never read\r\n"
            "copy.awl,FAIL,0,1,,line 4: warning: A0.0 is also assigned at line 2; the last assignment wins\r\n");
  r = RunCommand(Omrix({"test", "on.test", "--list", "latch.awl", "copy.awl", "--warnings-as-errors"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("\nlatch.awl  not usable: line 8: warning: T1 is started but never read\n"), std::string::npos)
      << r.out;
}

}  // namespace
