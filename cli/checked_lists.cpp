#include "cli/checked_lists.h"

#include <cstdio>

#include "cli/fault_text.h"

namespace cli {

const files::CheckedList& CheckedLists::Checked(const std::string& path) {
  auto at = lists_.find(path);
  if (at == lists_.end()) at = lists_.emplace(path, files::CheckListFile(path)).first;
  return at->second;
}

bool CheckedLists::Load(const std::string& path, std::FILE* out) {
  const files::CheckedList& list = Checked(path);
  if (list.usable()) {
    files::LoadIntoStore(list);
    return true;
  }
  if (shown_.insert(path).second) PrintFaults(out, list);
  return false;
}

}  // namespace cli
