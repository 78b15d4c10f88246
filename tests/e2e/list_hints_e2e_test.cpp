// What the command line says under a faulty line of a list: the line as read, and for the common causes a
// hint of how to mend it, in check and wherever a list's faults are shown; and a list saved with a byte
// order mark, as Notepad saves one, read by every command as if it had none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

using e2e::Lines;
using e2e::Omrix;
using e2e::RunCommand;

// Each common cause in the smallest list that shows it, with what check prints of it, then the causes a
// line has together, said as one sentence in the order they stand in the line; the last cases are faults
// with no common cause, which get no hint.
TEST(ListHintsE2e, CheckSaysHowToMendTheCommonCauses) {
  const struct {
    std::string list;
    std::vector<std::string> printed;
  } cases[] = {
      {"U E0.1\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  U E0.1", "  hint: the line has blanks between its parts; write it as UE0.1"}},
      {"ue0.1\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  ue0.1",
        "  hint: the line has small letters (a list has capitals); write it as UE0.1"}},
      {"UE0.1 \nBE\n",
       {"x.awl:1: error 8: Segment/BitNo wrong format", "  UE0.1 ", "  hint: the line has a blank at its end; write it as UE0.1"}},
      {" UE0.1\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "   UE0.1", "  hint: the line has a blank at its start; write it as UE0.1"}},
      {"\t=A0.0\nUE0.0\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  \\x09=A0.0", "  hint: the line has a blank at its start; write it as =A0.0"}},
      {"UE0.1 ;start\nBE\n",
       {"x.awl:1: error 8: Segment/BitNo wrong format", "  UE0.1 ;st",
        "  hint: the line has a comment (a list holds none); write it as UE0.1"}},
      {"UE0.1 // the start button\nBE\n",
       {"x.awl:1: error 8: Segment/BitNo wrong format", "  UE0.1 // ",
        "  hint: the line has a comment (a list holds none); write it as UE0.1"}},
      {"UE0.1 start\nBE\n",
       {"x.awl:1: error 8: Segment/BitNo wrong format", "  UE0.1 sta",
        "  hint: the line has a comment (a list holds none); write it as UE0.1"}},
      {"// the latch\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  // the la", "  hint: a list holds no comments: take the line out"}},
      {"  ;latch\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "    ;latch", "  hint: a list holds no comments: take the line out"}},
      {"LKT100.2xx\nBE\n",
       {"x.awl:1: error 8: Segment/BitNo wrong format", "  LKT100.2x",
        "  hint: the line has 10 characters, of which only the first 9 count"}},
      // Causes together.
      {"u e0.1\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  u e0.1",
        "  hint: the line has blanks between its parts and small letters (a list has capitals); write it as UE0.1"}},
      {"U E0.1//c\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  U E0.1//c",
        "  hint: the line has blanks between its parts and a comment (a list holds none); write it as UE0.1"}},
      {"ue0.1;x\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "  ue0.1;x",
        "  hint: the line has a comment (a list holds none) and small letters (a list has capitals); write it as UE0.1"}},
      {" UE0.1 x\nBE\n",
       {"x.awl:1: error 4: Operation unknown", "   UE0.1 x",
        "  hint: the line has a blank at its start and a comment (a list holds none); write it as UE0.1"}},
      {" U e0.1 \nBE\n",
       {"x.awl:1: error 4: Operation unknown", "   U e0.1 ",
        "  hint: the line has a blank at its start, blanks between its parts, a blank at its end and small letters (a "
        "list has capitals); write it as UE0.1"}},
      {"UE0.0\n\xef\xbb\xbf ue0.1\nBE\n",
       {"x.awl:2: error 4: Operation unknown", "  \\xef\\xbb\\xbf ue0.1",
        "  hint: the line has a byte order mark at its start (EF BB BF, as where two files were joined), a blank at "
        "its start and small letters (a list has capitals); write it as UE0.1"}},
      {"UE0.0\n\xef\xbb\xbf// x\nBE\n",
       {"x.awl:2: error 4: Operation unknown", "  \\xef\\xbb\\xbf// x",
        "  hint: the line begins with a byte order mark (EF BB BF), as where two files were joined, and the rest of it "
        "is a comment (a list holds none): take the line out"}},
      {"UE0.0\n\xef\xbb\xbfLKT100.2\nBE\n",
       {"x.awl:2: error 4: Operation unknown", "  \\xef\\xbb\\xbfLKT100",
        "  hint: the line begins with a byte order mark (EF BB BF), as where two files were joined, and has 11 "
        "characters, of which only the first 9 count"}},
      {"UE0.0\n=A0.0\n=A0.0\nBE\n",
       {"x.awl:3: error 1: Last 2 actual instruction ???", "  =A0.0",
        "  hint: the same instruction as line 2: a list never has one twice in a row"}},
      {"U(\n)\nBE\n",
       {"x.awl:2: error 1: Last 2 actual instruction ???", "  )", "  hint: the bracket opened at line 1 is empty"}},
      {"UE0.0\nU(\nUE0.1\n=A0.0\n)\n=A0.1\nBE\n",
       {"x.awl:4: error 2: Too many or unbalanced ()", "  =A0.0",
        "  hint: an output inside the bracket opened at line 2: close it with ) before the output"}},
      {"UE0.0\n)\n=A0.0\nBE\n",
       {"x.awl:3: error 2: Too many or unbalanced ()", "  =A0.0", "  hint: the ) of line 2 closes no bracket"}},
      {"U(\nO(\nUN(\nON(\nU(\nO(\nUN(\nBE\n",
       {"x.awl:7: error 2: Too many or unbalanced ()", "  UN(", "  hint: seven brackets are open at once, and six is the most"}},
      {"", {"x.awl:1: error: the list does not end with BE",
            "  hint: the file is empty: a list is an instruction a line, and its last line is BE"}},
      {"UE0.0\n=A0.0\nBE\n\n",
       {"x.awl:4: error 3: Operation missing", "  ", "  hint: the list ends with the BE of line 3: take out the blank lines after it",
        "x.awl:4: error: the list does not end with BE", "  hint: only blank lines follow the BE of line 3: take them out"}},
      {"UE0.0\n\n=A0.0\nBE\n",
       {"x.awl:2: error 3: Operation missing", "  ", "  hint: a list has no blank lines: take it out"}},
      // Two files joined: the second one's byte order mark begins a line.
      {"UE0.0\n\xef\xbb\xbf=A0.0\nBE\n",
       {"x.awl:2: error 4: Operation unknown", "  \\xef\\xbb\\xbf=A0.0",
        "  hint: the line has a byte order mark at its start (EF BB BF, as where two files were joined); write it as "
        "=A0.0"}},
      {std::string("\xff\xfeU\0E\0\x30\0.\0\x30\0\r\0\n\0B\0E\0", 20),
       {"x.awl:1: error 4: Operation unknown", "  \\xff\\xfeU\\x00E\\x000\\x00.",
        "  hint: the file is in UTF-16, as Notepad saves \"Unicode\": save it as UTF-8 or ANSI",
        "x.awl:2: error 4: Operation unknown", "  \\x00",
        "  hint: the file is in UTF-16, as Notepad saves \"Unicode\": save it as UTF-8 or ANSI",
        "x.awl:3: error 4: Operation unknown", "  \\x00B\\x00E\\x00",
        "  hint: the file is in UTF-16, as Notepad saves \"Unicode\": save it as UTF-8 or ANSI",
        "x.awl:3: error: the list does not end with BE"}},
      // No common cause: the error alone says it.
      {"UQ1\nBE\n", {"x.awl:1: error 4: Operation unknown", "  UQ1"}},
      {"UE32.0\nBE\n", {"x.awl:1: error 10: Segment/BitNo over Maximum", "  UE32.0"}},
      {"UE0.0\n=A0.0\n", {"x.awl:2: error: the list does not end with BE"}},
  };
  e2e::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.list));
    dir.Write("x.awl", c.list);
    const auto r = RunCommand(Omrix({"check", "x.awl"}), dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Lines(c.printed));
    EXPECT_EQ(r.err, "");
  }
}

