#pragma once
// The one writer of every file omrix writes, so that no file is ever lost and none is written two ways.
// Where a name leads decides how:
//
// - Standard output: "-", where the rules allow it, and a name that leads to the very file or pipe
//   standard output goes to (/dev/stdout, or the file the shell redirected it to). The content is written
//   there as it comes.
// - A character device, a FIFO or a terminal: opened and written in place, never replaced (a FIFO waits
//   for its reader, as a shell's redirection does). A directory, a block device or a socket is refused.
// - A plain file appears whole or not at all. The content goes to an unnamed file in the same directory,
//   which takes the name only once it is complete, so a write that fails or is interrupted, even by
//   SIGKILL, leaves nothing behind and the old file as it was. Where the file system has no unnamed files,
//   a hidden one stands in (hidden_names.h), which only a SIGKILL can leave behind. The new file keeps the
//   old one's permission bits and, where the user may set them, its owner and group. A symbolic link is
//   followed and the file it leads to is replaced, the link stays. A file with more than one name (hard
//   links) is rewritten in place once its whole new content is ready, so that every name sees it. A file
//   the user may not write is refused ("Permission denied") as a redirection refuses it, although
//   replacing it would need only the directory's permission. One the directory does not let this user
//   replace (no new file can be made there, or its sticky bit keeps another user's file) is refused
//   likewise, unless the rules say to write it in place then.
//
// What differs between kinds of file (whether the disk must have it before the commit ends, whether "-"
// is standard output) is a set of rules, and what the name must lead to is said by the caller.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/file_identity.h"

namespace files {

struct WriteRules {
  // The content and its name reach the disk before the commit ends.
  bool synced;
  // "-" is standard output; without this it is a file of that name.
  bool standard_output;
  // A plain file the user may write but the directory does not let them replace is written over in
  // place, its whole new content at once from memory, rather than refused: for small files whose content
  // would be lost otherwise. The one case where a failure can leave the file part old and part new.
  bool in_place_when_not_replaceable;
};

// A trace, a report, a chart: made again by running again, so a run does not wait for the disk.
inline constexpr WriteRules kOutputRules{false, true, false};
// A list rewritten after corrections, which may be the only copy of the user's work.
inline constexpr WriteRules kListRules{true, false, true};

// What the name must lead to: checked when the file is opened, and again just before the new content
// takes the old content's place.
struct Expect {
  enum class Kind : uint8_t {
    kAnything,     // whatever it leads to
    kTheFileRead,  // the plain file that was read, not written since (`read`)
    kNoFile,       // nothing, not even a symbolic link: the file is made there and replaces nothing
  };
  Kind kind = Kind::kAnything;
  FileIdentity read;

  static Expect TheFileRead(const FileIdentity& read) { return {Kind::kTheFileRead, read}; }
  static Expect NoFile() { return {Kind::kNoFile, {}}; }
};

// Why a write failed, as data: each host says it in its own words.
struct WriteFailure {
  enum class Why : uint8_t {
    kNone,
    kSystem,      // the system refused: `error` says why
    kKind,        // a kind of file that is not written (`kind`: "a block device", "a socket")
    kChanged,     // the name no longer leads to the file that was read
    kIncomplete,  // whoever wrote the content could not make it whole
  };
  std::string path;  // as given
  Why why = Why::kNone;
  int error = 0;  // the system's errno, when it gave one
  const char* kind = "";
  // A file was found under the name and is left as it was.
  bool existed = false;
  // A file rewritten in place was partly overwritten before the failure.
  bool damaged = false;
};

// The reason alone: "No space left on device", "is a block device", "changed on disk since it was read".
std::string Reason(const WriteFailure& failure);
// As the command line says it after the file's name: "cannot be written (No space left on device)".
std::string InPlainWords(const WriteFailure& failure);

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // abandons a file not committed

