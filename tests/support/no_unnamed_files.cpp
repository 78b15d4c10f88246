// Loaded into omrix with LD_PRELOAD, this makes every directory one without unnamed files, as some network
// and FUSE file systems are: an open with O_TMPFILE fails with EOPNOTSUPP, as theirs does, so that the
// writer stands a hidden named file in for the unnamed one. Such a file is left behind by a process that
// ends without removing it, which the stop signals' handlers are there to do: the tests of the handlers
// run omrix with it, so that without them they would fail.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

extern "C" int openat(int dir, const char* path, int flags, ...) {
  // The mode is there only with O_CREAT or O_TMPFILE, and read only then.
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list more;
    va_start(more, flags);
    mode = va_arg(more, mode_t);
    va_end(more);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  using OpenAt = int (*)(int, const char*, int, ...);
  static const auto real = reinterpret_cast<OpenAt>(dlsym(RTLD_NEXT, "openat"));
  return real(dir, path, flags, mode);
}

// On a 64-bit system the two are one function of the C library.
extern "C" int openat64(int dir, const char* path, int flags, ...) __attribute__((alias("openat")));
