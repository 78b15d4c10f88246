#pragma once
// A list file checked as a compiler checks a source file: every line through the line check and the rules
// between lines, with no dialog. What is wrong comes back as data, for each host to say in its own way.
#include <cstdint>
#include <string>
#include <vector>

#include "files/list_file.h"
#include "syntax/awl.h"
#include "syntax/store.h"

namespace files {

struct ListFault {
  int line;        // from 1
  int16_t status;  // the error number, negative; 0: the list does not end with "BE"
  syntax::AWTYP text;  // the line as read
};

struct CheckedList {
  std::string path;  // as given
  ListFileProblem problem = ListFileProblem::kNone;
  std::vector<ListFault> faults;  // in the order of their lines
  std::vector<syntax::AWL_ENTRY> entries;  // one per line, when the list is usable
  bool usable() const { return problem == ListFileProblem::kNone && faults.empty(); }
};

// Reads and checks the file. After a faulty line the check goes on as if that line were not there.
CheckedList CheckListFile(const std::string& path);

// A usable list as a program store, as a load leaves one.
syntax::AWL_STORE StoreOf(const CheckedList& list);

}  // namespace files