  // Gets ready to write the file. False when it cannot be written there; failure() says why.
  bool Open(const std::string& path, const WriteRules& rules, const Expect& expect = {});
  // Where the content goes, as a stream, null when nothing is open. Unbuffered: the writers here gather
  // their output in large blocks of their own, and the stream passes them straight on.
  std::FILE* stream() const { return stream_; }
  // False when the bytes cannot be written; the commit then fails, with the reason of this failure.
  bool Write(std::string_view bytes);
  // The content could not be made whole by whoever wrote the stream: the commit then fails.
  void MarkIncomplete() { incomplete_ = true; }
  // Puts the file in place. False when that fails; nothing is then left behind, and failure() says why.
  bool Commit();
  // Drops what was written to a file not yet in place. What went to standard output or a device stays.
  void Abandon();

  const WriteFailure& failure() const { return failure_; }
  // The content goes to standard output, so whatever else would go there must go elsewhere.
  bool to_standard_output() const { return route_ == Route::kStandardOutput; }
  // The file could not be replaced and its content was written over in place (see WriteRules): from the
  // opening on, and after the commit that did it.
  bool in_place_instead() const { return in_place_instead_; }

 private:
  enum class Route : uint8_t { kNone, kStandardOutput, kInPlace, kReplace, kNew, kNewOnly, kRewriteInPlace };
  friend WriteFailure CheckWritable(const std::string& path, const WriteRules& rules, const Expect& expect);

  // Open, or with `probe` only the checks of Open, making nothing that is left or that waits.
  bool Begin(const std::string& path, const WriteRules& rules, const Expect& expect, bool probe);
  bool ToStandardOutput(bool probe);
  bool InPlace(const std::string& path, bool probe);
  bool BeginReplace(const std::string& path, const struct stat& found, bool probe);
  bool BeginNew(const std::string& path, bool only);
  bool OpenDirectory(const std::string& directory);
  // Makes ready to replace the file `here`, refusing or rewriting in place where that cannot be done.
  bool Replaceable(const struct stat& here, int writable, bool probe);
  // Makes the file the content goes to before it takes its name, with these permission bits.
  bool Stage(unsigned mode);
  // The same in the directory `dir`: 0, or the errno of the refusal.
  int StageIn(int dir, unsigned mode);
  bool PutInPlace(int& error);
  bool CopyIntoTarget(int& error);
  bool StillTheFileRead() const;
  void Release();
  bool Fail(WriteFailure::Why why, int error);
  static ssize_t StreamWrite(void* cookie, const char* data, size_t size);

  WriteRules rules_{};
  Expect expect_{};
  Route route_ = Route::kNone;
  int dir_ = -1;       // the file's directory, which every name below is made in
  bool dir_synced_ = false;  // it can be synced (it was opened for reading)
  std::string name_;   // the file's name in it
  int fd_ = -1;        // where the content is written
  int target_ = -1;    // a file rewritten in place
  bool in_place_instead_ = false;  // rewritten in place for want of a way to replace it
  std::string held_;   // its content, which waits in memory, not in a file
  bool unnamed_ = false;  // fd_ is an unnamed file, to be linked into the directory
  std::string temp_;   // otherwise fd_'s hidden name in the directory, when it has one
  std::FILE* stream_ = nullptr;
  uint64_t written_ = 0;
  bool incomplete_ = false;
  int write_error_ = 0;  // of the first Write that failed
  WriteFailure failure_;
};

// Whether Open would succeed, without making anything that is left behind, opening a device or waiting
// for a FIFO's reader: the check of every output before a command runs. `why` is kNone when it would.
WriteFailure CheckWritable(const std::string& path, const WriteRules& rules, const Expect& expect = {});

// Whether files can be made in the directory, or, when it is missing, whether it can be made.
WriteFailure CheckDirectoryWritable(const std::string& path);

// For tests: the way taken where the file system has no unnamed files, with a hidden named file instead.
void UseNamedTemporaryFiles(bool named);

}  // namespace files
