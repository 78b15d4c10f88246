#pragma once
// omrix from the command line: checking lists like a compiler, running a list headless on exact virtual
// time. None of it needs a terminal: it reads files and writes to standard output and standard error.
#include <string>
#include <vector>

namespace cli {

// Whether the arguments ask for a command of the command line rather than the interactive program.
bool IsCommand(const std::vector<std::string>& args);

// Runs the command and returns the exit status.
int RunCommand(const std::vector<std::string>& args);

// The usage of omrix, for a usage error of the program itself.
int UsageError(const std::string& reason);

}  // namespace cli