// Wherever the command line shows a list's faults, the hints come with them: a list run, tested, proved
// or tested as one of a class.
TEST(ListHintsE2e, EveryCommandThatShowsTheFaultsShowsTheHints) {
  e2e::TempDir dir;
  dir.Write("x.awl", "U E0.0\n=A0.0\nBE\n");
  dir.Write("x.test", "list x.awl\ntest \"on\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n");
  const std::vector<std::string> faults = {"x.awl:1: error 4: Operation unknown", "  U E0.0",
                                           "  hint: the line has blanks between its parts; write it as UE0.0"};
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> after;  // the lines after the faults
  } cases[] = {
      {{"run", "x.awl"}, {}},
      {{"prove", "x.awl", "--never", "A0.0=1"}, {}},
      {{"test", "x.test"}, {"0 passed, 0 failed; 1 scenario file not run (1 with an unusable list: x.test)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, 3);
    std::vector<std::string> expected = faults;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(r.out, Lines(expected));
  }
  dir.Write("y.awl", "UE0.0\n=A0.0\nBE\n");
  const auto r = RunCommand(Omrix({"test", "x.test", "--list", "x.awl", "y.awl"}), dir.path());
  EXPECT_EQ(r.out.find(Lines({"LIST x.awl", faults[0], faults[1], faults[2], "LIST y.awl"})), 0u) << r.out;
}

// A list and a scenario file saved with a UTF-8 byte order mark are read by every command as if they had
// none.
TEST(ListHintsE2e, AByteOrderMarkIsReadAsIfAbsentByEveryCommand) {
  e2e::TempDir dir;
  const std::string mark = "\xef\xbb\xbf";
  dir.Write("x.awl", mark + "UE0.0\r\n=A0.0\r\nBE\r\n");
  dir.Write("x.test", mark + "list x.awl\r\ntest \"on\"\r\n  set E0.0=1\r\n  pass\r\n  expect A0.0=1\r\n");
  auto r = RunCommand(Omrix({"check", "x.awl"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");
  r = RunCommand(Omrix({"run", "x.awl", "--set", "E0.0=1"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, Lines({"A0.0=1", "M127.7=1", "passes=1 steps=2"}));
  r = RunCommand(Omrix({"test", "x.test"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Lines({"PASS on", "1 passed, 0 failed"}));
  r = RunCommand(Omrix({"prove", "x.awl", "--reach", "A0.0=1"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The pointer to the language in check's usage says where the timers are explained, and the four things
// about them a student trips over.
TEST(ListHintsE2e, CheckHelpPointsToTheTimerModel) {
  const auto r = RunCommand(Omrix({"check", "--help"}));
  EXPECT_EQ(r.status, 0);
  std::string text = r.out;
  for (char& c : text)
    if (c == '\n') c = ' ';
  for (const char* said : {"omrix(1), STATEMENT LISTS, Timers", "a timer counts the instructions that name it, not time",
                           "a start loads it again in every pass while its result is 1",
                           "the time base of a KT constant does not change the rate",
                           "the five starts SI, SV, SE, SS and SA act alike"})
    EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << r.out;
}

}  // namespace
