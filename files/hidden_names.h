#pragma once
// The hidden names omrix gives a file while it is written: ".NAME.omrix-PID.XXXXXX", the name of the file
// it becomes, the process that writes it and six random letters. A file is hidden under such a name only
// for as long as a write takes: where the file system has no unnamed files, for the whole write, and
// elsewhere for the instant between the link of the finished content and its rename over the old file.
// A SIGKILL in that time leaves the hidden file behind, and the name says whose it was: once that process
// is gone, the next omrix to write in the directory removes it.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace files {

// A new hidden name for a file to become `name`, written by this process; the name is cut so that the
// whole stays within what a directory entry holds.
std::string HiddenName(const std::string& name);

// The process whose write `entry` is a hidden file of, or 0 when it is no such name.
pid_t WriterOf(std::string_view entry);

// Removes the hidden files in `directory` whose writers are gone, plain files only: the number removed.
// What cannot be read or removed is passed over, as nothing depends on it.
int RemoveLeftovers(const std::string& directory);

}  // namespace files
