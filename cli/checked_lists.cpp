/*
 * Checks a list the first time its path is asked about and answers later questions from maps.
 * Faults come first, warnings are drawn from a list without them, and both decide whether its
 * store is handed out. The key is the path as written, so two spellings of one file are checked
 * separately. The references and pointers returned lead into these maps and end with the object.
 */
#include "cli/checked_lists.h"

#include <cstdio>

#include "cli/fault_text.h"

namespace cli {

const files::CheckedList& CheckedLists::Checked(const std::string& path) {
  auto at = lists_.find(path);
  if (at == lists_.end()) at = lists_.emplace(path, files::CheckListFile(path)).first;
  return at->second;
}

const std::vector<lint::Warning>& CheckedLists::Warnings(const std::string& path) {
  auto at = warnings_.find(path);
  if (at == warnings_.end()) {
    const files::CheckedList& list = Checked(path);
    // A list that is not usable is kept with no warnings, so its faults alone are shown.
    at = warnings_.emplace(path, list.usable() ? lint::WarningsOf(files::StoreOf(list)) : std::vector<lint::Warning>())
             .first;
  }
  return at->second;
}

bool CheckedLists::Usable(const std::string& path) {
  return Checked(path).usable() && !(warnings_as_errors_ && !Warnings(path).empty());
}

const syntax::AWL_STORE* CheckedLists::Store(const std::string& path) {
  const files::CheckedList& list = Checked(path);
  if (!Usable(path)) return nullptr;
  auto at = stores_.find(path);
  if (at == stores_.end()) at = stores_.emplace(path, files::StoreOf(list)).first;
  return &at->second;
}

const syntax::AWL_STORE* CheckedLists::Load(const std::string& path, std::FILE* out) {
  // A usable list prints nothing here, not even its warnings.
  const syntax::AWL_STORE* store = Store(path);
  if (store == nullptr && FirstShowing(path)) Print(out, path);
  return store;
}

void CheckedLists::Print(std::FILE* out, const std::string& path) {
  PrintFaults(out, Checked(path));
  PrintWarnings(out, path, Warnings(path));
}

std::string CheckedLists::FirstProblem(const std::string& path) {
  const files::CheckedList& list = Checked(path);
  // Past this test there is at least one warning, which front() below needs.
  if (!list.usable() || Warnings(path).empty()) return FirstFault(list);
  return WarningTexts(Warnings(path)).front();
}

}  // namespace cli
