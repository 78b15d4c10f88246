#pragma once
// Devices for a test to write to. Run as root, a fault that replaced a device by a file would replace the
// system's own /dev/null, so a root test writes to a node of its own in its directory, with the numbers of
// the system's device; anyone else writes to the system's, which such a fault could not replace. The same
// for /dev/stdout, as a symbolic link of the test's own to where it leads.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// "/dev/NAME", or DIR/NAME made like it.
inline std::string OwnDevice(const std::string& dir, const std::string& name) {
  const std::string system = "/dev/" + name;
  struct stat st;
  if (geteuid() != 0 || stat(system.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return system;
  const std::string own = dir + "/" + name;
  if (mknod(own.c_str(), S_IFCHR | 0666, st.st_rdev) == 0) {
    // A container may allow the node but not its use.
    const int fd = open(own.c_str(), O_WRONLY);
    if (fd >= 0) {
      close(fd);
      return own;
    }
    unlink(own.c_str());
  }
  return system;
}

// A name that leads to standard output, as /dev/stdout does.
inline std::string OwnStandardOutput(const std::string& dir) {
  const std::string own = dir + "/stdout";
  return symlink("/proc/self/fd/1", own.c_str()) == 0 ? own : "/dev/stdout";
}

}  // namespace testing_support
