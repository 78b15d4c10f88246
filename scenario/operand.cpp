/*
 * Turns words such as "E0.0", "MB3" or "T1=5" into operands and values, names operands again for
 * messages, and moves their values in and out of a controller's memory. An assignment goes through
 * the comma check, the operand and then the value, whose range depends on the operand just read.
 * The parsers write `out` only when the whole word is good, and leave `error` alone on success.
 * Reading and writing memory checks no range: it relies on the segment and bit limits that parsing
 * enforces, so an operand built by hand must keep them too.
 */
#include "scenario/operand.h"

#include <algorithm>
#include <charconv>

#include "base/number.h"
#include "base/shown_text.h"

namespace scenario {

using base::Shortened;

namespace {

// The last segment of each image.
int LastSegment(char area) { return area == 'M' ? 127 : 31; }

// Whatever is neither "E" nor "A" counts as a marker, so this suits only bits and bytes, whose
// area is one of the three letters.
std::string ImageName(char area) { return area == 'E' ? "inputs" : area == 'A' ? "outputs" : "markers"; }

}  // namespace

// The reason is a fragment without the command or operand, since callers put their own words
// before it, as in "E0.0: the value 2 is too big (at most 1)". `max` must not be negative: it is
// compared as an unsigned number.
bool ParseCount(std::string_view text, int64_t max, int64_t& out, std::string& error) {
  uint64_t value = 0;
  switch (base::ReadDecimal(text, static_cast<uint64_t>(max), value)) {
    case base::Decimal::kNumber: break;
    case base::Decimal::kNotDigits:
      error = "'" + Shortened(text) + "' is not a whole number";
      return false;
    case base::Decimal::kTooBig:
      error = Shortened(text) + " is too big (at most " + std::to_string(max) + ")";
      return false;
  }
  out = static_cast<int64_t>(value);
  return true;
}

// Reads from the left: the first letter gives the kind or the area, a "B" after an area makes it a
// byte, and the rest is the number. "MB3" becomes area M, kind kByte, segment 3; "E0.0" stays a
// kBit, the default of a new Operand.
bool ParseOperand(std::string_view text, Operand& out, std::string& error) {
  // Made only for a mistake: most operands read are good.
  const auto shown = [&] { return "'" + Shortened(text) + "'"; };
  // Has to come first: the first character is read and cut off below, which an empty word does not
  // allow.
  if (text.empty()) {
    error = "an operand is missing";
    return false;
  }
  Operand o;
  const char first = text[0];
  std::string_view rest = text.substr(1);
  if (first == 'T' || first == 'Z') {
    // The area keeps its default 'E' for timers and counters, so code that looks for inputs must
    // test the kind as well as the area.
    o.kind = first == 'T' ? Operand::Kind::kTimer : Operand::Kind::kCounter;
  } else if (first == 'E' || first == 'A' || first == 'M') {
    o.area = first;
    if (!rest.empty() && rest[0] == 'B') {
      o.kind = Operand::Kind::kByte;
      rest.remove_prefix(1);
    }
  }
  // A letter after the kind makes another name (AKKU, EX1.0), which takes none of these forms.
  const bool named = first == 'T' || first == 'Z' || first == 'E' || first == 'A' || first == 'M';
  // A letter alone, such as "E" or "T", passes here and is refused further down with a more exact
  // reason.
  if (!named || (!rest.empty() && (rest[0] < '0' || rest[0] > '9'))) {
    error = shown() + " is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)";
    return false;
  }

  std::string_view segment = rest, bit;
  const size_t dot = rest.find('.');
  if (o.kind == Operand::Kind::kBit) {
    if (dot == std::string_view::npos) {
      error = shown() + " needs a bit: " + std::string(1, first) + "segment.bit, such as " + first + "0.0";
      return false;
    }
    // The cut is at the first dot, so "E1.2.3" leaves "2.3" as the bit, which is then refused as
    // no whole number.
    segment = rest.substr(0, dot);
    bit = rest.substr(dot + 1);
  } else if (dot != std::string_view::npos) {
    error = shown() + " takes no bit";
    return false;
  }
  int64_t number = 0;
  std::string why;
  // The bound lies far above every real range, so that "M128.0" is answered with the range of the
  // markers, 0 to 127, and not just as too big. It also keeps the number within an int.
  if (!ParseCount(segment, 1000000, number, why)) {
    error = shown() + ": the number " + why;
    return false;
  }
  // The kind is asked before the area: a timer's area is still 'E', which would give 31 here.
  const int last = o.kind == Operand::Kind::kTimer || o.kind == Operand::Kind::kCounter ? 63 : LastSegment(o.area);
  if (number > last) {
    const std::string what = o.kind == Operand::Kind::kTimer   ? "timers"
                             : o.kind == Operand::Kind::kCounter ? "counters"
                                                                  : ImageName(o.area);
    error = shown() + ": " + std::to_string(number) + " is out of range for " + what + " (0 to " + std::to_string(last) + ")";
    return false;
  }
  o.segment = static_cast<int>(number);
  if (o.kind == Operand::Kind::kBit) {
    if (!ParseCount(bit, 1000000, number, why)) {
      error = shown() + ": the bit " + why;
      return false;
    }
    if (number > 7) {
      error = shown() + ": bit " + std::to_string(number) + " is out of range (0 to 7)";
      return false;
    }
    o.bit = static_cast<int>(number);
  }
  out = o;
  return true;
}

bool WithoutComma(std::string_view word, std::string& error) {
  if (word.find(',') == std::string_view::npos) return true;
  std::string apart;
  for (size_t at = 0; at < word.size();) {
    // Without another comma the piece runs to the end of the word, and `at` then passes the end
    // and stops the loop. Empty pieces add nothing, so "E0.0,,E0.1" is shown as "E0.0 E0.1".
    const size_t comma = std::min(word.find(',', at), word.size());
    if (comma > at) apart += (apart.empty() ? "" : " ") + std::string(word.substr(at, comma - at));
    at = comma + 1;
  }
  error = "'" + Shortened(word) + "' holds a comma: words stand apart at blanks, as " + Shortened(apart);
  return false;
}

bool ParseAssignment(std::string_view word, std::string_view command, std::pair<Operand, int64_t>& out,
                     std::string& error) {
  const std::string name(command);
  // Looked at before the split at "=": otherwise "E0.0=1,E0.1=1" would be blamed on its value,
  // "1,E0.1=1".
  if (!WithoutComma(word, error)) {
    error = name + ": " + error;
    return false;
  }
  const size_t equals = word.find('=');
  if (equals == std::string_view::npos) {
    error = name + ": '" + Shortened(word) + "' is not OPERAND=VALUE";
    return false;
  }
  Operand operand;
  if (!ParseOperand(word.substr(0, equals), operand, error)) {
    error = name + ": " + error;
    return false;
  }
  int64_t value = 0;
  if (!ParseCount(word.substr(equals + 1), MaxValue(operand), value, error)) {
    error = name + " " + NameOf(operand) + ": the value " + error;
    return false;
  }
  out = {operand, value};
  return true;
}

int64_t MaxValue(const Operand& operand) {
  switch (operand.kind) {
    case Operand::Kind::kBit: return 1;
    case Operand::Kind::kByte: return 255;
    default: return 999;
  }
}

int64_t ValueOf(const engine::PlcMemory& memory, const Operand& operand) {
  switch (operand.kind) {
    case Operand::Kind::kBit: return *engine::CellOf(memory, operand.area, operand.segment, operand.bit);
    case Operand::Kind::kByte: {
      int64_t byte = 0;
      // Bit b weighs 2^b, so a segment with only bits 0 and 7 on reads as 1 + 128 = 129.
      for (int b = 0; b < 8; ++b) byte |= int64_t{*engine::CellOf(memory, operand.area, operand.segment, b)} << b;
      return byte;
    }
    case Operand::Kind::kTimer: return memory.T_[operand.segment].VALUE;
    case Operand::Kind::kCounter: return memory.Z_[operand.segment];
  }
  return 0;
}

// Values are not checked here. Within 0 to MaxValue nothing is lost: 255 fills the eight bits of a
// byte, and 999 fits the 16 bits of a timer or a counter. Of a timer only VALUE changes.
void SetValue(engine::PlcMemory& memory, const Operand& operand, int64_t value) {
  switch (operand.kind) {
    case Operand::Kind::kBit: *engine::CellOf(memory, operand.area, operand.segment, operand.bit) = value != 0; break;
    case Operand::Kind::kByte:
      for (int b = 0; b < 8; ++b) *engine::CellOf(memory, operand.area, operand.segment, b) = (value >> b) & 1;
      break;
    case Operand::Kind::kTimer: memory.T_[operand.segment].VALUE = static_cast<int16_t>(value); break;
    case Operand::Kind::kCounter: memory.Z_[operand.segment] = static_cast<int16_t>(value); break;
  }
}

std::string NameOf(const Operand& operand) {
  // Written in place, with no string made on the way: every condition a scenario reads and every command
  // a test reaches is named so.
  char text[32];
  // The room always suffices, so the results of to_chars go unchecked: the longest form is a
  // letter, an int of up to 11 characters, a dot and another int, 24 in all.
  char* at = text;
  char* const end = text + sizeof text;
  switch (operand.kind) {
    case Operand::Kind::kBit:
      *at++ = operand.area;
      at = std::to_chars(at, end, operand.segment).ptr;
      *at++ = '.';
      at = std::to_chars(at, end, operand.bit).ptr;
      break;
    case Operand::Kind::kByte:
      *at++ = operand.area;
      *at++ = 'B';
      at = std::to_chars(at, end, operand.segment).ptr;
      break;
    case Operand::Kind::kTimer:
    case Operand::Kind::kCounter:
      *at++ = operand.kind == Operand::Kind::kTimer ? 'T' : 'Z';
      at = std::to_chars(at, end, operand.segment).ptr;
      break;
  }
  return std::string(text, at);
}

}  // namespace scenario
