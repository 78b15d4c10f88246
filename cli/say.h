#pragma once
// Every message of the command line on standard error goes through Say: a usage error, a file that cannot
// be written, a run that halted short of what was asked, the coverage's summary, a trace's mistake. It
// comes after what standard output holds so far, so that where both meet (a terminal, a CI log, 2>&1) a
// message stands after the lines it follows.
#include <string>
#include <string_view>

namespace cli {

// "omrix run", or "omrix" for omrix itself (an empty name).
std::string ProgramName(std::string_view command);

// `text` and a line end on standard error.
void Say(std::string_view text);

// The same as "omrix COMMAND: TEXT" ("omrix: TEXT" for omrix itself, an empty name).
void SayAs(std::string_view command, std::string_view text);

}  // namespace cli
