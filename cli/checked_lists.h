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
  // Puts the list into the program store when it is usable. When it is not, prints its faults on `out`
  // the first time it is asked for, and returns false.
  bool Load(const std::string& path, std::FILE* out = stdout);

 private:
  std::map<std::string, files::CheckedList> lists_;
  std::set<std::string> shown_;
};

}  // namespace cli
