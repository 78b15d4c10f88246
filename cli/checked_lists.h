#pragma once
// The lists a command runs or tests, each read and checked once. A list that is not usable gets its faults
// printed once, as check prints them, however many scenario files name it.
#include <map>
#include <set>
#include <string>

#include "files/list_check.h"

namespace cli {

class CheckedLists {
 public:
  const files::CheckedList& Checked(const std::string& path);
  // The list as a program store when it is usable, kept for as long as this is. When it is not, prints
  // its faults on standard output the first time it is asked for, and returns null.
  const syntax::AWL_STORE* Load(const std::string& path);

 private:
  std::map<std::string, files::CheckedList> lists_;
  std::map<std::string, syntax::AWL_STORE> stores_;
  std::set<std::string> shown_;
};

}  // namespace cli
