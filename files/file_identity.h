#pragma once
// Which file a name leads to, for telling whether two names are one file and whether a file is still the
// one that was read. A file is its device and inode, whatever its names: symbolic links, hard links, "./"
// and "../" on the way. A name that leads to no file yet stands for the place where a file under it would
// be made, with the symbolic links on the way followed.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace files {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  static FileIdentity Of(const struct stat& st);
  bool SameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
  // The same file and not written since: its size and the time it was last written are as they were.
  bool Unchanged(const FileIdentity& other) const;
};

// The name with the symbolic links it ends in followed as far as they lead: the name of the file they
// point to, which need not exist (a link that dangles leads to where its file would be made). The
// directories on the way stay as they are. At most 40 links, as many as the system follows.
std::string FollowLinks(const std::string& path);

// The directory a name is in ("." for a bare name) and its last part, which is empty for a name ending in
// "/".
struct PlaceInDirectory {
  std::string directory;
  std::string name;
};
PlaceInDirectory SplitName(const std::string& path);

// Where a name leads, in a form two names can be compared by.
struct Destination {
  enum class Kind : uint8_t { kMissing, kRegular, kOther };
  Kind kind = Kind::kMissing;
  FileIdentity identity;  // of a file that is there
  std::string place;      // of one that is not: absolute, with the links on the way followed
  // The name is standard output ("-"), or leads to the very file or pipe standard output goes to.
  bool standard_output = false;

  // Equal for two names that lead to one plain file, one place without a file, or both to standard
  // output; empty for a device, a pipe or anything else that is no file to be replaced, which two names
  // may share (two outputs to /dev/null).
  std::string Key() const;
};

// `dash_is_standard_output`: "-" means standard output rather than a file of that name.
Destination DestinationOf(const std::string& path, bool dash_is_standard_output);

// Whether a file of this kind is where standard output goes: its plain file or its pipe.
bool IsStandardOutput(const struct stat& st);

}  // namespace files
