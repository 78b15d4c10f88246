#include "syntax/check.h"

#include "console/number_text.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace syntax {
namespace {

// Every operand kind with the range of its segment number and of its bit. The clock kinds take the ranges
// of the clock fields they are compared with; a year has four digits, so a two-digit year, which could
// never match, is refused. The kinds the executor reads no value for take the range of the constants
// ("DD") or of a byte address with a bit ("IA" to "IF", "JX", "JY").
struct KindRow {
  std::string_view letters;
  OperandKind kind;
};
constexpr int kNoBit = -1;
constexpr KindRow kKinds[] = {
    {"A", {true, true, 0, 31, 7}},      {"E", {true, true, 0, 31, 7}},
    {"M", {true, true, 0, 127, 7}},     {"T", {true, false, 0, 63, kNoBit}},
    {"Z", {true, false, 0, 63, kNoBit}}, {"KT", {true, true, 0, 999, 3}},
    {"KZ", {true, false, 0, 999, kNoBit}},
    {"YD", {true, false, 0, 366, kNoBit}}, {"YM", {true, false, 0, 12, kNoBit}},
    {"YW", {true, false, 0, 53, kNoBit}},  {"YY", {true, false, 1000, 9999, kNoBit}},
    {"DD", {true, false, 0, 999, kNoBit}}, {"DH", {true, false, 0, 23, kNoBit}},
    {"DM", {true, false, 0, 59, kNoBit}},  {"DN", {true, false, 0, 31, kNoBit}},
    {"DS", {true, false, 0, 59, kNoBit}},  {"DW", {true, false, 0, 7, kNoBit}},
    {"IA", {true, true, 0, 255, 7}},    {"IB", {true, true, 0, 255, 7}},
    {"IC", {true, true, 0, 255, 7}},    {"ID", {true, true, 0, 255, 7}},
    {"IE", {true, true, 0, 255, 7}},    {"IF", {true, true, 0, 255, 7}},
    {"JX", {true, true, 0, 255, 7}},    {"JY", {true, true, 0, 255, 7}},
};

// The switches of the splitting, alive for one line.
struct Splitter {
  LineFields f;
  bool OP_CLOSED = false;
  bool SEG_STARTED = false;
  bool BEFORE_DOT = true;

  // A letter that can only begin an operand: it closes the operation, unless a digit has already gone
  // to the segment, where it then spoils the number.
  void OENDE(char c) {
    if (!SEG_STARTED) {
      OP_CLOSED = true;
      f.OPERAND.push_back(c);
    } else {
      f.SEGMENT.push_back(c);
    }
  }
  void ToOpenField(char c) {
    if (!OP_CLOSED)
      f.OP.push_back(c);
    else if (!SEG_STARTED)
      f.OPERAND.push_back(c);
    else if (BEFORE_DOT)
      f.SEGMENT.push_back(c);
    else
      f.BITNO.push_back(c);
  }
};

// The line by itself: the tests in their fixed order, the first that fails deciding the error.
void CheckFields(const LineFields& f, int16_t klammern, LineOutcome& out) {
  int16_t& status = out.checked;
  status = kAccepted;
  out.SENDE = false;
  out.after.KLAMMERN = klammern;
  bool NO_OPERAND = false;
  bool HAS_BIT = true;
  int n = 0;
  WideNumber segment{false, 0}, bit{false, 0};

  if (f.OP.empty()) status = kOperationMissing;

  if (status == kAccepted) {
    n = OperationNumber(f.OP);
    if (n == 0) {
      status = kOperationUnknown;
    } else {
      if (StartsTimer(n) && !(f.OPERAND == "T")) status = kOperandNotAllowed;
      out.SENDE = WritesResult(n);
      NO_OPERAND = TakesNoOperand(n);
    }
  }

  if (status == kAccepted && NO_OPERAND && (!f.OPERAND.empty() || !f.SEGMENT.empty())) status = kOperandNotExpected;

  if (status == kAccepted && !NO_OPERAND) {
    if (f.OPERAND.empty())
      status = kOperandMissing;
    else if (f.SEGMENT.empty())
      status = kSegmentMissing;
  }

  OperandKind kind{};
  if (status == kAccepted && !NO_OPERAND) {
    kind = KindOf(f.OPERAND);
    if (!kind.known) status = kOperandNotAllowed;
    const char first = f.OPERAND[0];
    HAS_BIT = !(first == 'D' || first == 'T' || first == 'Y' || first == 'Z' || f.OPERAND == "KZ");
  }

  if (status == kAccepted && !NO_OPERAND) {
    status = kWrongFormat;
    segment = ConvertNumberWide(f.SEGMENT);
    bit = ConvertNumberWide(f.BITNO);
    // The whole value decides, not its low 16 bits: bit 65536 is no bit 0.
    if (segment.ok && (!HAS_BIT || (bit.ok && bit.value >= 0 && bit.value <= 7))) status = kAccepted;
  }

  if (status == kAccepted && !NO_OPERAND) {
    status = kOverMaximum;
    const bool bit_in_range = !HAS_BIT || bit.value <= kind.max_bit;
    if (segment.value >= kind.min && segment.value <= kind.max && bit_in_range) status = kAccepted;
  }

  // The bare "O": an "O" with no operand letters is the logic operation on its own.
  if (f.OP == "O" && f.OPERAND.empty()) {
    NO_OPERAND = true;
    status = kAccepted;
  }

  if (status != kAccepted) return;
  AWL_ENTRY& e = out.entry;
  e.OP = f.OP.view();
  if (NO_OPERAND) {
    e.OPERAND.clear();
    e.SEGMENT = -1;
    e.BITNO = -1;
  } else {
    e.OPERAND = f.OPERAND.view();
    e.SEGMENT = static_cast<int16_t>(segment.value);
    e.BITNO = HAS_BIT ? static_cast<int16_t>(bit.value) : int16_t{-1};
  }
  if (n == kBlockEnd) status = kAcceptedBlockEnd;
  if (n == kClose) --out.after.KLAMMERN;
  if (OpensBracket(n)) ++out.after.KLAMMERN;
}

}  // namespace

