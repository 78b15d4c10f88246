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
  return kind.known && segment.ok && segment.value < kind.min;
}

// "error 4: Operation unknown".
std::string FaultText(const files::ListFault& f) {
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
