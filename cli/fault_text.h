#pragma once
// What the command line says of files, in the words a person reads: the faults of a list in the form
// editors jump to (FILE:LINE: ...), the reason a file cannot be read or written, and every byte a terminal
// would act on written so that it cannot.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/list_check.h"

namespace cli {

// Bytes a terminal would act on shown as \xNN, so that what a file holds cannot steer the terminal the
// report is read in. `keep_high`: bytes above 127 stay (a file name in UTF-8).
std::string Printable(std::string_view bytes, bool keep_high);

// Each fault of the list as one line, "FILE:LINE: error N: TEXT", or "FILE: the reason" for a file that
// cannot be read.
std::vector<std::string> FaultLines(const files::CheckedList& list);
// The same, each fault of a line followed by the line as read, indented by two blanks, as check prints
// them.
void PrintFaults(std::FILE* out, const files::CheckedList& list);

// "FILE: cannot be written (REASON)".
std::string WriteFailureText(const files::WriteFailure& failure);

}  // namespace cli
