#pragma once
// The lists a command runs or tests, each read and checked once. A list that is not usable gets its faults
// printed once, as check prints them, however many scenario files name it.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "files/list_check.h"

namespace cli {

class CheckedLists {
 public:
  const files::CheckedList& Checked(const std::string& path);
  // The list as a program store when it is usable, kept for as long as this is; null when it is not.
  const syntax::AWL_STORE* Store(const std::string& path);
  // The same; of a list that is not usable, prints its faults on `out` the first time it is asked for.
  const syntax::AWL_STORE* Load(const std::string& path, std::FILE* out = stdout);
  // Whether the faults of the list are still to be shown: true the first time it is asked.
  bool FirstShowing(const std::string& path) { return shown_.insert(path).second; }

 private:
  std::map<std::string, files::CheckedList> lists_;
  std::map<std::string, syntax::AWL_STORE> stores_;
  std::set<std::string> shown_;
};

}  // namespace cli
