/*
 * Runs a program to its end for a test and catches what it writes, and builds the argument lists
 * and shell text for such runs. RunCommand spawns the child on two pipes, reads both until they
 * end and only then reaps it, since a child blocked on a full pipe would not exit. The other
 * functions start nothing themselves.
 */
#include "tests/support/command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

extern char** environ;

namespace e2e {

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& dir) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The copies at 1 and 2 lack the close-on-exec flag of the originals, so they alone outlive the
  // exec.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // no controlling terminal
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // Must come before the reading: while the parent holds a write end, read never reports the end
  // of the pipe.
  close(out[1]);
  close(err[1]);
  CommandResult result{127, "", ""};
  // Both pipes at once, so that a program filling one while the test waits on the other cannot stall.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open_pipes = rc == 0 ? 2 : 0;
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // Tests for any event, not just POLLIN: a closed pipe may report POLLHUP alone, and read
      // then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        into[i]->append(buf, static_cast<size_t>(n));
      } else {
        // poll passes over a negative descriptor, so the finished pipe cannot wake the loop again.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  if (rc != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// The loop also ends once the process is gone; an unreadable count is taken as 0. The trailing ";
// " lets another command follow directly.
std::string WaitUntilWritten(const std::string& pid, long bytes) {
  return "while kill -0 " + pid + " 2>/dev/null && [ \"$(sed -n 's/^wchar: //p' /proc/" + pid +
         "/io 2>/dev/null || echo 0)\" -lt " + std::to_string(bytes) + " ]; do sleep 0.01; done; ";
}

std::string WaitUntilBusy(const std::string& pid, long ticks) {
  // Fields 14 and 15 of /proc/PID/stat, the user and system time; the name in field 2 holds no blank here.
  return "while kill -0 " + pid + " 2>/dev/null && [ \"$(awk '{ print $14 + $15 }' /proc/" + pid +
         "/stat 2>/dev/null || echo 0)\" -lt " + std::to_string(ticks) + " ]; do sleep 0.01; done; ";
}

std::vector<std::string> Omrix(std::vector<std::string> args) {
  std::vector<std::string> all{std::string(OMRIX_BIN)};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

std::vector<std::string> OmrixInWidth(int columns, std::vector<std::string> args) {
  // Going through env sets COLUMNS for the child alone.
  std::vector<std::string> all{"env", "COLUMNS=" + std::to_string(columns), std::string(OMRIX_BIN)};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace e2e
