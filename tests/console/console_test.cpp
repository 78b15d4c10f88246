#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/keys.h"
#include "console/scripted.h"
#include "console/terminal.h"
#include "tests/support/screen_text.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // A new console on the same script: a blank screen in the starting colours, no keys waiting.
  void Fresh() { console.emplace(keys); }
  std::string RowText(int row) const { return testing_support::RowText(console->Model(), row); }

  con::ScriptedBackend keys;
  std::optional<con::Console> console{std::in_place, keys};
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
    Fresh();
    console->GotoXY(c.x, c.y);
    console->Write(c.bytes);
    EXPECT_EQ(console->WhereX(), c.cursor_x) << c.what;
    EXPECT_EQ(console->WhereY(), c.cursor_y) << c.what;
    EXPECT_EQ(console->Model().At(c.check_x, c.check_y).ch, static_cast<uint8_t>(c.expect)) << c.what;
  }
}

TEST_F(ConsoleTest, AlertIsTheBackendsAndDrawsNothing) {
  console->Write("\a");
  console->Sound(440);
  console->NoSound();
  EXPECT_EQ(keys.alerts, 2);
  EXPECT_EQ(RowText(1), "");
}

TEST_F(ConsoleTest, GotoOutsideTheScreenIsIgnored) {
  console->GotoXY(10, 10);
  console->GotoXY(0, 5);
  console->GotoXY(81, 5);
  console->GotoXY(5, 26);
  EXPECT_EQ(console->WhereX(), 10);
  EXPECT_EQ(console->WhereY(), 10);
}

TEST_F(ConsoleTest, ClearingUsesTheCurrentAttribute) {
  console->TextBackground(con::kBlue);
  console->ClrScr();
  EXPECT_EQ(console->Model().At(80, 25).attr, 0x17);
  EXPECT_EQ(console->WhereX(), 1);
  console->NormVideo();
  console->GotoXY(1, 3);
  console->Write("KEEP THIS");
  console->GotoXY(5, 3);
  console->ClrEol();
  EXPECT_EQ(RowText(3), "KEEP");
  EXPECT_EQ(console->Model().At(5, 3).attr, con::kNormalAttr);
  EXPECT_EQ(console->Model().At(4, 3).attr, con::kNormalAttr);
  EXPECT_EQ(console->WhereX(), 5);
}

TEST_F(ConsoleTest, ColoursSetForegroundAndBackgroundApart) {
  console->TextColor(con::kYellow);
  console->TextBackground(con::kRed);
  EXPECT_EQ(console->Model().attr, 0x4E);
  console->TextBackground(con::kGreen);  // keeps the foreground
  EXPECT_EQ(console->Model().attr, 0x2E);
  console->TextColor(con::kWhite);  // keeps the background
  EXPECT_EQ(console->Model().attr, 0x2F);
  console->NormVideo();
  EXPECT_EQ(console->Model().attr, 0x07);
  console->TextBackground(12);  // backgrounds are 0 to 7
  EXPECT_EQ(console->Model().attr, 0x47);
}

TEST_F(ConsoleTest, NumbersAreWrittenInDecimal) {
  console->WriteNum(-32768);
  console->Write(" ");
  console->WriteNum(0);
  console->Write(" ");
  console->WriteNum(292);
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
  EXPECT_TRUE(console->KeyPressed());
  EXPECT_TRUE(console->KeyPressed());  // asking takes nothing
  EXPECT_EQ(console->ReadKey(), 'a');
  EXPECT_EQ(console->ReadKey(), 0);
  EXPECT_EQ(console->ReadKey(), 59);
  EXPECT_EQ(console->ReadKey(), 13);
  EXPECT_FALSE(console->KeyPressed());
}

TEST_F(ConsoleTest, KeysArriveInOrderAndOnTime) {
  keys.Type("x").TypeAt(50000, "y");
  EXPECT_EQ(console->ReadKey(), 'x');
  EXPECT_FALSE(console->KeyPressed());
  EXPECT_EQ(console->ReadKey(), 'y');  // waits for it
  EXPECT_EQ(keys.now(), 50000);
}

TEST_F(ConsoleTest, WaitingForAKeyTheScriptDoesNotHoldEndsTheRun) {
  EXPECT_THROW(console->ReadKey(), con::ScriptedBackend::Exhausted);
}

TEST_F(ConsoleTest, CtrlCEndsTheProgramAtOnceWith130) {
  keys.Type("ab\x03z");
  try {
    console->KeyPressed();
    FAIL() << "the break should end the program";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 130);
  }
}

