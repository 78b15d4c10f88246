#pragma once
// The directories a command makes for the files it writes, as `mkdir -p` makes them (a fresh checkout
// has no build/traces), remembered so that those it ends up writing nothing in can be removed again:
// after a stop signal, a failure before anything was written, or files it decided not to write after all.
// Any thread may make them.
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace base {

class MadeDirectories {
 public:
  // Makes `dir` and the directories on the way to it that are missing; the system's error for the first
  // that cannot be made. Made by this process at the same time, or by another, a directory is no error.
  std::error_code Make(const std::string& dir);
  // The directories of `path` below `below`, which an earlier command made for a file now removed: they are
  // removed with those made, where they are empty. Any thread.
  void Emptied(const std::string& path, const std::string& below);
  // Removes every directory it made that is empty, the deepest first, but those of `keep` (named as they
  // were made or otherwise: "out/./traces/" is "out/traces"). A directory with a file in it stays, and so
  // do the directories above it.
  void RemoveEmpty(const std::vector<std::string>& keep = {});

 private:
  std::mutex mutex_;
  std::vector<std::string> made_;            // in the order they were made
  std::unordered_set<std::string> known_;  // made or found there, not to be looked at again
};

}  // namespace base
