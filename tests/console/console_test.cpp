/*
 * Drives the con functions against a backend whose keys and clock are scripted, so that waits run
 * in virtual time. A test queues keys on `keys`, some due at a given microsecond, calls the con
 * functions, then looks at the cursor, the cells and attribute of con::Model(), or the backend's
 * counts of alerts and presents. The tests of the key table, the code page and the small-terminal
 * note call plain functions and attach no backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/scripted.h"
#include "console/terminal.h"
#include "tests/support/screen_text.h"

using testing_support::RowText;

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // The con functions take no console argument and share one state, so each test must attach
  // first. googletest builds a new fixture per test, which gives each its own script.
  void SetUp() override { con::Attach(keys); }
  con::ScriptedBackend keys;
};

// Positions count from 1, column before row.
struct WriteCase {
  const char* what;
  int x, y;
  std::string bytes;
  int cursor_x, cursor_y;
  int check_x, check_y;  // a cell to look at
  char expect;           // what it holds
};

// Control codes, wrapping and the last cell, each case from a cleared screen.
TEST_F(ConsoleTest, WritingFollowsThePcRules) {
  // Wrapping happens as soon as column 80 is filled: from (79,1), A and B end the row, C lands on
  // (1,2) and the cursor on (2,2). Only the last cell differs: from (79,25), B, C and D all go to
  // (80,25), each over the one before, and nothing scrolls.
  const WriteCase cases[] = {
      {"plain text", 1, 1, "AB", 3, 1, 2, 1, 'B'},
      {"backspace moves left, erases nothing", 1, 1, "AB\bC", 3, 1, 2, 1, 'C'},
      {"backspace stops at column 1", 1, 3, "\b\bX", 2, 3, 1, 3, 'X'},
      {"line feed keeps the column", 5, 2, "A\nB", 7, 3, 6, 3, 'B'},
      {"carriage return goes to column 1", 5, 2, "AB\rC", 2, 2, 1, 2, 'C'},
      {"code 7 draws nothing", 1, 1, "A\aB", 3, 1, 2, 1, 'B'},
      {"a line end is 13 then 10", 7, 4, "A\r\nB", 2, 5, 1, 5, 'B'},
      {"past column 80 on to the next row", 79, 1, "ABC", 2, 2, 1, 2, 'C'},
      {"the 80th column of row 24 leaves the cursor on row 25", 80, 24, "Z", 1, 25, 80, 24, 'Z'},
      {"past the last cell the cursor stays there", 79, 25, "ABCD", 80, 25, 80, 25, 'D'},
      {"a line feed on row 25 stays on row 25", 3, 25, "\nQ", 4, 25, 3, 25, 'Q'},
      {"other control codes are glyphs", 1, 1, std::string("\x01\x1b", 2), 3, 1, 2, 1, '\x1b'},
  };
  for (const auto& c : cases) {
    con::Attach(keys);
    con::GotoXY(c.x, c.y);
    con::Write(c.bytes);
    EXPECT_EQ(con::WhereX(), c.cursor_x) << c.what;
    EXPECT_EQ(con::WhereY(), c.cursor_y) << c.what;
    EXPECT_EQ(con::Model().At(c.check_x, c.check_y).ch, static_cast<uint8_t>(c.expect)) << c.what;
  }
}

TEST_F(ConsoleTest, AlertIsTheBackendsAndDrawsNothing) {
  con::Write("\a");
  con::Sound(440);
  con::NoSound();
  EXPECT_EQ(keys.alerts, 2);
  EXPECT_EQ(RowText(1), "");
}

// A move with one bad coordinate is dropped whole, neither clamped nor half done: (5,26) has a
// valid column, yet the column stays 10.
TEST_F(ConsoleTest, GotoOutsideTheScreenIsIgnored) {
  con::GotoXY(10, 10);
  con::GotoXY(0, 5);
  con::GotoXY(81, 5);
  con::GotoXY(5, 26);
  EXPECT_EQ(con::WhereX(), 10);
  EXPECT_EQ(con::WhereY(), 10);
}

TEST_F(ConsoleTest, ClearingUsesTheCurrentAttribute) {
  con::TextBackground(con::kBlue);
  con::ClrScr();
  // Background in the high digit, foreground in the low one: blue is 1 and the normal foreground
  // 7, hence 0x17.
  EXPECT_EQ(con::Model().At(80, 25).attr, 0x17);
  EXPECT_EQ(con::WhereX(), 1);
  con::NormVideo();
  con::GotoXY(1, 3);
  con::Write("KEEP THIS");
  con::GotoXY(5, 3);
  // Clears from the cursor's own cell on and leaves the cursor where it is.
  con::ClrEol();
  EXPECT_EQ(RowText(3), "KEEP");
  EXPECT_EQ(con::Model().At(5, 3).attr, con::kNormalAttr);
  EXPECT_EQ(con::Model().At(4, 3).attr, con::kNormalAttr);
  EXPECT_EQ(con::WhereX(), 5);
}

TEST_F(ConsoleTest, ColoursSetForegroundAndBackgroundApart) {
  con::TextColor(con::kYellow);
  con::TextBackground(con::kRed);
  EXPECT_EQ(con::Model().attr, 0x4E);
  con::TextBackground(con::kGreen);  // keeps the foreground
  EXPECT_EQ(con::Model().attr, 0x2E);
  con::TextColor(con::kWhite);  // keeps the background
  EXPECT_EQ(con::Model().attr, 0x2F);
  con::NormVideo();
  EXPECT_EQ(con::Model().attr, 0x07);
  // Only the low three bits count: 12 becomes 4, which is red.
  con::TextBackground(12);  // backgrounds are 0 to 7
  EXPECT_EQ(con::Model().attr, 0x47);
}

TEST_F(ConsoleTest, NumbersAreWrittenInDecimal) {
  // The lowest 16-bit number; its positive counterpart does not fit in 16 bits.
  con::WriteNum(-32768);
  con::Write(" ");
  con::WriteNum(0);
  con::Write(" ");
  con::WriteNum(292);
  EXPECT_EQ(RowText(1), "-32768 0 292");
}

TEST(KeyTable, ScanCodesAreThePcKeyboards) {
  struct {
    con::Key key;
    int scan;
  } expected[] = {
      {con::Key::Up, 72},       {con::Key::Left, 75},   {con::Key::Right, 77}, {con::Key::Down, 80},
      {con::Key::Home, 71},     {con::Key::End, 79},    {con::Key::PageUp, 73}, {con::Key::PageDown, 81},
      {con::Key::Insert, 82},   {con::Key::Delete, 83}, {con::Key::F1, 59},    {con::Key::F7, 65},
      {con::Key::F8, 66},       {con::Key::F9, 67},     {con::Key::F10, 68},
  };
  for (const auto& e : expected) EXPECT_EQ(con::ScanCode(e.key), e.scan) << static_cast<int>(e.key);
  // Holds only while F1 to F10 follow one another in the enum.
  for (int f = 0; f < 10; ++f)
    EXPECT_EQ(con::ScanCode(static_cast<con::Key>(static_cast<int>(con::Key::F1) + f)), 59 + f);
}

TEST_F(ConsoleTest, AKeyWithoutCharacterArrivesAsZeroThenScanCode) {
  keys.Type("a").Press(con::Key::F1).Type("\r");
  EXPECT_TRUE(con::KeyPressed());
  EXPECT_TRUE(con::KeyPressed());  // asking takes nothing
  EXPECT_EQ(con::ReadKey(), 'a');
  EXPECT_EQ(con::ReadKey(), 0);
  EXPECT_EQ(con::ReadKey(), 59);
  EXPECT_EQ(con::ReadKey(), 13);
  EXPECT_FALSE(con::KeyPressed());
}

TEST_F(ConsoleTest, KeysArriveInOrderAndOnTime) {
  keys.Type("x").TypeAt(50000, "y");
  EXPECT_EQ(con::ReadKey(), 'x');
  // The y is not due yet, and asking does not move the clock on; the read after it does, to 50000.
  EXPECT_FALSE(con::KeyPressed());
  EXPECT_EQ(con::ReadKey(), 'y');  // waits for it
  EXPECT_EQ(keys.now(), 50000);
}

TEST_F(ConsoleTest, WaitingForAKeyTheScriptDoesNotHoldEndsTheRun) {
  // The exception keeps a test with too short a script from waiting forever.
  EXPECT_THROW(con::ReadKey(), con::ScriptedBackend::Exhausted);
}

TEST_F(ConsoleTest, CtrlCEndsTheProgramAtOnceWith130) {
  keys.Type("ab\x03z");
  try {
    // The break takes effect although a and b are still unread before it.
    con::KeyPressed();
    FAIL() << "the break should end the program";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 130);
  }
}

TEST_F(ConsoleTest, AStopSignalEndsTheNextWaitWithItsStatus) {
  keys.StopAt(100000, 143);
  // Ends at 50 ms, ahead of the stop; the next delay would run to 150 ms and so meets it at 100
  // ms.
  con::Delay(50);
  try {
    con::Delay(100);
    FAIL() << "the stop should end the program";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 143);
  }
}

TEST_F(ConsoleTest, LineInputEchoesAndTakesBackspace) {
  // Left and code 5 add nothing to the line. The literal is split because \x05d would be read as
  // one hex escape.
  keys.Type("ab\bc").Press(con::Key::Left).Type("\x05" "d\r");
  con::GotoXY(3, 2);
  con::Line line = con::ReadLn();
  EXPECT_EQ(line.view(), "acd");
  EXPECT_EQ(RowText(2), "  acd");
  EXPECT_EQ(con::WhereX(), 1);
  EXPECT_EQ(con::WhereY(), 3);
}

TEST_F(ConsoleTest, LineInputKeeps255Characters) {
  // The last 45 characters are neither kept nor echoed, but the Enter after them still ends the
  // line.
  keys.Type(std::string(300, 'k') + "\r");
  con::Line line = con::ReadLn();
  EXPECT_EQ(line.size(), 255);
  EXPECT_EQ(con::Model().At(15, 4).ch, 'k');  // 255 = 3 rows of 80 and 15 more
  EXPECT_EQ(con::Model().At(16, 4).ch, ' ');
}

TEST_F(ConsoleTest, BackspaceInLineInputCrossesBackOverARowEnd) {
  // The first backspace clears (1,2), the second goes back to (80,1), so 79 characters remain and
  // the ! is the 80th. Plain con::Write of a backspace stops at column 1 instead.
  keys.Type(std::string(81, 'w') + "\b\b!\r");
  con::Line line = con::ReadLn();
  EXPECT_EQ(line.size(), 80);
  EXPECT_EQ(con::Model().At(80, 1).ch, '!');
  EXPECT_EQ(con::Model().At(1, 2).ch, ' ');
}

// A loop that draws without ever waiting shows its changes at the frame rate, not at every change.
TEST_F(ConsoleTest, OutputGoesOutAtMostSixtyTimesASecond) {
  for (int i = 0; i < 100000; ++i) {
    con::GotoXY(1, 1);
    con::WriteNum(i);
    con::KeyPressed();
    keys.Sleep(keys.now() + 20);  // 2 virtual seconds in all
  }
  // 100000 turns of 20 microseconds are 2 seconds: 120 frames at sixty a second, and one more at
  // the start.
  EXPECT_GE(keys.presents, 110);
  EXPECT_LE(keys.presents, 121);
}

TEST_F(ConsoleTest, AChangeIsShownWhileTheProgramWaits) {
  keys.TypeAt(1000000, "k");
  con::ReadKey();  // nothing changed: nothing to show... except the first blank screen
  // Counted from here to leave out the first screen. Each change then costs one present, however
  // long the wait after it.
  int before = keys.presents;
  con::Write("x");
  keys.TypeAt(2000000, "k");
  con::ReadKey();
  EXPECT_EQ(keys.presents, before + 1);
  con::Write("y");
  con::Delay(100);
  EXPECT_EQ(keys.presents, before + 2);
}

TEST_F(ConsoleTest, DelaysInARowKeepTheirPace) {
  con::Delay(0);
  int64_t start = keys.now();
  for (int i = 0; i < 100; ++i) {
    con::Delay(30);
    keys.Sleep(keys.now() + 400);  // each wait overruns a little, or the caller drew for a while
  }
  // Each delay counts from the end of the one before, not from the call, so the 400 microseconds
  // are absorbed and only the last remain. Counted from the call, the loop would take 100 * 30400.
  EXPECT_EQ(keys.now(), start + 100 * 30000 + 400);
}

TEST(Cp437, GlyphsOfTheGameAndTheStandIns) {
  EXPECT_EQ(con::Cp437ToUnicode(0xDB), U'\u2588');
  EXPECT_EQ(con::Cp437ToUnicode(0xDD), U'\u258C');
  EXPECT_EQ(con::Cp437ToUnicode(0xDE), U'\u2590');
  EXPECT_EQ(con::Cp437ToUnicode(0xFE), U'\u25A0');
  EXPECT_EQ(con::Cp437ToUnicode(0xAE), U'\u00AB');
  EXPECT_EQ(con::Cp437ToUnicode(0xCD), U'\u2550');
  EXPECT_EQ(con::Cp437ToUnicode('A'), U'A');
  for (int b = 0; b < 256; ++b) {
    char a = con::Cp437ToAscii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 32 && a < 127) << b;
    if (b >= 32 && b < 127) {
      EXPECT_EQ(a, b);
    }
  }
  // The way back also shows that no two of these bytes share a character, as one of them would
  // then come back as the other. 0xFF is not covered.
  for (int b = 0x80; b < 0xFF; ++b) {
    uint8_t back = 0;
    ASSERT_TRUE(con::UnicodeToCp437(con::Cp437ToUnicode(static_cast<uint8_t>(b)), back)) << b;
    EXPECT_EQ(back, b);
  }
}

}  // namespace

// The note a terminal smaller than 80x25 shows: it never runs past the terminal's edge or bottom, and from
// a width of 20 on the terminal's size is in it whole.
TEST(SizeNote, FitsEverySmallTerminalAndShowsItsSize) {
  for (int cols = 1; cols <= 300; ++cols) {
    // A terminal too narrow is small at any height, so up to 100 rows are tried; one wide enough
    // is small only below con::kRows.
    for (int rows = 1; rows <= (cols < con::kCols ? 100 : con::kRows - 1); ++rows) {
      const std::vector<std::string> note = con::SizeNote(cols, rows);
      const std::string size = std::to_string(cols) + "x" + std::to_string(rows);
      ASSERT_FALSE(note.empty()) << size;
      ASSERT_LE(note.size(), static_cast<size_t>(rows)) << size;
      bool shown = false;
      for (const std::string& row : note) {
        ASSERT_LE(row.size(), static_cast<size_t>(cols)) << size << ": " << row;
        // The size must stand unbroken in one row; split over two it does not count.
        if (row.find(size) != std::string::npos) shown = true;
      }
      if (cols >= 20) {
        EXPECT_TRUE(shown) << size;
      }
    }
  }
}
