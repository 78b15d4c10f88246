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
#include "lint/warnings.h"

namespace cli {

// Each fault of the list as one line, "FILE:LINE: error N: TEXT", or "FILE: the reason" for a file that
// cannot be read. A segment under the least its operand kind takes is said to be so ("UYY999"), where the
// message of error 10 names only the maximum.
std::vector<std::string> FaultLines(const files::CheckedList& list);
// The list's first fault without its file's name, "line 2: error 4: Operation unknown", or why the file
// cannot be read ("not found"); empty for a usable list.
std::string FirstFault(const files::CheckedList& list);
// The same, each fault of a line followed by the line as read, indented by two blanks, as check prints
// them, and below it, where the check found what most often makes a line fail so, "  hint: " and how to
// mend it.
void PrintFaults(std::FILE* out, const files::CheckedList& list);

// Each warning of a list as one line, "FILE:LINE: warning: TEXT", as compilers print theirs.
std::vector<std::string> WarningLines(const std::string& path, const std::vector<lint::Warning>& warnings);
void PrintWarnings(std::FILE* out, const std::string& path, const std::vector<lint::Warning>& warnings);
// Each warning without its file's name, "line 7: warning: A0.0 is also assigned ...", as FirstFault says a
// fault.
std::vector<std::string> WarningTexts(const std::vector<lint::Warning>& warnings);

// "FILE: cannot be written (REASON)".
std::string WriteFailureText(const files::WriteFailure& failure);

}  // namespace cli
