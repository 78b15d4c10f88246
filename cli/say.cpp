/*
 * Builds each message whole and hands it to standard error in one write, after flushing standard
 * output to keep the two in order.
 */
#include "cli/say.h"

#include <cstdio>
#include <string>

namespace cli {

void Say(std::string_view text) {
  std::fflush(stdout);
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string ProgramName(std::string_view command) {
  return command.empty() ? "omrix" : "omrix " + std::string(command);
}

void SayAs(std::string_view command, std::string_view text) { Say(ProgramName(command) + ": " + std::string(text)); }

}  // namespace cli
