/*
 * Checks text-to-number conversion, padded number output and the small console helpers for reading
 * keys, reading lines and writing text. The first two groups are plain tables of inputs and
 * results and need no console. The others script the keys first, then call a helper, and compare
 * what it left in the shell state (LINE, KEY) with the characters and cursor position on the
 * screen model. The keys have to be queued before the call, because the helpers read them while
 * they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/helpers.h"
#include "syntax/number.h"
#include "tests/shell/shell_fixture.h"


namespace {

struct NumberCase {
  std::string text;
  // When this is false, the expected value is 0 in the whole table.
  bool ok;
  int16_t value;
};

TEST(NumberConversion, Table) {
  // A sign comes before the base prefix, so "-$10" is -(16), while "$-1" is refused. The range is
  // checked at 32 bits before the cut to 16: 2147483647 is 0x7FFFFFFF, whose low half 0xFFFF reads
  // as -1.
  const NumberCase cases[] = {
      {"12", true, 12},
      {" 12", true, 12},
      {"\t 12", true, 12},
      {"12 ", false, 0},
      {"-7", true, -7},
      {"+7", true, 7},
      {"$1F", true, 31},
      {"$1f", true, 31},
      {"x1F", true, 31},
      {"X1F", true, 31},
      {"0x1F", true, 31},
      {"0X1f", true, 31},
      {"-$10", true, -16},
      {"%101", true, 5},
      {"%102", false, 0},
      {"&17", true, 15},
      {"&8", false, 0},
      {"0003", true, 3},
      {"0", true, 0},
      {"65536", true, 0},      // low 16 bits
      {"32768", true, -32768},  // read as signed
      {"65535", true, -1},
      {"2147483647", true, -1},
      {"2147483648", false, 0},  // beyond the 32-bit signed range
      {"-2147483648", true, 0},
      {"99999999999", false, 0},
      {"$FFFFFFFF", true, -1},  // hexadecimal may use the unsigned range
      {"$100000000", false, 0},
      {"", false, 0},
      {" ", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"0x", false, 0},
      {"1 2", false, 0},
      {"- 1", false, 0},
      {"$-1", false, 0},
      {"1.0", false, 0},
      {"A", false, 0},
      {"2\b1", false, 0},
      {std::string("12\0zz", 5), true, 12},  // a NUL ends the number
      {std::string("\0" "5", 2), false, 0},
  };
  for (const auto& c : cases) {
    syntax::Number n = syntax::ConvertNumber(c.text);
    EXPECT_EQ(n.ok, c.ok) << '"' << c.text << '"';
    // Compared for refused texts too, so a failed conversion has to yield 0 and not a partly read
    // number.
    EXPECT_EQ(n.value, c.value) << '"' << c.text << '"';
  }
}

TEST(IntToStr, PadsOnTheLeftAndNeverCuts) {
  struct {
    int value, width;
    const char* text;
  } cases[] = {
      {5, 3, "  5"}, {-12, 5, "  -12"}, {12345, 3, "12345"}, {7, 0, "7"},
      {7, -4, "7"},  {0, 1, "0"},       {-32768, 6, "-32768"}, {999, 5, "  999"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::INT_TO_STR(c.value, c.width).view(), c.text) << c.value;
  // Wider than a text can hold: the padding gives way, the number stays whole.
  EXPECT_EQ(shell::INT_TO_STR(5, 300).view(), std::string(254, ' ') + "5");
  // The exact fit: 252 blanks and the 3 characters of -12 make 255, the longest text.
  EXPECT_EQ(shell::INT_TO_STR(-12, 255).view(), std::string(252, ' ') + "-12");
  EXPECT_EQ(shell::INT_TO_STR(-12, 254).view(), std::string(251, ' ') + "-12");
}

class HelpersTest : public shell_test::ShellTest<> {};

TEST_F(HelpersTest, EnterAloneGivesAnEmptyLine) {
  keys.Type("\r");
  EXPECT_EQ(shell::READ_INT(sh()), 0);
  EXPECT_TRUE(sh().LINE.empty());
  EXPECT_EQ(sh().KEY, 13);
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(RowText(1), "");
}

TEST_F(HelpersTest, BackspaceIsStoredAndOnlyMovesTheCursor) {
  keys.Type("2\b1\r");
  console().GotoXY(5, 4);
  // The backspace stays in the line as a character, so the text is not a number and the result is
  // 0, not 1.
  EXPECT_EQ(shell::READ_INT(sh()), 0);
  EXPECT_EQ(sh().LINE.view(), "2\b1");
  EXPECT_EQ(RowText(4), "    1");  // the 1 overwrote the 2
  EXPECT_EQ(console().WhereX(), 6);      // directly behind the echo: Enter writes nothing
}

TEST_F(HelpersTest, AKeyWithoutCharacterIsStoredAndWrittenAsItsTwoBytes) {
  keys.Press(con::Key::Up).Type("\r");
  shell::READLINE(sh());
  // Stops the test here on a wrong length, since the next checks read both bytes.
  ASSERT_EQ(sh().LINE.size(), 2);
  EXPECT_EQ(sh().LINE.byte(0), 0);
  EXPECT_EQ(sh().LINE.byte(1), 72);
  EXPECT_EQ(console().Model().At(2, 1).ch, 'H');  // scan code 72 shows as its character
}

TEST_F(HelpersTest, ALongLineKeeps255ButEchoesEverything) {
  keys.Type(std::string(300, 'z') + "\r");
  shell::READLINE(sh());
  EXPECT_EQ(sh().LINE.size(), 255);
  EXPECT_EQ(console().Model().At(60, 4).ch, 'z');  // 300 = 3 rows of 80 and 60 more
  EXPECT_EQ(console().Model().At(61, 4).ch, ' ');
}

TEST_F(HelpersTest, GetKeyEchoesNothing) {
  keys.Type("q");
  EXPECT_EQ(shell::GETKEY(sh()), 'q');
  EXPECT_EQ(sh().KEY, 'q');
  EXPECT_EQ(RowText(1), "");
}

TEST_F(HelpersTest, WriteScreenTakesTheLowEightBitsOfThePlace) {
  // 261 modulo 256 is 5, so the x lands in column 5 and leaves the cursor in column 6.
  shell::WRITE_SCREEN(sh(), 256 + 5, 3, "x");
  EXPECT_EQ(console().Model().At(5, 3).ch, 'x');
  EXPECT_EQ(console().WhereX(), 6);
  shell::WRITE_SCREEN(sh(), 0, 3, "y");  // no column 0: written where the cursor stands
  EXPECT_EQ(console().Model().At(6, 3).ch, 'y');
}

TEST_F(HelpersTest, AShorterMessageLeavesTheTailOfALongerOne) {
  // One key for each message; KEY ending as 'b' shows that the second message took its own.
  keys.Type("ab");
  shell::MESSAGE(sh(), " Instruction list was processed...");
  shell::MESSAGE(sh(), "XYZ");
  EXPECT_EQ(RowText(25), "XYZstruction list was processed...");
  EXPECT_EQ(sh().KEY, 'b');
}

}  // namespace
