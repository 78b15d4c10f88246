#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "syntax/check.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace {

// Bytes in a readable form for failure messages.
std::string Shown(std::string_view text) {
  std::string s;
  for (unsigned char c : text) {
    if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      s += hex;
    }
  }
  return "\"" + s + "\"";
}

// The line by itself, as the first line of a list with `klammern` brackets open before it.
syntax::LineOutcome Check(const std::string& line, int klammern = 0) {
  return syntax::CheckLine(syntax::AWTYP(line), {static_cast<int16_t>(klammern), {}});
}

// What the check finds for one line: its status, SENDE, the entry it stores and the bracket count after.
struct LineCase {
  std::string line;
  int klammern_before;
  int status;
  bool sende;
  const char* op;  // the stored entry; nullptr: nothing stored
  const char* operand;
  int segment;
  int bitno;
  int klammern_after;
};

TEST(CheckTest, EachLineGivesItsStatusEntryAndBracketCount) {
  const LineCase cases[] = {
      // Accepted lines and the fields they are stored with.
      {"UE1.0", 0, 0, false, "U", "E", 1, 0, 0},
      {"=A0.7", 0, 0, true, "=", "A", 0, 7, 0},
      {"UNM12.3", 0, 0, false, "UN", "M", 12, 3, 0},
      {"UM127.7", 0, 0, false, "U", "M", 127, 7, 0},
      {"UE31.7", 0, 0, false, "U", "E", 31, 7, 0},
      {"UT63", 0, 0, false, "U", "T", 63, -1, 0},
      {"UT1.5", 0, 0, false, "U", "T", 1, -1, 0},  // a bit after a kind without bit is dropped
      {"UZ1", 0, 0, false, "U", "Z", 1, -1, 0},
      {"LKT999.3", 0, 0, false, "L", "KT", 999, 3, 0},
      {"LKT50.2", 0, 0, false, "L", "KT", 50, 2, 0},
      {"LKZ7.1", 0, 0, false, "L", "KZ", 7, -1, 0},
      {"LKZ7", 0, 0, false, "L", "KZ", 7, -1, 0},
      {"UDH8", 0, 0, false, "U", "DH", 8, -1, 0},
      {"UE1.0.1", 0, 0, false, "U", "E", 1, 1, 0},  // the second dot is ignored
      {"UE01.00", 0, 0, false, "U", "E", 1, 0, 0},
      {"UE0x1F.0", 0, 0, false, "U", "E", 31, 0, 0},  // the number conversion reads hexadecimal
      {std::string("UE1\0.0", 6), 0, 0, false, "U", "E", 1, 0, 0},  // NUL ends the number
      // The timer starts, and the letters that only count as an operation in their place.
      {"SIT1", 0, 0, true, "SI", "T", 1, -1, 0},
      {"SVT1", 0, 0, true, "SV", "T", 1, -1, 0},
      {"SET1", 0, 0, true, "SE", "T", 1, -1, 0},
      {"SET3", 0, 0, true, "SE", "T", 3, -1, 0},
      {"SST1", 0, 0, true, "SS", "T", 1, -1, 0},
      {"SAT1", 0, 0, true, "SA", "T", 1, -1, 0},
      {"SA1.0", 0, 0, true, "S", "A", 1, 0, 0},
      {"SVE1.0", 0, -6, true, nullptr, nullptr, 0, 0, 0},
      {"SE1.0", 0, -6, true, nullptr, nullptr, 0, 0, 0},  // "SE" is a timer start with no operand
      {"SV", 0, -6, true, nullptr, nullptr, 0, 0, 0},     // the timer test comes before "operand missing"
      {"SIT64", 0, -10, true, nullptr, nullptr, 0, 0, 0},
      {"ZVZ1", 0, 0, true, "ZV", "Z", 1, -1, 0},
      {"ZRZ0", 0, 0, true, "ZR", "Z", 0, -1, 0},
      {"ZVZ1X", 0, -8, true, nullptr, nullptr, 0, 0, 0},
      {"ZVZ64", 0, -10, true, nullptr, nullptr, 0, 0, 0},
      // Block ends, brackets and the bare "O".
      {"BE", 0, 1, false, "BE", "", -1, -1, 0},
      {"BE.5", 0, 1, false, "BE", "", -1, -1, 0},  // the bit field is not looked at
      {"BEB", 0, 0, false, "BEB", "", -1, -1, 0},
      {"BE1", 0, -5, false, nullptr, nullptr, 0, 0, 0},
      {"BEE", 0, -5, false, nullptr, nullptr, 0, 0, 0},
      {"O", 0, 0, false, "O", "", -1, -1, 0},
      {"O5.3", 0, 0, false, "O", "", -1, -1, 0},
      {"OE1.0", 0, 0, false, "O", "E", 1, 0, 0},
      {"ON", 0, -7, false, nullptr, nullptr, 0, 0, 0},  // only "O" itself stands alone
      {"OE", 0, -9, false, nullptr, nullptr, 0, 0, 0},
      {"U(", 0, 0, false, "U(", "", -1, -1, 1},
      {"O(", 2, 0, false, "O(", "", -1, -1, 3},
      {"UN(", 0, 0, false, "UN(", "", -1, -1, 1},
      {"ON(", 0, 0, false, "ON(", "", -1, -1, 1},
      {")", 2, 0, false, ")", "", -1, -1, 1},
      {")", 0, 0, false, ")", "", -1, -1, -1},
      {"U(E1.0", 1, -5, false, nullptr, nullptr, 0, 0, 1},
      {"U(1", 0, -5, false, nullptr, nullptr, 0, 0, 0},
      // Errors, in the order of the tests.
      {"", 0, -3, false, nullptr, nullptr, 0, 0, 0},
      {".1", 0, -3, false, nullptr, nullptr, 0, 0, 0},
      {"E1.0", 0, -3, false, nullptr, nullptr, 0, 0, 0},
      {"U E1.0", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {"ue1.0", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {" UE1.0", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {"UX1.0", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {"Z", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {std::string("U\0E1.0", 6), 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {"U\xe9\xff", 0, -4, false, nullptr, nullptr, 0, 0, 0},
      {"UK5", 0, -6, false, nullptr, nullptr, 0, 0, 0},
      {"UEX1.0", 0, -6, false, nullptr, nullptr, 0, 0, 0},
      {"UE 1.0", 0, -6, false, nullptr, nullptr, 0, 0, 0},
      {"UE-1.0", 0, -6, false, nullptr, nullptr, 0, 0, 0},
      {"SVM1.0", 0, -6, true, nullptr, nullptr, 0, 0, 0},
      {"=", 0, -7, true, nullptr, nullptr, 0, 0, 0},
      {"R", 0, -7, true, nullptr, nullptr, 0, 0, 0},
      {"ZV", 0, -7, true, nullptr, nullptr, 0, 0, 0},
      {"=A", 0, -9, true, nullptr, nullptr, 0, 0, 0},
      {"SA", 0, -9, true, nullptr, nullptr, 0, 0, 0},  // "A" closes the operation: "S" on an output
      {"UE.1", 0, -9, false, nullptr, nullptr, 0, 0, 0},
      {"UE1", 0, -8, false, nullptr, nullptr, 0, 0, 0},
      {"UE1.", 0, -8, false, nullptr, nullptr, 0, 0, 0},
      {"UE1.8", 0, -8, false, nullptr, nullptr, 0, 0, 0},
      {"UE1.-1", 0, -8, false, nullptr, nullptr, 0, 0, 0},
      {"UE1.65536", 0, -8, false, nullptr, nullptr, 0, 0, 0},  // not bit 0 by its low 16 bits
      {"UE1E.0", 0, -8, false, nullptr, nullptr, 0, 0, 0},     // a letter after a digit spoils it
      {"LKT10", 0, -8, false, nullptr, nullptr, 0, 0, 0},
      {"=A1", 0, -8, true, nullptr, nullptr, 0, 0, 0},
      {"UE32.0", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"UM128.0", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"UT64", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"LKT1000.0", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"LKT5.4", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"LKZ1000", 0, -10, false, nullptr, nullptr, 0, 0, 0},
      {"UE65536.0", 0, -10, false, nullptr, nullptr, 0, 0, 0},  // too large for 16 bits: over every range
      {"UT0xFFFF", 0, -10, false, nullptr, nullptr, 0, 0, 0},   // never a negative segment
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Shown(c.line));
    const syntax::LineOutcome o = Check(c.line, c.klammern_before);
    EXPECT_EQ(o.checked, c.status);
    EXPECT_EQ(o.SENDE, c.sende);
    EXPECT_EQ(o.after.KLAMMERN, c.klammern_after);
    EXPECT_EQ(o.stored(), c.op != nullptr);
    if (c.op != nullptr) {
      EXPECT_EQ(o.entry.OP.view(), c.op);
      EXPECT_EQ(o.entry.OPERAND.view(), c.operand);
      EXPECT_EQ(o.entry.SEGMENT, c.segment);
      EXPECT_EQ(o.entry.BITNO, c.bitno);
    }
  }
}

// The range of each operand kind: its largest segment is accepted, the next one is over the maximum, and
// so is a segment below the smallest. The bit of the kinds that carry one is checked as well.
TEST(CheckTest, EveryOperandKindHasItsRange) {
  struct Range {
    const char* kind;
    int min;
    int max;
    int max_bit;  // -1: the kind carries no bit
  } ranges[] = {
      {"E", 0, 31, 7},   {"A", 0, 31, 7},   {"M", 0, 127, 7},  {"T", 0, 63, -1},  {"Z", 0, 63, -1},
      {"KT", 0, 999, 3}, {"KZ", 0, 999, -1}, {"YY", 1000, 9999, -1}, {"YM", 0, 12, -1},
      {"YW", 0, 53, -1}, {"YD", 0, 366, -1}, {"DN", 0, 31, -1}, {"DW", 0, 7, -1},  {"DH", 0, 23, -1},
      {"DM", 0, 59, -1}, {"DS", 0, 59, -1},  {"DD", 0, 999, -1}, {"IA", 0, 255, 7}, {"IB", 0, 255, 7},
      {"IC", 0, 255, 7}, {"ID", 0, 255, 7},  {"IE", 0, 255, 7},  {"IF", 0, 255, 7}, {"JX", 0, 255, 7},
      {"JY", 0, 255, 7},
  };
  auto check = [&](const std::string& line, int status) {
    SCOPED_TRACE(line);
    const syntax::LineOutcome o = Check(line);
    EXPECT_EQ(o.checked, status);
    return o.entry;
  };
  for (const auto& r : ranges) {
    const std::string bit = r.max_bit >= 0 ? "." + std::to_string(r.max_bit) : "";
    const std::string op = "U";
    syntax::AWL_ENTRY e = check(op + r.kind + std::to_string(r.max) + bit, 0);
    EXPECT_EQ(e.OPERAND.view(), r.kind);
    EXPECT_EQ(e.SEGMENT, r.max);
    EXPECT_EQ(e.BITNO, r.max_bit);
    e = check(op + r.kind + std::to_string(r.min) + bit, 0);
    EXPECT_EQ(e.SEGMENT, r.min);
    check(op + r.kind + std::to_string(r.max + 1) + bit, -10);
    if (r.min > 0) check(op + r.kind + std::to_string(r.min - 1) + bit, -10);
    if (r.max_bit >= 0) {
      check(op + r.kind + "0." + std::to_string(r.max_bit + 1), r.max_bit == 7 ? -8 : -10);
      check(op + r.kind + "0", -8);  // the bit is required
    }
  }
  check("UIG0.0", -6);
  check("UJZ0.0", -6);
  check("UYY26", -10);  // a two-digit year would never match the clock
}

// The fields as the splitting leaves them, which the loader echoes, for good and bad lines alike.
TEST(CheckTest, SplitsIntoFourFields) {
  const struct {
    const char* line;
    const char* op;
    const char* operand;
    const char* segment;
    const char* bit;
  } cases[] = {
      {"UE1.0", "U", "E", "1", "0"},   {"BE", "BE", "", "", ""},      {"UE1.8", "U", "E", "1", "8"},
      {"ue1.0", "ue", "", "1", "0"},   {"U(E1.0", "U(", "E", "1", "0"}, {"SET1", "SE", "T", "1", ""},
      {"", "", "", "", ""},            {"UE1E.0", "U", "E", "1E", "0"}, {"UE1.0.1", "U", "E", "1", "01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const syntax::LineFields f = Check(c.line).fields;
    EXPECT_EQ(f.OP.view(), c.op);
    EXPECT_EQ(f.OPERAND.view(), c.operand);
    EXPECT_EQ(f.SEGMENT.view(), c.segment);
    EXPECT_EQ(f.BITNO.view(), c.bit);
  }
}

// Runs the lines through the check and the rules between lines as a load does (without the dialog: an
// error does not end the run here) and returns the status after each line.
std::vector<int> Sequence(const std::vector<std::string>& lines) {
  syntax::CheckState state;
  std::vector<int> statuses;
  for (const auto& text : lines) {
    const syntax::LineOutcome o = syntax::CheckLine(syntax::AWTYP(text), state);
    state = o.after;
    statuses.push_back(o.STATUS);
  }
  return statuses;
}

TEST(CheckTest, RulesBetweenLines) {
  const struct {
    std::vector<std::string> lines;
    std::vector<int> statuses;
  } cases[] = {
      {{"UE1.0", "UE1.0"}, {0, -1}},
      {{"UE1.0", "UE1.1", "UE1.0"}, {0, 0, 0}},
      {{"U(", ")"}, {0, -1}},
      {{"U(", "U("}, {0, -1}},
      {{"U(", "UE1.0", ")", "=A1.0"}, {0, 0, 0, 0}},
      {{")", ")", "UE1.0"}, {0, 0, 0}},    // ")" may repeat, and the count may go below 0...
      {{")", "=A1.0"}, {0, -2}},           // ...where an output is then refused
      {{"U(", "=A1.0"}, {0, -2}},
      {{"U(", "=A1"}, {0, -8}},            // a line the check refused is not judged for brackets
      {{"U(", "ZVZ1"}, {0, -2}},
      {{"U(", "LKT5.0"}, {0, 0}},          // loading is no output
      {{"U(", "O(", "U(", "O(", "U(", "O("}, {0, 0, 0, 0, 0, 0}},
      {{"U(", "O(", "U(", "O(", "U(", "O(", "U("}, {0, 0, 0, 0, 0, 0, -2}},
      {{"U(", "O(", "U(", "O(", "U(", "O(", "O("}, {0, 0, 0, 0, 0, 0, -2}},  // -2 wins over -1
      {{"U(", "BE"}, {0, 1}},              // a block end inside a bracket passes
      {{""}, {-1}},                        // equal to the empty previous line
      {{"UE1.0", ""}, {0, -3}},
      {{"BE", "BE"}, {1, 1}},              // a block end never becomes the previous line
      {{"UE1.0", "BE", "UE1.0"}, {0, 1, -1}},
      {{"UE1.0", "XX", "UE1.0"}, {0, -4, -1}},  // nor does a refused line
      {{"U(E1.0", "=A1.0"}, {-5, 0}},           // a refused bracket line opens nothing
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& l : c.lines) trace += Shown(l) + " ";
    SCOPED_TRACE(trace);
    EXPECT_EQ(Sequence(c.lines), c.statuses);
  }
}

TEST(CheckTest, WrittenFormIsNormalised) {
  const struct {
    const char* line;
    const char* written;
  } cases[] = {
      {"UE01.0", "UE1.0"},  {"LKZ7.1", "LKZ7"}, {"LKT50.2", "LKT50.2"}, {"O5.3", "O"},
      {"UE0x1F.0", "UE31.0"}, {"BE", "BE"},    {"UT1.5", "UT1"},        {"U(", "U("},
      {"UE1.0.1", "UE1.1"}, {"UYY2026", "UYY2026"}, {"SET3", "SET3"},  {"UNKT999.3", "UNKT999.3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const syntax::LineOutcome o = Check(c.line);
    ASSERT_TRUE(o.stored());
    EXPECT_EQ(syntax::WrittenForm(o.entry).view(), c.written);
  }
}

TEST(NumberTest, WideConversionKeepsTheWholeValue) {
  EXPECT_EQ(syntax::ConvertNumberWide("65536").value, 65536);
  EXPECT_EQ(syntax::ConvertNumber("65536").value, 0);
  EXPECT_EQ(syntax::ConvertNumberWide("-2147483648").value, -2147483648LL);
  EXPECT_EQ(syntax::ConvertNumberWide("$FFFFFFFF").value, 4294967295LL);
  EXPECT_EQ(syntax::ConvertNumber("$FFFFFFFF").value, -1);
  EXPECT_FALSE(syntax::ConvertNumberWide("1 ").ok);
}

}  // namespace
