#include "files/file_identity.h"

#include <limits.h>
#include <unistd.h>

#include <cstdlib>

namespace files {

FileIdentity FileIdentity::Of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

bool FileIdentity::Unchanged(const FileIdentity& other) const {
  return SameFile(other) && size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec;
}

PlaceInDirectory SplitName(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string FollowLinks(const std::string& path) {
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char to[PATH_MAX];
    const ssize_t n = readlink(at.c_str(), to, sizeof to);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof to)) break;
    const std::string link(to, static_cast<size_t>(n));
    at = link[0] == '/' ? link : at.substr(0, at.rfind('/') + 1) + link;
  }
  return at;
}

bool IsStandardOutput(const struct stat& st) {
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) != 0) return false;
  // A terminal or a device may be shared by every output alike; a file or a pipe takes one stream.
  if (!S_ISREG(out.st_mode) && !S_ISFIFO(out.st_mode)) return false;
  return out.st_dev == st.st_dev && out.st_ino == st.st_ino;
}

namespace {

// The absolute place of a name that leads to no file: its directory resolved as far as it exists.
std::string AbsolutePlace(const std::string& path, int depth = 0) {
  const PlaceInDirectory split = SplitName(FollowLinks(path));
  if (char* resolved = realpath(split.directory.c_str(), nullptr)) {
    std::string place = resolved;
    std::free(resolved);
    return (place == "/" ? "" : place) + "/" + split.name;
  }
  // A directory that is not there yet, such as one a command will make: its own place, and the name in it,
  // "." and ".." taken as they read.
  if (depth > 64 || split.directory == "." || split.directory == "/" || split.directory == path)
    return split.directory + "/" + split.name;
  const std::string above = AbsolutePlace(split.directory, depth + 1);
  if (split.name == "." || split.name.empty()) return above;
  if (split.name == "..") return above.substr(0, above.rfind('/'));
  return above + "/" + split.name;
}

}  // namespace

Destination DestinationOf(const std::string& path, bool dash_is_standard_output) {
  Destination d;
  struct stat st;
  if (dash_is_standard_output && path == "-") {
    d.standard_output = true;
    if (fstat(STDOUT_FILENO, &st) != 0) {
      d.kind = Destination::Kind::kOther;
      return d;
    }
  } else if (stat(path.c_str(), &st) != 0) {
    d.place = AbsolutePlace(path);
    return d;
  } else {
    d.standard_output = IsStandardOutput(st);
  }
  d.kind = S_ISREG(st.st_mode) ? Destination::Kind::kRegular : Destination::Kind::kOther;
  d.identity = FileIdentity::Of(st);
  return d;
}

std::string Destination::Key() const {
  switch (kind) {
    case Kind::kRegular:
      return "file " + std::to_string(identity.device) + ":" + std::to_string(identity.inode);
    case Kind::kMissing: return "place " + place;
    case Kind::kOther: return standard_output ? "standard output" : "";
  }
  return "";
}

}  // namespace files
