#include "cli/fault_text.h"

#include "syntax/status.h"

namespace cli {

std::string Printable(std::string_view bytes, bool keep_high) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 32 && b < 127 && b != '\\') || (keep_high && b >= 128)) {
      s.push_back(c);
    } else if (b == '\\') {
      s += "\\\\";
    } else {
      s += "\\x";
      s.push_back(kHex[b >> 4]);
      s.push_back(kHex[b & 15]);
    }
  }
  return s;
}

namespace {

std::string FaultLine(const std::string& name, const files::ListFault& f) {
  const std::string where = name + ":" + std::to_string(f.line) + ": error";
  if (f.status == 0) return where + ": the list does not end with BE";
  return where + " " + std::to_string(-f.status) + ": " + std::string(syntax::ErrorText(f.status));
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
