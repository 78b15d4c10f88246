#pragma once
// An output file that appears whole or not at all: it is written under a temporary name in the same
// directory and renamed over the real name only once it is complete, so a run that fails or is
// interrupted never leaves half a file behind.
#include <cstdio>
#include <string>

namespace cli {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // abandons a file not committed

  // False, with the reason in `error`, when the temporary file cannot be made.
  bool Open(const std::string& path, std::string& error);
  std::FILE* file() { return file_; }
  // Writes everything out and puts the file in place; false, with the reason, when that fails (the
  // temporary file is then removed and nothing is left).
  bool Commit(std::string& error);
  // Removes the temporary file.
  void Abandon();

 private:
  std::string path_;
  std::string temp_;
  std::FILE* file_ = nullptr;
};

}  // namespace cli
