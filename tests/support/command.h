#pragma once
// Runs a program as a script or a CI job runs it: in a session of its own with no controlling terminal,
// standard input from /dev/null, and both outputs caught.
#include <string>
#include <vector>

namespace e2e {

struct CommandResult {
  int status;  // the exit status, or 128 plus the signal that ended it
  std::string out;
  std::string err;
};

// `dir`: the working directory, the test's own when empty.
CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& dir = "");

}  // namespace e2e
