/*
 * Runs the lines of a list file through the line check in order, each against the state the last
 * accepted line left, and returns either entries or faults, not both.
 */
#include "files/list_check.h"

#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace files {

CheckedList CheckListFile(const std::string& path) {
  CheckedList out;
  out.path = path;
  ListFileLines file = ReadListFile(path);
  out.problem = file.problem;
  if (out.problem != ListFileProblem::kNone) return out;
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
    // Set anew by each line, so only the last one counts: a faulty last line gives two faults, its
    // own and the one with status 0.
    ends_with_be = checked.STATUS == syntax::kAcceptedBlockEnd;
  }
  if (!ends_with_be) {
    const int last = file.lines.empty() ? 1 : static_cast<int>(file.lines.size());
    out.faults.push_back({last, 0, file.lines.empty() ? syntax::AWTYP() : file.lines.back()});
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
