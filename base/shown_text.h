#pragma once
// Text of files as a message shows it, in the words a person reads: every byte a terminal would act on
// written so that it cannot, and quotes cut short, so that no file can steer the terminal or fill it.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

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

}  // namespace base
