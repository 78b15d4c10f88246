/*
 * Answers repeated requests from maps keyed by the path as spelled: Load asks Store, which asks
 * Checked. Entries are never removed and std::map does not move them, so what is handed out stays
 * valid while the object lives.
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

const syntax::AWL_STORE* CheckedLists::Store(const std::string& path) {
  const files::CheckedList& list = Checked(path);
  if (!list.usable()) return nullptr;
  auto at = stores_.find(path);
  if (at == stores_.end()) at = stores_.emplace(path, files::StoreOf(list)).first;
  return &at->second;
}

const syntax::AWL_STORE* CheckedLists::Load(const std::string& path, std::FILE* out) {
  const syntax::AWL_STORE* store = Store(path);
  if (store == nullptr && FirstShowing(path)) PrintFaults(out, Checked(path));
  return store;
}

}  // namespace cli
