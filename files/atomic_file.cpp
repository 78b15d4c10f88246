#include "files/atomic_file.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/error_reason.h"
#include "files/hidden_names.h"

namespace files {
namespace {

// The switch of UseNamedTemporaryFiles lives in the environment, where the commands a test starts see it
// too, and no object of the program holds it.
constexpr const char* kNamedTemporaries = "OMRIX_NAMED_TEMPORARY_FILES";

bool NamedTemporaries() { return std::getenv(kNamedTemporaries) != nullptr; }

constexpr int kTries = 100;  // names to try for a hidden file before giving up

// The errors by which a file system says it has no unnamed files; any other is a real refusal.
bool NoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

// Makes an unnamed file in the directory, or a hidden named one, and removes it: can files be made there?
// 0, or the errno of the refusal.
int ProbeDirectory(int dir) {
  if (!NamedTemporaries()) {
    const int fd = openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      close(fd);
      return 0;
    }
    if (!NoUnnamedFiles(errno)) return errno;
  }
  for (int i = 0; i < kTries; ++i) {
    const std::string hidden = HiddenName("probe");
    const int fd = openat(dir, hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      close(fd);
      unlinkat(dir, hidden.c_str(), 0);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Whether this process may rename over or remove any file whatever its owner (root as a rule).
bool OwnsAnyFile() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, data) != 0) return geteuid() == 0;
  return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Whether the sticky bit of the directory `dir` keeps this process from replacing the file `file` in it:
// only the file's owner or the directory's may, as in /tmp.
bool StickyKeeps(int dir, const struct stat& file) {
  struct stat st;
  if (fstat(dir, &st) != 0 || (st.st_mode & S_ISVTX) == 0) return false;
  const uid_t self = geteuid();
  return file.st_uid != self && st.st_uid != self && !OwnsAnyFile();
}

// Gives the unnamed file `fd` the name `name` in `dir`: 0, or the errno of the refusal (EEXIST when the
// name is taken). Through /proc, which every user may use; a privileged process has a direct way.
int LinkUnnamed(int fd, int dir, const std::string& name) {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, proc.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  const int error = errno;
  if (error == EEXIST) return error;
  if (linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return error == ENOENT ? errno : error;
}

}  // namespace

void UseNamedTemporaryFiles(bool named) {
  if (named)
    setenv(kNamedTemporaries, "1", 1);
  else
    unsetenv(kNamedTemporaries);
}

std::string Reason(const WriteFailure& failure) {
  using Why = WriteFailure::Why;
  switch (failure.why) {
    case Why::kNone: return "";
    case Why::kSystem: return ReasonOf(failure.error);
    case Why::kKind: return "is " + std::string(failure.kind);
    case Why::kChanged: return "changed on disk since it was read";
    case Why::kIncomplete: return failure.error != 0 ? ReasonOf(failure.error) : "its content is incomplete";
  }
  return "";
}

std::string InPlainWords(const WriteFailure& failure) {
  if (failure.why == WriteFailure::Why::kNone) return "";
  return "cannot be written (" + Reason(failure) + ")";
}

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Fail(WriteFailure::Why why, int error) {
  failure_.why = why;
  failure_.error = error;
  return false;
}

bool AtomicFile::Open(const std::string& path, const WriteRules& rules, const Expect& expect) {
  if (!Begin(path, rules, expect, false)) {
    Abandon();
    return false;
  }
  static const cookie_io_functions_t kStream = {nullptr, StreamWrite, nullptr, nullptr};
  stream_ = fopencookie(this, "w", kStream);
  if (stream_ == nullptr) {
    const int error = errno;
    Abandon();
    return Fail(WriteFailure::Why::kSystem, error);
  }
  std::setvbuf(stream_, nullptr, _IONBF, 0);
  return true;
}

bool AtomicFile::Begin(const std::string& path, const WriteRules& rules, const Expect& expect, bool probe) {
  using Why = WriteFailure::Why;
  Abandon();
  rules_ = rules;
  expect_ = expect;
  incomplete_ = false;
  write_error_ = 0;
  written_ = 0;
  in_place_instead_ = false;
  held_.clear();
  failure_ = WriteFailure{};
  failure_.path = path;
  if (path.empty()) return Fail(Why::kSystem, ENOENT);
  if (rules.standard_output && path == "-") return ToStandardOutput(probe);
  if (expect.kind == Expect::Kind::kNoFile) return BeginNew(path, true) && (probe || Stage(0666));

  struct stat found;
  if (stat(path.c_str(), &found) != 0) {
    const int error = errno;
    // Nothing was touched whatever the reason, so only a name that leads to nothing at all counts as free.
    failure_.existed = error != ENOENT;
    if (error != ENOENT) return Fail(Why::kSystem, error);
    if (expect.kind == Expect::Kind::kTheFileRead) return Fail(Why::kChanged, 0);
    // Through a symbolic link that dangles, the file is made where the link points, as a redirection makes
    // it.
    return BeginNew(FollowLinks(path), false) && (probe || Stage(0666));
  }
  failure_.existed = true;
  const bool regular = S_ISREG(found.st_mode);
  if (expect.kind == Expect::Kind::kTheFileRead && !regular) return Fail(Why::kChanged, 0);
  if (rules.standard_output && IsStandardOutput(found)) return ToStandardOutput(probe);
  if (S_ISDIR(found.st_mode)) return Fail(Why::kSystem, EISDIR);
  if (S_ISCHR(found.st_mode) || S_ISFIFO(found.st_mode)) return InPlace(path, probe);
  if (!regular) {
    failure_.kind = S_ISBLK(found.st_mode) ? "a block device" : S_ISSOCK(found.st_mode) ? "a socket" : "not a file";
    return Fail(Why::kKind, 0);
  }
  return BeginReplace(path, found, probe);
}

bool AtomicFile::ToStandardOutput(bool probe) {
  route_ = Route::kStandardOutput;
  if (probe) return true;
  // What was printed before goes first.
  std::fflush(stdout);
  fd_ = STDOUT_FILENO;
  return true;
}

bool AtomicFile::InPlace(const std::string& path, bool probe) {
  route_ = Route::kInPlace;
  if (probe) {
    // Opening a device can do something, and a FIFO's open waits for its reader: only the permission.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Fail(WriteFailure::Why::kSystem, errno);
    return true;
  }
  fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return Fail(WriteFailure::Why::kSystem, errno);
  return true;
}

bool AtomicFile::OpenDirectory(const std::string& directory) {
  dir_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  dir_synced_ = dir_ >= 0;
  // A directory the user may enter but not list: names can still be made in it.
  if (dir_ < 0 && errno == EACCES) dir_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir_ < 0) return Fail(WriteFailure::Why::kSystem, errno);
  return true;
}

bool AtomicFile::BeginNew(const std::string& path, bool only) {
  const PlaceInDirectory at = SplitName(path);
  if (at.name.empty() || at.name == "." || at.name == "..") return Fail(WriteFailure::Why::kSystem, EISDIR);
  if (!OpenDirectory(at.directory)) return false;
  name_ = at.name;
  route_ = only ? Route::kNewOnly : Route::kNew;
  struct stat there;
  if (only && fstatat(dir_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    failure_.existed = true;
    return Fail(WriteFailure::Why::kSystem, EEXIST);
  }
  return true;
}

bool AtomicFile::BeginReplace(const std::string& path, const struct stat& found, bool probe) {
  using Why = WriteFailure::Why;
  // The file's own directory and name, so that every step below works on this file, whatever becomes of
  // the symbolic links and directories on the way.
  const PlaceInDirectory at = SplitName(FollowLinks(path));
  if (!OpenDirectory(at.directory)) return false;
  name_ = at.name;
  struct stat here;
  if (fstatat(dir_, name_.c_str(), &here, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(here.st_mode) ||
      here.st_dev != found.st_dev || here.st_ino != found.st_ino)
    return Fail(Why::kChanged, 0);
  if (expect_.kind == Expect::Kind::kTheFileRead && !FileIdentity::Of(here).Unchanged(expect_.read))
    return Fail(Why::kChanged, 0);
  const int writable = openat(dir_, name_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (writable < 0) return Fail(Why::kSystem, errno);
  if (here.st_nlink > 1) {
    route_ = Route::kRewriteInPlace;
    target_ = writable;
    return probe || Stage(0600);
  }
  return Replaceable(here, writable, probe);
}

bool AtomicFile::Replaceable(const struct stat& here, int writable, bool probe) {
  using Why = WriteFailure::Why;
  route_ = Route::kReplace;
  // Found out now, not by the rename at the end, after the whole content was made.
  const int refused = StickyKeeps(dir_, here) ? EPERM : probe ? ProbeDirectory(dir_) : StageIn(dir_, 0600);
  if (refused == 0) {
    close(writable);
    if (probe) return true;
    // Keeping the owner needs the rights to give a file away; the group may still be one of the user's.
    if (fchown(fd_, here.st_uid, here.st_gid) != 0 && fchown(fd_, static_cast<uid_t>(-1), here.st_gid) != 0) {
    }
    if (fchmod(fd_, here.st_mode & 07777) != 0) return Fail(Why::kSystem, errno);
    return true;
  }
  if (rules_.in_place_when_not_replaceable && (refused == EACCES || refused == EPERM)) {
    route_ = Route::kRewriteInPlace;
    target_ = writable;
    in_place_instead_ = true;
    return true;
  }
  close(writable);
  return Fail(Why::kSystem, refused);
}

bool AtomicFile::Stage(unsigned mode) {
  if (const int error = StageIn(dir_, mode)) {
    // Content that is copied into a file in place may wait anywhere, also where the file's own directory
    // allows no new file.
    const char* elsewhere = std::getenv("TMPDIR");
    const int other = route_ == Route::kRewriteInPlace
                          ? open(elsewhere != nullptr && *elsewhere != '\0' ? elsewhere : "/tmp",
                                 O_PATH | O_DIRECTORY | O_CLOEXEC)
                          : -1;
    const int again = other >= 0 ? StageIn(other, mode) : error;
    if (other >= 0) close(other);
    if (again != 0) return Fail(WriteFailure::Why::kSystem, error);
  }
  return true;
}

int AtomicFile::StageIn(int dir, unsigned mode) {
  // Readable too: content copied into a file in place is read back from here.
  if (!NamedTemporaries()) {
    fd_ = openat(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      unnamed_ = true;
      return 0;
    }
    if (!NoUnnamedFiles(errno)) return errno;
  }
  for (int i = 0; i < kTries; ++i) {
    temp_ = HiddenName(name_);
    fd_ = openat(dir, temp_.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) break;
    temp_.clear();
    if (errno != EEXIST) return errno;
  }
  if (fd_ < 0) return EEXIST;
  // Content that is copied into a file in place needs no name: without one nothing can be left behind.
  if (route_ == Route::kRewriteInPlace) {
    unlinkat(dir, temp_.c_str(), 0);
    temp_.clear();
  }
  return 0;
}

ssize_t AtomicFile::StreamWrite(void* cookie, const char* data, size_t size) {
  return static_cast<AtomicFile*>(cookie)->Write({data, size}) ? static_cast<ssize_t>(size) : -1;
}

bool AtomicFile::Write(std::string_view bytes) {
  if (write_error_ != 0) return false;
  if (in_place_instead_) {
    held_.append(bytes);
    written_ += bytes.size();
    return true;
  }
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      write_error_ = n < 0 ? errno : EIO;
      return Fail(WriteFailure::Why::kSystem, write_error_);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    written_ += static_cast<uint64_t>(n);
  }
  return true;
}

bool AtomicFile::StillTheFileRead() const {
  if (expect_.kind != Expect::Kind::kTheFileRead) return true;
  struct stat here;
  return fstatat(dir_, name_.c_str(), &here, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(here.st_mode) &&
         FileIdentity::Of(here).Unchanged(expect_.read);
}

bool AtomicFile::PutInPlace(int& error) {
  if (rules_.synced && fsync(fd_) != 0) return (error = errno), false;
  if (!StillTheFileRead()) return false;
  if (unnamed_) {
    // A new file takes its name directly; linking cannot replace a file, so a file that is there (or one
    // that came meanwhile) is replaced from a hidden name by a rename.
    if (route_ != Route::kReplace) {
      error = LinkUnnamed(fd_, dir_, name_);
      if (error == 0 || error != EEXIST || route_ == Route::kNewOnly) return error == 0;
    }
    std::string hidden;
    for (int i = 0; i < kTries; ++i) {
      hidden = HiddenName(name_);
      error = LinkUnnamed(fd_, dir_, hidden);
      if (error != EEXIST) break;
    }
    if (error != 0) return false;
    if (renameat(dir_, hidden.c_str(), dir_, name_.c_str()) != 0) {
      error = errno;
      unlinkat(dir_, hidden.c_str(), 0);
      return false;
    }
  } else if (route_ == Route::kNewOnly) {
    if (linkat(dir_, temp_.c_str(), dir_, name_.c_str(), 0) != 0) return (error = errno), false;
    unlinkat(dir_, temp_.c_str(), 0);
    temp_.clear();
  } else {
    if (renameat(dir_, temp_.c_str(), dir_, name_.c_str()) != 0) return (error = errno), false;
    temp_.clear();
  }
  // The new name reaches the disk with its directory.
  if (rules_.synced && dir_synced_) fsync(dir_);
  return true;
}

bool AtomicFile::CopyIntoTarget(int& error) {
  if (!StillTheFileRead()) return false;
  struct stat target;
  if (expect_.kind == Expect::Kind::kTheFileRead &&
      (fstat(target_, &target) != 0 || !FileIdentity::Of(target).Unchanged(expect_.read)))
    return false;
  // The room first, so that a full disk is found before a byte of the old content is overwritten.
  const off_t size = static_cast<off_t>(written_);
  if (size > 0 && fallocate(target_, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return (error = errno), false;
  const auto put = [&](const char* bytes, size_t count, off_t at) {
    for (size_t done = 0; done < count;) {
      const ssize_t n = pwrite(target_, bytes + done, count - done, at + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure_.damaged = true;
        return (error = n < 0 ? errno : EIO), false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  };
  if (in_place_instead_) {
    // All of it in one write, so that the file is part old and part new for as short a time as can be.
    if (!put(held_.data(), held_.size(), 0)) return false;
  } else {
    char buffer[65536];
    for (off_t at = 0; at < size;) {
      const ssize_t got = pread(fd_, buffer, sizeof buffer, at);
      if (got <= 0) return (error = got < 0 ? errno : EIO), false;
      if (!put(buffer, static_cast<size_t>(got), at)) return false;
      at += got;
    }
  }
  if (ftruncate(target_, size) != 0) {
    failure_.damaged = true;
    return (error = errno), false;
  }
  if (rules_.synced && fsync(target_) != 0) return (error = errno), false;
  return true;
}

bool AtomicFile::Commit() {
  using Why = WriteFailure::Why;
  if (route_ == Route::kNone) return Fail(Why::kIncomplete, 0);
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (write_error_ != 0 || incomplete_) {
    const int error = write_error_;
    Abandon();
    return Fail(error != 0 ? Why::kSystem : Why::kIncomplete, error);
  }
  int error = 0;
  bool ok = true;
  switch (route_) {
    case Route::kNone:
    case Route::kStandardOutput: break;
    case Route::kInPlace:
      // A device may not sync; what it was given has been passed on.
      if (rules_.synced && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) ok = false, error = errno;
      break;
    case Route::kReplace:
    case Route::kNew:
    case Route::kNewOnly: ok = PutInPlace(error); break;
    case Route::kRewriteInPlace: ok = CopyIntoTarget(error); break;
  }
  if (!ok) {
    const bool damaged = failure_.damaged;
    Abandon();
    failure_.damaged = damaged;
    return Fail(error != 0 ? Why::kSystem : Why::kChanged, error);
  }
  Release();
  return true;
}

void AtomicFile::Release() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (fd_ >= 0 && route_ != Route::kStandardOutput) close(fd_);
  if (!temp_.empty() && dir_ >= 0) unlinkat(dir_, temp_.c_str(), 0);
  if (target_ >= 0) close(target_);
  if (dir_ >= 0) close(dir_);
  fd_ = target_ = dir_ = -1;
  temp_.clear();
  held_.clear();
  held_.shrink_to_fit();
  name_.clear();
  unnamed_ = false;
  route_ = Route::kNone;
}

void AtomicFile::Abandon() { Release(); }

WriteFailure CheckWritable(const std::string& path, const WriteRules& rules, const Expect& expect) {
  AtomicFile probe;
  if (!probe.Begin(path, rules, expect, true)) return probe.failure();
  if (probe.route_ == AtomicFile::Route::kNew || probe.route_ == AtomicFile::Route::kNewOnly ||
      probe.route_ == AtomicFile::Route::kRewriteInPlace) {
    if (const int error = ProbeDirectory(probe.dir_)) {
      // A file with several names is written in place; its content may wait in a file elsewhere.
      if (probe.route_ != AtomicFile::Route::kRewriteInPlace) {
        probe.Fail(WriteFailure::Why::kSystem, error);
        return probe.failure();
      }
    }
  }
  return {};
}

WriteFailure CheckDirectoryWritable(const std::string& path) {
  WriteFailure failure;
  failure.path = path;
  auto fail = [&](int error) {
    failure.why = WriteFailure::Why::kSystem;
    failure.error = error;
    return failure;
  };
  std::string where = path;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
  } else if (errno != ENOENT) {
    return fail(errno);
  } else {
    // Made when missing: in the directory above it, which must be there.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    where = SplitName(trimmed).directory;
    if (stat(where.c_str(), &st) != 0) return fail(errno);
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
  }
  const int dir = open(where.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return fail(errno);
  const int error = ProbeDirectory(dir);
  close(dir);
  if (error != 0) return fail(error);
  return failure;
}

}  // namespace files
