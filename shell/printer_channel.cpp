#include "shell/printer_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace shell {
namespace {

constexpr int kAppend = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

void PrinterChannel::Open() {
  Close();
  const char* env = std::getenv("OMRIX_PRN");
  const std::string path = env == nullptr || *env == '\0' ? "PRN" : env;
  fd_ = open(path.c_str(), kAppend);
  if (fd_ >= 0 || errno != ENOENT) return;
  // Missing: the directory is taken now, so that the file is made where it would have been made now,
  // whatever happens to the working directory or the path until the first byte comes.
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  dir_ = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

void PrinterChannel::Close() {
  if (fd_ >= 0) close(fd_);
  if (dir_ >= 0) close(dir_);
  fd_ = -1;
  dir_ = -1;
}

bool PrinterChannel::Write(uint8_t byte) {
  if (fd_ < 0 && dir_ >= 0) {
    fd_ = openat(dir_, name_.c_str(), kAppend | O_CREAT, 0666);
    close(dir_);
    dir_ = -1;
  }
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t n = write(fd_, &byte, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace shell