TEST_F(ConsoleTest, CtrlZSuspendsAndTheWholeScreenIsShownAgain) {
  console->Write("panel");
  keys.TypeAt(1000, "\x1a").TypeAt(2000, "b");
  EXPECT_EQ(console->ReadKey(), 'b') << "Ctrl-Z is no key";
  EXPECT_EQ(keys.suspends, 1);
  // Once before the suspension, and once as soon as the program is continued, with nothing new drawn.
  EXPECT_EQ(keys.presents, 2);
}

// A long delay (the game's monsters wait as long as the player asked) does not hold the break and the
// suspension back until the program next looks for keys: each acts when typed. Other keys typed meanwhile
// wait for the program in their order, and the delay keeps its length.
TEST_F(ConsoleTest, CtrlCAndCtrlZActAtOnceInALongDelay) {
  keys.TypeAt(1'000'000, "a\x1a").TypeAt(2'000'000, "b");
  console->Delay(60'000);
  EXPECT_EQ(keys.suspends, 1);
  EXPECT_EQ(keys.now(), 60'000'000);
  EXPECT_EQ(console->ReadKey(), 'a');
  EXPECT_EQ(console->ReadKey(), 'b');
  Fresh();
  const int64_t start = keys.now();
  keys.TypeAt(start + 1'000'000, "\x03");
  try {
    console->Delay(60'000);
    FAIL() << "the break should end the program";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 130);
  }
  EXPECT_EQ(keys.now(), start + 1'000'000) << "at the break, not at the end of the delay";
}

TEST_F(ConsoleTest, AStopSignalEndsTheNextWaitWithItsStatus) {
  keys.StopAt(100000, 143);
  console->Delay(50);
  try {
    console->Delay(100);
    FAIL() << "the stop should end the program";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 143);
  }
}

TEST_F(ConsoleTest, LineInputEchoesAndTakesBackspace) {
  keys.Type("ab\bc").Press(con::Key::Left).Type("\x05" "d\r");
  console->GotoXY(3, 2);
  con::Line line = console->ReadLn();
  EXPECT_EQ(line.view(), "acd");
  EXPECT_EQ(RowText(2), "  acd");
  EXPECT_EQ(console->WhereX(), 1);
  EXPECT_EQ(console->WhereY(), 3);
}

TEST_F(ConsoleTest, LineInputKeeps255Characters) {
  keys.Type(std::string(300, 'k') + "\r");
  con::Line line = console->ReadLn();
  EXPECT_EQ(line.size(), 255);
  EXPECT_EQ(console->Model().At(15, 4).ch, 'k');  // 255 = 3 rows of 80 and 15 more
  EXPECT_EQ(console->Model().At(16, 4).ch, ' ');
}

TEST_F(ConsoleTest, BackspaceInLineInputCrossesBackOverARowEnd) {
  keys.Type(std::string(81, 'w') + "\b\b!\r");
  con::Line line = console->ReadLn();
  EXPECT_EQ(line.size(), 80);
  EXPECT_EQ(console->Model().At(80, 1).ch, '!');
  EXPECT_EQ(console->Model().At(1, 2).ch, ' ');
}

// A loop that draws without ever waiting shows its changes at the frame rate, not at every change.
TEST_F(ConsoleTest, OutputGoesOutAtMostSixtyTimesASecond) {
  for (int i = 0; i < 100000; ++i) {
    console->GotoXY(1, 1);
    console->WriteNum(i);
    console->KeyPressed();
    keys.Pass(keys.now() + 20);  // 2 virtual seconds in all
  }
  EXPECT_GE(keys.presents, 110);
  EXPECT_LE(keys.presents, 121);
}

TEST_F(ConsoleTest, AChangeIsShownWhileTheProgramWaits) {
  keys.TypeAt(1000000, "k");
  console->ReadKey();  // nothing changed: nothing to show... except the first blank screen
  int before = keys.presents;
  console->Write("x");
  keys.TypeAt(2000000, "k");
  console->ReadKey();
  EXPECT_EQ(keys.presents, before + 1);
  console->Write("y");
  console->Delay(100);
  EXPECT_EQ(keys.presents, before + 2);
}

TEST_F(ConsoleTest, DelaysInARowKeepTheirPace) {
  console->Delay(0);
  int64_t start = keys.now();
  for (int i = 0; i < 100; ++i) {
    console->Delay(30);
    keys.Pass(keys.now() + 400);  // each wait overruns a little, or the caller drew for a while
  }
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
