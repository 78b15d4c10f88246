/*
 * Builds names for temporary files that carry the writer's process number, and later reads that
 * number back to delete files whose writer is gone. The builder and the parser share one layout,
 * dot, name, mark, number, dot, six random characters, so a change to one must be made in the
 * other.
 */
#include "files/hidden_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <random>

namespace files {
namespace {

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::string_view kMark = ".omrix-";
constexpr size_t kRandom = 6;

bool IsLetter(char c) { return std::string_view(kLetters).find(c) != std::string_view::npos; }

// Gone for good: no process of that number, as far as this one can see. One that is there but not
// this process's to signal (EPERM) is there.
bool Gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string HiddenName(const std::string& name) {
  // Seeded afresh on each call, so two names made by one process for the same file differ in their
  // last six characters.
  std::mt19937_64 random{std::random_device{}()};
  std::string hidden = "." + name.substr(0, 64) + std::string(kMark) + std::to_string(getpid()) + ".";
  for (size_t i = 0; i < kRandom; ++i) hidden += kLetters[random() % (sizeof kLetters - 1)];
  return hidden;
}

// Returns 0 for a name not in the layout. ".a.txt.omrix-42.Ab3xYz" loses "Ab3xYz" and the dot,
// then yields "42" once the mark is found before it.
pid_t WriterOf(std::string_view entry) {
  // From the end, since the name it stands for may hold anything, the mark too.
  if (entry.size() < 2 + kMark.size() + 2 + kRandom || entry[0] != '.') return 0;
  const std::string_view random = entry.substr(entry.size() - kRandom);
  for (char c : random)
    if (!IsLetter(c)) return 0;
  std::string_view rest = entry.substr(0, entry.size() - kRandom);
  if (rest.back() != '.') return 0;
  rest.remove_suffix(1);
  const size_t digits = rest.find_last_not_of("0123456789");
  if (digits == std::string_view::npos || digits + 1 == rest.size()) return 0;
  const std::string_view number = rest.substr(digits + 1);
  rest = rest.substr(0, digits + 1);
  if (rest.size() < kMark.size() + 1 || rest.substr(rest.size() - kMark.size()) != kMark) return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), pid);
  // A number too large for pid_t ends here too. Zero must not get through, since kill would take
  // it as the caller's own process group.
  if (error != std::errc() || end != number.data() + number.size() || pid <= 0) return 0;
  return pid;
}

int RemoveLeftovers(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    close(fd);
    return 0;
  }
  int removed = 0;
  const pid_t self = getpid();
  while (const dirent* e = readdir(listing)) {
    const pid_t writer = WriterOf(e->d_name);
    // This process's own files may still be being written, so they stay.
    if (writer == 0 || writer == self || !Gone(writer)) continue;
    struct stat st;
    if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        unlinkat(fd, e->d_name, 0) == 0)
      ++removed;
  }
  // Closes fd as well, which the listing has owned since fdopendir succeeded.
  closedir(listing);
  return removed;
}

}  // namespace files
