#pragma once
// The reason the system gives for a failure, in the words every host shows after a file's name: "No space
// left on device", "Read-only file system", "Is a directory". Always the system's own English text, in
// whatever locale omrix runs, so that a message reads the same on every machine and in every report.
#include <string>

namespace files {

std::string ReasonOf(int error);

}  // namespace files
