#pragma once
// omrix's arguments: a command of the command line (checking lists like a compiler, running a list headless
// on exact virtual time, testing lists with scenario files), run here to its end without a terminal, or the
// interactive program with the list it loads at start. The commands read files and write to standard output
// and standard error, and need nothing of the console.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

struct CommandLineOutcome {
  bool interactive = false;             // the arguments ask for the interactive program
  std::string list_at_start;            // the list it loads at start; none when empty
  int64_t history_bytes = int64_t{64} << 20;  // what each simulation's history may keep
  ExitStatus status = ExitStatus::kOk;  // otherwise: how the command ended
};

// Runs what the arguments ask for, unless it is the interactive program.
CommandLineOutcome RunCommandLine(const std::vector<std::string>& args);

}  // namespace cli
