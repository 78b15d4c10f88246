/*
 * Runs a list file line by line through the line check, carrying the state from one accepted line
 * to the next, and ends up with either entries or faults. CheckListFile comes first; its result
 * goes to PrintFaults for the report or to StoreOf for a program store. The path and the faulty
 * lines pass through Printable before they are printed.
 */
#include "cli/list_check.h"

#include "syntax/check.h"
#include "syntax/status.h"

namespace cli {

CheckedList CheckListFile(const std::string& path) {
  CheckedList out;
  shell::ListFileLines file = shell::ReadListFile(path);
  out.problem = file.problem;
  if (out.problem != shell::ListFileProblem::kNone) return out;
  syntax::CheckState state;
  bool ends_with_be = false;
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const syntax::AWTYP& line = file.lines[i];
    const syntax::LineOutcome checked = syntax::CheckLine(line, state);
    const int number = static_cast<int>(i) + 1;
    if (checked.STATUS < 0) {
      out.faults.push_back({number, checked.STATUS, line});
    } else {
      state = checked.after;
      out.entries.push_back(checked.entry);
    }
    // Set anew by each line, so only the last one counts: a faulty line after BE makes it false
    // again, and the missing end is reported too.
    ends_with_be = checked.STATUS == syntax::kAcceptedBlockEnd;
  }
  if (!ends_with_be) {
    const int last = file.lines.empty() ? 1 : static_cast<int>(file.lines.size());
    out.faults.push_back({last, 0, file.lines.empty() ? syntax::AWTYP() : file.lines.back()});
  }
  // One fault drops all entries, so StoreOf cannot build a program with lines left out.
  if (!out.faults.empty()) out.entries.clear();
  return out;
}

std::string Printable(std::string_view bytes, bool keep_high) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s;
  for (char c : bytes) {
    // Where char is signed, a byte above 127 would be negative without this cast, and the shift
    // below would index outside kHex.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 32 && b < 127 && b != '\\') || (keep_high && b >= 128)) {
      s.push_back(c);
    } else if (b == '\\') {
      s += "\\\\";
    } else {
      s += "\\x";
      // High four bits first, then the low four: byte 27 comes out as \x1b.
      s.push_back(kHex[b >> 4]);
      s.push_back(kHex[b & 15]);
    }
  }
  return s;
}

void PrintFaults(std::FILE* out, const std::string& path, const CheckedList& list) {
  const std::string name = Printable(path, true);
  if (list.problem != shell::ListFileProblem::kNone) {
    std::fprintf(out, "%s: %s\n", name.c_str(), std::string(shell::InPlainWords(list.problem)).c_str());
    return;
  }
  for (const ListFault& f : list.faults) {
    if (f.status == 0) {
      std::fprintf(out, "%s:%d: error: the list does not end with BE\n", name.c_str(), f.line);
      continue;
    }
    std::fprintf(out, "%s:%d: error %d: %s\n  %s\n", name.c_str(), f.line, -f.status,
                 std::string(syntax::ErrorText(f.status)).c_str(), Printable(f.text, false).c_str());
  }
}

syntax::AWL_STORE StoreOf(const CheckedList& list) {
  syntax::AWL_STORE store;
  // The count goes up before it serves as the index, so ANZAW ends as the index of the last entry.
  for (const auto& entry : list.entries) store.AWL[++store.ANZAW] = entry;
  return store;
}

}  // namespace cli
