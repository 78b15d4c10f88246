#pragma once
// What the command line says of files, in the words a person reads: the faults of a list in the form
// editors jump to (FILE:LINE: ...) and the reason a file cannot be read or written, their text shown as
// base/shown_text.h shows it.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/list_check.h"

namespace cli {

// Each fault of the list as one line, "FILE:LINE: error N: TEXT", or "FILE: the reason" for a file that
// cannot be read. A segment under the least its operand kind takes is said to be so ("UYY999"), where the
// message of error 10 names only the maximum.
std::vector<std::string> FaultLines(const files::CheckedList& list);
// The list's first fault without its file's name, "line 2: error 4: Operation unknown", or why the file
// cannot be read ("not found"); empty for a usable list.
std::string FirstFault(const files::CheckedList& list);
// The same, each fault of a line followed by the line as read, indented by two blanks, as check prints
// them.
void PrintFaults(std::FILE* out, const files::CheckedList& list);

// "FILE: cannot be written (REASON)".
std::string WriteFailureText(const files::WriteFailure& failure);

}  // namespace cli
