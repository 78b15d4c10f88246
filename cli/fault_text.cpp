/*
 * Turns the results of checking and writing list files into the text a person reads. A list's
 * problem with the file itself takes precedence over its line faults, and each fault is worded
 * from its status and, for a segment out of range, from its line split again. Names and quoted
 * lines pass through an escaping step that relies on the UTF-8 decoder here, which also lets long
 * text be cut between characters.
 */
#include "cli/fault_text.h"

#include <cstdint>

#include "syntax/check.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace cli {

size_t Utf8Length(std::string_view text, size_t at) {
  // Past the end this yields 0, which is no continuation byte, so a sequence cut short fails the
  // same range tests as a malformed one.
  const auto b = [&](size_t i) { return at + i < text.size() ? static_cast<uint8_t>(text[at + i]) : 0; };
  const auto follows = [&](size_t i, uint8_t low = 0x80, uint8_t high = 0xBF) { return b(i) >= low && b(i) <= high; };
  if (at >= text.size()) return 0;
  const uint8_t first = b(0);
  if (first < 0x80) return 1;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
  if (first >= 0xE0 && first <= 0xEF) {
    // No overlong forms, and no surrogates (U+D800 to U+DFFF).
    const bool second = first == 0xE0 ? follows(1, 0xA0) : first == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (first >= 0xF0 && first <= 0xF4) {
    // F0 needs a second byte from 90, else the form is overlong; F4 allows one up to 8F, which
    // ends the range at U+10FFFF.
    const bool second = first == 0xF0 ? follows(1, 0x90) : first == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

std::string Printable(std::string_view bytes, bool utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    size_t length = b < 128 ? 1 : utf8 ? Utf8Length(bytes, i) : 0;
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    const bool c1 = length == 2 && b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
    // Doubled so that a literal "\x1b" in the text cannot be mistaken for an escaped byte.
    if (b == '\\') {
      s += "\\\\";
    } else if (length > 1 && !c1) {
      s.append(bytes.substr(i, length));
    } else if (b >= 32 && b < 127) {
      s.push_back(bytes[i]);
    } else {
      // Each byte on its own, those of a C1 control too.
      for (size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
        const auto byte = static_cast<unsigned char>(bytes[i + k]);
        s += "\\x";
        s.push_back(kHex[byte >> 4]);
        s.push_back(kHex[byte & 15]);
      }
    }
    // A byte of no character advances by one, so the loop always ends and a character right after
    // it is still recognized.
    i += length == 0 ? 1 : length;
  }
  return s;
}

std::string Shortened(std::string_view text, size_t most) {
  size_t characters = 0, cut = 0;
  for (size_t i = 0; i < text.size(); ++characters) {
    // `most` must be at least 3, or the unsigned subtraction wraps. With 80, a text of 81
    // characters keeps its first 77 plus "...", while one of 80 stays whole.
    if (characters == most - 3) cut = i;
    const size_t length = Utf8Length(text, i);
    i += length == 0 ? 1 : length;
  }
  if (characters <= most) return std::string(text);
  return std::string(text.substr(0, cut)) + "...";
}

namespace {

// A segment below the least of its kind: the range test refuses it as over the maximum, which is not
// what is wrong with it.
bool UnderMinimum(const files::ListFault& f) {
  if (f.status != syntax::kOverMaximum) return false;
  const syntax::LineFields fields = syntax::Split(f.text);
  const syntax::OperandKind kind = syntax::KindOf(fields.OPERAND.view());
  const syntax::WideNumber segment = syntax::ConvertNumberWide(fields.SEGMENT.view());
  // An unknown kind or an unreadable segment keeps the ordinary message.
  return kind.known && segment.ok && segment.value < kind.min;
}

// "error 4: Operation unknown".
std::string FaultText(const files::ListFault& f) {
  // Status 0 is the missing "BE"; other statuses are negated for display, so -4 reads "error 4".
  if (f.status == 0) return "error: the list does not end with BE";
  const std::string number = "error " + std::to_string(-f.status) + ": ";
  if (UnderMinimum(f)) return number + "Segment under Minimum";
  return number + std::string(syntax::ErrorText(f.status));
}

std::string FaultLine(const std::string& name, const files::ListFault& f) {
  return name + ":" + std::to_string(f.line) + ": " + FaultText(f);
}

}  // namespace

std::vector<std::string> FaultLines(const files::CheckedList& list) {
  const std::string name = Printable(list.path, true);
  if (list.problem != files::ListFileProblem::kNone)
    return {name + ": " + std::string(files::InPlainWords(list.problem))};
  // Line i belongs to fault i; PrintFaults relies on this order.
  std::vector<std::string> lines;
  for (const files::ListFault& f : list.faults) lines.push_back(FaultLine(name, f));
  return lines;
}

std::string FirstFault(const files::CheckedList& list) {
  if (list.problem != files::ListFileProblem::kNone) return std::string(files::InPlainWords(list.problem));
  if (list.faults.empty()) return "";
  return "line " + std::to_string(list.faults[0].line) + ": " + FaultText(list.faults[0]);
}

void PrintFaults(std::FILE* out, const files::CheckedList& list) {
  const std::vector<std::string> lines = FaultLines(list);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::fprintf(out, "%s\n", lines[i].c_str());
    // The line as read, below its fault; a list that only lacks its "BE" has no faulty line to show.
    if (i < list.faults.size() && list.faults[i].status != 0)
      std::fprintf(out, "  %s\n", Printable(list.faults[i].text, false).c_str());
  }
}

std::string WriteFailureText(const files::WriteFailure& failure) {
  return Printable(failure.path, true) + ": " + files::InPlainWords(failure);
}

}  // namespace cli
