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

// The length of the character of UTF-8 that begins at `at`: 1 to 4, or 0 when the bytes there are none
// (a byte that begins no character, a sequence cut short or overlong, a surrogate, beyond U+10FFFF).
size_t Utf8Length(std::string_view text, size_t at);

// Bytes a terminal would act on shown as \xNN, and the backslash as \\, so that what a file holds cannot
// steer the terminal the report is read in: the C0 controls and DEL always. `utf8`: the characters of
// UTF-8 stay, but for the C1 controls (U+0080 to U+009F), and every byte of no character is shown as
// \xNN (names and scenario text); without, every byte above 127 is (a statement list, which is no UTF-8).
std::string Printable(std::string_view bytes, bool utf8);

// How many characters of a file's text a message quotes.
inline constexpr size_t kQuotedAtMost = 80;
// Text to quote in a message: a longer one is cut to its first `most` - 3 characters, followed by "...",
// so that no line of a file makes a message long. A byte of no character of UTF-8 counts as one.
std::string Shortened(std::string_view text, size_t most = kQuotedAtMost);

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
