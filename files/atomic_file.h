#pragma once
// A file that appears whole or not at all: it is written under a temporary name in the same directory and
// renamed over the real name only once it is complete, so a write that fails or is interrupted never
// leaves half a file behind, and the file it replaces stays as it was until then.
//
// Every file omrix writes is written here. What differs between kinds of file (what becomes of the file
// replaced, how sure its arrival on the disk must be) is a set of rules named below, so that how a file is
// written is decided in this one place.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace files {

struct WriteRules {
  // The name is followed through its symbolic links and the file it leads to is replaced, keeping its
  // permission bits and, where the user may set them, its owner and group; it must be a plain file that
  // the user may write. A file that has gone is written anew where it was. Without this the name itself
  // is replaced, by a file with the permissions any new file of the user gets.
  bool keep_existing;
  // The content and the new name reach the disk before the commit ends.
  bool synced;
  // How the temporary file's name begins, before its random part; empty: "." and the file's own name.
  std::string_view temp_stem;
};

// A trace or a report: made again by running again, so a run does not wait for the disk.
inline constexpr WriteRules kOutputRules{false, false, ""};
// A list rewritten after corrections, which may be the only copy of the user's work. A short temporary
// name of its own, so that a long file name cannot make it too long.
inline constexpr WriteRules kListRules{true, true, ".awl-"};

// Why a write failed, as data: each host says it in its own words.
struct WriteFailure {
  enum class Why : uint8_t {
    kNone,
    kNamesADirectory,  // the name ends in "/"
    kNotAPlainFile,    // what the name leads to is not a plain file
    kNoPlace,          // the file has gone, and so has the directory it was in
    kSystem,           // the system refused: `error` says why
    kIncomplete,       // the content could not be written whole
  };
  std::string path;  // as given
  Why why = Why::kNone;
  int error = 0;  // the system's errno, when it gave one
  // A file was found under the name, and is left as it was. Known under the rules that keep what they
  // replace.
  bool existed = false;
};

// The failure in plain words, as the command line says it after the file's name: "cannot be written (No
// space left on device)".
std::string InPlainWords(const WriteFailure& failure);

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // abandons a file not committed

  // Makes the temporary file. False when it cannot be made; failure() says why.
  bool Open(const std::string& path, const WriteRules& rules);
  // The temporary file as a stream, null when none is open. Unbuffered: the writers here gather their
  // output in large blocks of their own, and the stream passes them straight on.
  std::FILE* stream() const { return file_; }
  // False when the bytes cannot be written; the commit then fails.
  bool Write(std::string_view bytes);
  // The content could not be made whole by whoever wrote the stream: the commit then fails.
  void MarkIncomplete() { incomplete_ = true; }
  // Puts the file in place. False when that fails; the temporary file is then removed, nothing is left,
  // and failure() says why.
  bool Commit();
  // Removes the temporary file.
  void Abandon();

  const WriteFailure& failure() const { return failure_; }

 private:
  bool Fail(WriteFailure::Why why, int error);

  WriteRules rules_{};
  std::string target_;  // the file that the temporary one replaces
  std::string temp_;
  std::FILE* file_ = nullptr;
  bool incomplete_ = false;
  int write_error_ = 0;  // of the first Write that failed
  WriteFailure failure_;
};

}  // namespace files
