#pragma once
// A list file checked as a compiler checks a source file: every line through the line check and the rules
// between lines, with no dialog, each fault reported in the form editors jump to (FILE:LINE: ...).
#include <cstdio>
#include <string>
#include <vector>

#include "shell/list_file.h"
#include "syntax/awl.h"
#include "syntax/store.h"

namespace cli {

struct ListFault {
  int line;        // from 1
  int16_t status;  // the error number, negative; 0: the list does not end with "BE"
  syntax::AWTYP text;
};

struct CheckedList {
  shell::ListFileProblem problem = shell::ListFileProblem::kNone;
  std::vector<ListFault> faults;
  std::vector<syntax::AWL_ENTRY> entries;  // one per line, when the list is usable
  bool usable() const { return problem == shell::ListFileProblem::kNone && faults.empty(); }
};

// Reads and checks the file. After a faulty line the check goes on as if that line were not there.
CheckedList CheckListFile(const std::string& path);

// Each fault as "FILE:LINE: error N: TEXT" with the line as read below it, indented by two blanks, or
// "FILE: the reason" for a file that cannot be read.
void PrintFaults(std::FILE* out, const std::string& path, const CheckedList& list);

// A usable list as a program store, as a load leaves one.
syntax::AWL_STORE StoreOf(const CheckedList& list);

// Bytes a terminal would act on shown as \xNN, so that what a file holds cannot steer the terminal the
// report is read in. `keep_high`: bytes above 127 stay (a file name in UTF-8).
std::string Printable(std::string_view bytes, bool keep_high);

}  // namespace cli
