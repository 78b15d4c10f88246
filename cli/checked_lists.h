#pragma once
// The lists a command runs or tests, each read and checked once. A list that is not usable gets its faults
// printed once, as check prints them, however many scenario files name it. A usable list's warnings are
// found once too; with warnings taken as errors, a list that has any is not usable.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/list_check.h"
#include "lint/warnings.h"

namespace cli {

class CheckedLists {
 public:
  explicit CheckedLists(bool warnings_as_errors = false) : warnings_as_errors_(warnings_as_errors) {}

  const files::CheckedList& Checked(const std::string& path);
  // The warnings of a list the check found usable; none of one that is not.
  const std::vector<lint::Warning>& Warnings(const std::string& path);
  // Whether the list is usable: the check found no fault, and with warnings taken as errors it has none.
  bool Usable(const std::string& path);
  // The list as a program store when it is usable, kept for as long as this is; null when it is not.
  const syntax::AWL_STORE* Store(const std::string& path);
  // The same; of a list that is not usable, prints its faults on `out` the first time it is asked for.
  const syntax::AWL_STORE* Load(const std::string& path, std::FILE* out = stdout);
  // Whether the faults or warnings of the list are still to be shown: true the first time it is asked.
  bool FirstShowing(const std::string& path) { return shown_.insert(path).second; }
  // Its faults and warnings, as check prints them.
  void Print(std::FILE* out, const std::string& path);
  // The first thing that keeps it from being used, as FirstFault says it: a fault, or a warning taken as
  // an error.
  std::string FirstProblem(const std::string& path);

 private:
  bool warnings_as_errors_;
  std::map<std::string, files::CheckedList> lists_;
  std::map<std::string, std::vector<lint::Warning>> warnings_;
  std::map<std::string, syntax::AWL_STORE> stores_;
  std::set<std::string> shown_;
};

}  // namespace cli
