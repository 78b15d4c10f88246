#include "cli/fault_text.h"

#include <cstdint>

#include "base/shown_text.h"
#include "syntax/check.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace cli {

using base::Printable;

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

std::string Line(int number) { return "line " + std::to_string(number); }

// "a, b and c".
std::string Listed(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return text;
}

// What most often makes a line fail so, and how to mend it, from the causes the check found; empty when it
// found none.
std::string HintText(const files::ListFault& f) {
  using namespace files;  // the causes
  const uint16_t c = f.causes;
  if (c & kUtf16) return "the file is in UTF-16, as Notepad saves \"Unicode\": save it as UTF-8 or ANSI";
  if (c & kEmptyFile) return "the file is empty: a list is an instruction a line, and its last line is BE";
  if (c & kAfterLastEnd) {
    return f.status == 0 ? "only blank lines follow the BE of " + Line(f.other) + ": take them out"
                         : "the list ends with the BE of " + Line(f.other) + ": take out the blank lines after it";
  }
  if (c & kBlankLine) return "a list has no blank lines: take it out";
  if (c & kRepeated)
    return "the same instruction as " + Line(f.other) + ": a list never has one twice in a row";
  if (c & kEmptyBrackets) return "the bracket opened at " + Line(f.other) + " is empty";
  if (c & kOutputInBracket)
    return "an output inside the bracket opened at " + Line(f.other) + ": close it with ) before the output";
  if (c & kUnopenedBracket) return "the ) of " + Line(f.other) + " closes no bracket";
  if (c & kTooManyBrackets) return "seven brackets are open at once, and six is the most";
  if (!f.mended.empty()) {
    // The causes in the line's text, each said where the line has it, in the order they stand in it; what a
    // list has instead goes in brackets, so that any of them together read as one list of things.
    constexpr struct {
      uint16_t cause;
      const char* words;
    } kInTheLine[] = {
        {kByteOrderMark, "a byte order mark at its start (EF BB BF, as where two files were joined)"},
        {kLeadingBlank, "a blank at its start"},
        {kBlanks, "blanks between its parts"},
        {kTrailingBlank, "a blank at its end"},
        {kComment, "a comment (a list holds none)"},
        {kLowerCase, "small letters (a list has capitals)"},
    };
    std::vector<std::string> found;
    for (const auto& in : kInTheLine)
      if (c & in.cause) found.push_back(in.words);
    return "the line has " + Listed(found) + "; write it as " + Printable(f.mended, false);
  }
  // Nothing mends the line: it is taken out, or what it has is said.
  const std::string mark = "a byte order mark (EF BB BF), as where two files were joined";
  if ((c & kComment) && (c & kByteOrderMark))
    return "the line begins with " + mark + ", and the rest of it is a comment (a list holds none): take the line out";
  if (c & kComment) return "a list holds no comments: take the line out";
  const std::string length = "has " + std::to_string(f.length) + " characters, of which only the first 9 count";
  if ((c & kByteOrderMark) && (c & kTooLong)) return "the line begins with " + mark + ", and " + length;
  if (c & kByteOrderMark) return "the line begins with " + mark + ": take it out";
  if (c & kTooLong) return "the line " + length;
  return "";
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
    if (i >= list.faults.size()) continue;
    if (list.faults[i].status != 0) std::fprintf(out, "  %s\n", Printable(list.faults[i].text, false).c_str());
    if (const std::string hint = HintText(list.faults[i]); !hint.empty())
      std::fprintf(out, "  hint: %s\n", hint.c_str());
  }
}

std::vector<std::string> WarningLines(const std::string& path, const std::vector<lint::Warning>& warnings) {
  const std::string name = Printable(path, true);
  std::vector<std::string> lines;
  for (const lint::Warning& w : warnings)
    lines.push_back(name + ":" + std::to_string(w.line) + ": warning: " + lint::WarningText(w));
  return lines;
}

void PrintWarnings(std::FILE* out, const std::string& path, const std::vector<lint::Warning>& warnings) {
  for (const std::string& line : WarningLines(path, warnings)) std::fprintf(out, "%s\n", line.c_str());
}

std::vector<std::string> WarningTexts(const std::vector<lint::Warning>& warnings) {
  std::vector<std::string> texts;
  for (const lint::Warning& w : warnings) texts.push_back(Line(w.line) + ": warning: " + lint::WarningText(w));
  return texts;
}

std::string WriteFailureText(const files::WriteFailure& failure) {
  return Printable(failure.path, true) + ": " + files::InPlainWords(failure);
}

}  // namespace cli
