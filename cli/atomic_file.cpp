#include "cli/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

AtomicFile::~AtomicFile() { Abandon(); }

bool AtomicFile::Open(const std::string& path, std::string& error) {
  Abandon();
  path_ = path;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) {
    error = path + ": names a directory, not a file";
    return false;
  }
  temp_ = dir + "." + base.substr(0, 64) + ".XXXXXX";
  const int fd = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    temp_.clear();
    return false;
  }
  // The file gets the permissions a new file of the user gets, not the private ones of a temporary file.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  file_ = fdopen(fd, "wb");
  // Writers here gather their output in large blocks of their own: the stream passes them straight on.
  if (file_ != nullptr) std::setvbuf(file_, nullptr, _IONBF, 0);
  if (file_ == nullptr) {
    error = path + ": cannot be written (" + std::strerror(errno) + ")";
    close(fd);
    Abandon();
    return false;
  }
  return true;
}

bool AtomicFile::Commit(std::string& error) {
  if (file_ == nullptr) {
    error = path_ + ": cannot be written";
    return false;
  }
  // No sync to the disk: what is written here can be made again, and a run should not wait for the disk.
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int saved = errno;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  ok = ok && std::rename(temp_.c_str(), path_.c_str()) == 0;
  if (!ok) {
    error = path_ + ": cannot be written (" + std::strerror(errno ? errno : saved) + ")";
    Abandon();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace cli
