#pragma once
// glumbert's arguments, answered before the terminal is taken, so that they work with or without one:
// --help and --version on standard output, anything else a usage error. The game itself takes none.
#include <cstdio>
#include <string>
#include <vector>

namespace game {

// The exit status for the arguments given (at least one): 0 after the usage or the version on `out`, 2
// after the reason and the usage on `err`, 4 when `out` cannot be written.
int AnswerArguments(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace game
