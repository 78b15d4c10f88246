#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace files {
namespace {

// The permission bits any new file gets, which the file of mkostemp (its owner's alone) does not have.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The place of a file that has gone: the name followed through its symbolic links, which may still be
// there, dangling, into a directory that must still be there. False when there is no such place.
bool PlaceOfMissing(const std::string& name, std::string& place) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows before it gives up
    char to[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), to, sizeof to);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof to)) break;
    const std::string link(to, static_cast<size_t>(n));
    path = link[0] == '/' ? link : path.substr(0, path.rfind('/') + 1) + link;
  }
  const size_t slash = path.rfind('/');
  const std::string file = path.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (file.empty() || file == "." || file == "..") return false;
  char* resolved = realpath(dir.c_str(), nullptr);
  if (resolved == nullptr) return false;
  place = resolved;
  std::free(resolved);
  if (place.back() != '/') place += '/';
  place += file;
  return true;
}

std::string DirectoryOf(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

std::string InPlainWords(const WriteFailure& failure) {
  using Why = WriteFailure::Why;
  switch (failure.why) {
    case Why::kNone: return "";
    case Why::kNamesADirectory: return "names a directory, not a file";
    case Why::kNotAPlainFile: return "is not a plain file";
    case Why::kNoPlace: return "cannot be written (its directory has gone)";
    case Why::kSystem:
    case Why::kIncomplete: break;
  }
  if (failure.error == 0) return "cannot be written";
  return "cannot be written (" + std::string(std::strerror(failure.error)) + ")";
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Fail(WriteFailure::Why why, int error) {
  failure_.why = why;
  failure_.error = error;
  return false;
}

bool AtomicFile::Open(const std::string& path, const WriteRules& rules) {
  Abandon();
  rules_ = rules;
  incomplete_ = false;
  write_error_ = 0;
  failure_ = WriteFailure{};
  failure_.path = path;
  mode_t mode = NewFileMode();
  struct stat existing {};
  if (!rules.keep_existing) {
    target_ = path;
    if (path.empty() || path.back() == '/') return Fail(WriteFailure::Why::kNamesADirectory, 0);
  } else if (char* resolved = realpath(path.c_str(), nullptr)) {
    target_ = resolved;
    std::free(resolved);
    failure_.existed = true;
    if (stat(target_.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode))
      return Fail(WriteFailure::Why::kNotAPlainFile, 0);
    // The rename needs only the directory's permission; the file's own must allow writing too, or a file
    // the user protected against writing would be replaced all the same.
    const int probe = open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return Fail(WriteFailure::Why::kSystem, errno);
    close(probe);
    mode = existing.st_mode & 07777;
  } else {
    // Nothing was touched whatever the reason, so only a file that is not there at all counts as gone.
    failure_.existed = errno != ENOENT;
    if (failure_.existed) return Fail(WriteFailure::Why::kSystem, errno);
    // Removed since it was read: the new content is the only copy now, and becomes a new file where the
    // old one was.
    if (!PlaceOfMissing(path, target_)) return Fail(WriteFailure::Why::kNoPlace, 0);
  }

  const std::string base = target_.substr(target_.rfind('/') + 1);
  temp_ = DirectoryOf(target_) +
          (rules.temp_stem.empty() ? "." + base.substr(0, 64) + "." : std::string(rules.temp_stem)) + "XXXXXX";
  const int fd = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    temp_.clear();
    return Fail(WriteFailure::Why::kSystem, errno);
  }
  struct stat mine;
  if (rules.keep_existing && failure_.existed && fstat(fd, &mine) == 0 &&
      (mine.st_uid != existing.st_uid || mine.st_gid != existing.st_gid)) {
    // Keeping the owner is possible only with the rights to do so; the permission bits are kept anyway.
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) {
    }
  }
  // Bits that are to be kept must be; the bits of a new file are only what is usual, and a file system
  // that cannot hold them (a memory stick's) still takes the file.
  if (fchmod(fd, mode) != 0 && rules.keep_existing) {
    const int error = errno;
    close(fd);
    Abandon();
    return Fail(WriteFailure::Why::kSystem, error);
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    const int error = errno;
    close(fd);
    Abandon();
    return Fail(WriteFailure::Why::kSystem, error);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  return true;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (file_ == nullptr || write_error_ != 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = write(fileno(file_), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_error_ = n < 0 ? errno : EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFile::Commit() {
  if (file_ == nullptr) return Fail(WriteFailure::Why::kIncomplete, 0);
  if (incomplete_) {
    Abandon();
    return Fail(WriteFailure::Why::kIncomplete, 0);
  }
  bool ok = write_error_ == 0 && std::fflush(file_) == 0 && std::ferror(file_) == 0;
  int error = write_error_ != 0 ? write_error_ : ok ? 0 : errno;
  if (ok && rules_.synced && fsync(fileno(file_)) != 0) {
    ok = false;
    error = errno;
  }
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    Abandon();
    return Fail(WriteFailure::Why::kSystem, error);
  }
  temp_.clear();
  if (rules_.synced) {
    // The new name reaches the disk with the directory.
    const int dir = open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
  return true;
}

void AtomicFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace files
