#include "files/list_check.h"

#include <algorithm>
#include <string_view>

#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace files {

namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool BlankLine(std::string_view line) {
  for (char c : line)
    if (!IsBlank(c)) return false;
  return true;
}

// The line check alone accepts the text, whatever the lines around it.
bool Accepted(std::string_view text) {
  return text.size() <= static_cast<size_t>(syntax::AWTYP::capacity()) &&
         syntax::CheckLine(syntax::AWTYP(text), syntax::CheckState{}).checked >= 0;
}

std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!IsBlank(c)) out.push_back(c);
  return out;
}

std::string InCapitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(con::UpperCase(static_cast<uint8_t>(c)));
  return out;
}

// The text with its comment cut off, as the languages students know begin one (";", "//", "#"), or with
// `at_blank` whatever follows its first blank ("UE0.1 start"); npos when it has none.
size_t CommentStart(std::string_view text, bool at_blank) {
  size_t start = std::min({text.find(';'), text.find("//"), text.find('#')});
  if (at_blank) {
    const size_t blank = text.find_first_of(" \t");
    if (blank != std::string_view::npos && !BlankLine(text.substr(blank))) start = std::min(start, blank);
  }
  return start;
}

// The text without the blanks it begins with.
std::string_view WithoutLeadingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// The causes in the text itself, undone as far as the line check then accepts the line: the blanks at its
// start taken out, the comment cut off, the blanks at its end and between its parts taken out, the
// letters made capitals, each only where the line has it. Nothing when the line is still not accepted so.
bool Mend(std::string_view text, bool cut_at_blank, ListFault& fault) {
  uint16_t causes = kNoCause;
  // First, so that a comment after the first blank is looked for after the instruction.
  if (const std::string_view started = WithoutLeadingBlanks(text); started.size() < text.size()) {
    text = started;
    causes |= kLeadingBlank;
  }
  if (const size_t comment = CommentStart(text, cut_at_blank); comment != std::string_view::npos) {
    text = text.substr(0, comment);
    causes |= kComment;
  }
  std::string_view trimmed = text;
  while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.remove_suffix(1);
  if (trimmed.size() < text.size() && !(causes & kComment)) causes |= kTrailingBlank;
  std::string mended(trimmed);
  if (mended.find_first_of(" \t") != std::string::npos) {
    mended = WithoutBlanks(mended);
    causes |= kBlanks;
  }
  if (!Accepted(mended) && InCapitals(mended) != mended) {
    mended = InCapitals(mended);
    causes |= kLowerCase;
  }
  if (causes == kNoCause || mended.empty() || !Accepted(mended)) return false;
  fault.causes |= causes;
  fault.mended = std::string_view(mended);
  return true;
}

// The causes that lie in the line's own text.
void CausesInTheLine(std::string_view text, ListFault& fault) {
  if (text.starts_with(kUtf8Mark)) {
    text.remove_prefix(kUtf8Mark.size());
    fault.causes |= kByteOrderMark;
    if (Accepted(text)) {
      fault.mended = text;
      return;
    }
  }
  // A line of comment alone has nothing to mend, also where blanks stand before it.
  if (CommentStart(WithoutLeadingBlanks(text), false) == 0) {
    fault.causes |= kComment;
    return;
  }
  if (!Mend(text, false, fault)) Mend(text, true, fault);
}

// What a check of the lines so far knows of them, for the causes that lie between lines.
struct Around {
  int last_accepted = 0;  // the line the rules compare the next one with
  std::vector<int> open;  // the lines of the brackets open, the innermost last
  int stray_close = 0;    // a ")" that closed no bracket, which the next output is refused for
  int last_end = 0;       // the last accepted BE
};

}  // namespace

CheckedList CheckListFile(const std::string& path) {
  CheckedList out;
  out.path = path;
  ListFileLines file = ReadListFile(path);
  out.problem = file.problem;
  if (out.problem != ListFileProblem::kNone) return out;
  const bool utf16 = !file.lines.empty() && (file.lines[0].view().starts_with("\xff\xfe") ||
                                             file.lines[0].view().starts_with("\xfe\xff"));
  // The last line that is not blank: after it come only blank lines.
  size_t last_filled = 0;
  for (size_t i = 0; i < file.lines.size(); ++i)
    if (!BlankLine(file.lines[i])) last_filled = i + 1;
  syntax::CheckState state;
  Around around;
  bool ends_with_be = false;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const syntax::AWTYP& line = file.lines[i];
    const syntax::LineOutcome checked = syntax::CheckLine(line, state);
    const int number = static_cast<int>(i) + 1;
    if (checked.STATUS < 0) {
      ListFault fault{.line = number, .status = checked.STATUS, .text = line};
      fault.length = file.lengths[i];
      if (utf16) {
        fault.causes = kUtf16;
      } else if (BlankLine(line)) {
        fault.causes = i >= last_filled && around.last_end != 0 ? kAfterLastEnd : kBlankLine;
        fault.other = around.last_end;
      } else if (checked.STATUS == syntax::kRepeatedLine) {
        const bool closing = line == ")";
        fault.causes = closing ? kEmptyBrackets : kRepeated;
        fault.other = closing && !around.open.empty() ? around.open.back() : around.last_accepted;
      } else if (checked.STATUS == syntax::kBracketsUnbalanced) {
        fault.causes = checked.after.KLAMMERN > 6 ? kTooManyBrackets
                       : around.open.empty()      ? kUnopenedBracket
                                                  : kOutputInBracket;
        fault.other = around.open.empty() ? around.stray_close : around.open.back();
      } else {
        CausesInTheLine(line, fault);
      }
      if (fault.length > static_cast<size_t>(syntax::AWTYP::capacity()) && fault.mended.empty())
        fault.causes |= kTooLong;
      out.faults.push_back(fault);
    } else {
      state = checked.after;
      out.entries.push_back(checked.entry);
      const int op = syntax::OperationNumber(checked.entry.OP);
      if (checked.STATUS == syntax::kAccepted) around.last_accepted = number;
      if (syntax::OpensBracket(op)) around.open.push_back(number);
      if (op == syntax::kClose && around.open.empty()) around.stray_close = number;
      if (op == syntax::kClose && !around.open.empty()) around.open.pop_back();
      if (op == syntax::kBlockEnd) around.last_end = number;
    }
    ends_with_be = checked.STATUS == syntax::kAcceptedBlockEnd;
  }
  if (!ends_with_be) {
    const int last = file.lines.empty() ? 1 : static_cast<int>(file.lines.size());
    ListFault fault{.line = last, .status = 0, .text = file.lines.empty() ? syntax::AWTYP() : file.lines.back()};
    if (file.lines.empty()) {
      fault.causes = kEmptyFile;
    } else if (around.last_end != 0 && around.last_end == static_cast<int>(last_filled)) {
      fault.causes = kAfterLastEnd;
      fault.other = around.last_end;
    }
    out.faults.push_back(fault);
  }
  if (!out.faults.empty()) out.entries.clear();
  return out;
}

syntax::AWL_STORE StoreOf(const CheckedList& list) {
  syntax::AWL_STORE store;
  // ANZAW is raised first, so it ends as the index of the last entry.
  for (const auto& entry : list.entries) store.AWL[++store.ANZAW] = entry;
  return store;
}

}  // namespace files
