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

// A line for sh that waits until the process `pid` (a shell word, such as $pid) has written at least
// `bytes` bytes, whatever to: a file being written unnamed cannot be seen in its directory.
std::string WaitUntilWritten(const std::string& pid, long bytes);
// The same until the process has run `ticks` clock ticks on the processor (a hundredth of a second each on
// Linux): past its start, at the work it was given, for a run that writes nothing until it ends.
std::string WaitUntilBusy(const std::string& pid, long ticks);

// The arguments of omrix as built, with `args` after the program.
std::vector<std::string> Omrix(std::vector<std::string> args);
// The same in a terminal's width of `columns` (COLUMNS), whatever the tests run with: a class's matrix
// fits it.
std::vector<std::string> OmrixInWidth(int columns, std::vector<std::string> args);
// What a command prints line by line: each line with its line end.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace e2e