OperandKind KindOf(std::string_view operand) {
  for (const auto& row : kKinds)
    if (row.letters == operand) return row.kind;
  return {false, true, 0, -1, kNoBit};
}

LineFields Split(const AWTYP& line) {
  Splitter s;
  for (int i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const int position = i + 1;
    // "SA" and "SI" only before a timer operand, so that "SA1.0" stays "S" on an output.
    const bool timer_start_letter = position == 2 && s.f.OP == "S" && line.size() >= 3 && line[2] == 'T';
    switch (c) {
      case '.':
        s.BEFORE_DOT = false;
        break;
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        if (s.BEFORE_DOT) {
          s.f.SEGMENT.push_back(c);
          s.SEG_STARTED = true;
        } else {
          s.f.BITNO.push_back(c);
        }
        break;
      case 'A':
      case 'I':
        if (timer_start_letter)
          s.f.OP.push_back(c);
        else
          s.OENDE(c);
        break;
      case 'E':
        if (position == 2 && (s.f.OP == "B" || s.f.OP == "S"))
          s.f.OP.push_back(c);
        else
          s.OENDE(c);
        break;
      case 'Z':
        if (position == 1)
          s.f.OP.push_back(c);
        else
          s.OENDE(c);
        break;
      case 'D': case 'J': case 'K': case 'M': case 'T': case 'Y':
        s.OENDE(c);
        break;
      default:
        s.ToOpenField(c);
        break;
    }
  }
  return s.f;
}

int16_t RulesBetweenLines(const AWTYP& line, const AWTYP& lastaw, int16_t klammern, bool sende, int16_t status) {
  const bool closing = line == ")";
  if (line == lastaw && !closing) status = kRepeatedLine;
  if (lastaw.view().find('(') != std::string_view::npos && closing) status = kRepeatedLine;
  if (klammern > 6) status = kBracketsUnbalanced;
  if (status == kAccepted && sende && klammern != 0) status = kBracketsUnbalanced;
  return status;
}

LineOutcome CheckLine(const AWTYP& line, const CheckState& before) {
  LineOutcome out{};
  out.fields = Split(line);
  CheckFields(out.fields, before.KLAMMERN, out);
  out.STATUS = RulesBetweenLines(line, before.LASTAW, out.after.KLAMMERN, out.SENDE, out.checked);
  out.after.LASTAW = out.STATUS == kAccepted ? line : before.LASTAW;
  return out;
}

con::Str<16> WrittenForm(const AWL_ENTRY& entry) {
  con::Str<16> text;
  text.append(entry.OP);
  text.append(entry.OPERAND);
  if (entry.SEGMENT != -1) {
    text.append(con::DecimalText<8>(entry.SEGMENT));
    if (entry.BITNO != -1) {
      text.push_back('.');
      text.append(con::DecimalText<8>(entry.BITNO));
    }
  }
  return text;
}

}  // namespace syntax
