#include "tests/support/tmux.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {
namespace {

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

bool PollUntil(const std::function<bool()>& done, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    // Each look starts a tmux client or opens a file: a short pause keeps a long wait from crowding a
    // machine that is busy already.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

RunResult Run(const std::vector<std::string>& argv) {
  // Close-on-exec, so that a program that stays behind (the tmux server) does not hold the pipe open and
  // keep the read below from ever seeing its end.
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string out;
  if (rc == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  if (rc != 0) return {127, ""};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), out};
}

std::string ShellQuote(std::string_view text) {
  std::string q = "'";
  for (char c : text) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

Tmux::Tmux(const std::string& command, const std::string& dir, int cols, int rows,
           const std::vector<std::string>& env) {
  // The server's socket, its configuration and the status file in a directory of the driver's own, which
  // goes with the server: a socket that tmux leaves behind after kill-server goes with it.
  char pattern[] = "/tmp/omrix-tmux-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  dir_ = pattern;
  socket_ = dir_ + "/socket";
  config_ = dir_ + "/tmux.conf";
  std::ofstream(config_) << "set -g status off\nset -g remain-on-exit on\nset -g history-limit 200\n"
                            "set -g default-terminal screen\nset -g escape-time 0\n";
  std::string line = "cd " + ShellQuote(dir) + " && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen";
  for (const auto& e : env) line += " " + ShellQuote(e);
  // tmux may mark a pane dead as soon as its terminal closes and then never learn the exit status, so
  // the status is written to a file of the driver's own once the command has ended. The shell then stays:
  // a pane whose last process has gone loses the output tmux has not read yet, such as the last screen a
  // program prints as it ends.
  status_file_ = dir_ + "/status";
  line += " sh -c " + ShellQuote("sh -c \"$1\"; echo $? > \"$2\"; exec sleep 600") + " sh " + ShellQuote(command) +
          " " + ShellQuote(status_file_);
  Run({"tmux", "-S", socket_, "-f", config_, "new-session", "-d", "-s", "t", "-x", std::to_string(cols), "-y",
       std::to_string(rows), line});
}

Tmux::~Tmux() {
  Run({"tmux", "-S", socket_, "kill-server"});
  Run({"rm", "-rf", dir_});
}

std::string Tmux::Ask(std::vector<std::string> args) {
  args.insert(args.begin(), {"tmux", "-S", socket_});
  return Run(args).out;
}

void Tmux::Type(std::string_view literal) { Ask({"send-keys", "-t", "t", "-l", std::string(literal)}); }

void Tmux::Keys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), names.begin(), names.end());
  Ask(args);
}

void Tmux::Bytes(std::string_view raw) {
  std::vector<std::string> args = {"send-keys", "-t", "t", "-H"};
  for (unsigned char c : raw) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.push_back(hex);
  }
  Ask(args);
}

void Tmux::Resize(int cols, int rows) {
  Ask({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::vector<std::string> Tmux::Rows() {
  std::stringstream in(Ask({"capture-pane", "-p", "-t", "t"}));
  std::vector<std::string> rows;
  std::string line;
  while (std::getline(in, line)) rows.push_back(Trimmed(line));
  return rows;
}

std::string Tmux::Screen() {
  std::string all;
  for (const auto& r : Rows()) all += r + "\n";
  return all;
}

std::string Tmux::ScreenAndHistory() {
  std::stringstream in(Ask({"capture-pane", "-p", "-S", "-", "-t", "t"}));
  std::string all, line;
  while (std::getline(in, line)) all += Trimmed(line) + "\n";
  return all;
}

bool Tmux::WaitForInHistory(std::string_view text, int ms) {
  return PollUntil([&] { return ScreenAndHistory().find(text) != std::string::npos; }, ms);
}

std::string Tmux::ScreenWithColours() { return Ask({"capture-pane", "-p", "-e", "-t", "t"}); }

std::string Tmux::Row(int row) {
  auto rows = Rows();
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
}

std::string Tmux::Cells(int col, int row, int length) {
  std::string text = Row(row);
  text.resize(std::max<size_t>(text.size(), static_cast<size_t>(col - 1 + length)), ' ');
  return text.substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
}

std::pair<int, int> Tmux::Cursor() {
  std::stringstream in(Ask({"display", "-p", "-t", "t", "#{cursor_x} #{cursor_y}"}));
  int x = -1, y = -1;
  in >> x >> y;
  return {x + 1, y + 1};
}

bool Tmux::WaitFor(std::string_view text, int ms) {
  return PollUntil([&] { return Screen().find(text) != std::string::npos; }, ms);
}

bool Tmux::WaitForRow(int row, std::string_view text, int ms) {
  return PollUntil([&] { return Row(row).find(text) != std::string::npos; }, ms);
}

bool Tmux::WaitForCells(int col, int row, std::string_view text, int ms) {
  return PollUntil([&] { return Cells(col, row, static_cast<int>(text.size())) == text; }, ms);
}

bool Tmux::WaitUntilGone(std::string_view text, int ms) {
  return PollUntil([&] { return Screen().find(text) == std::string::npos; }, ms);
}

bool Tmux::Running() { return !std::ifstream(status_file_).good(); }

std::optional<int> Tmux::WaitExit(int ms) {
  // The file may be there before the shell has written the number into it.
  int status = -1;
  if (PollUntil([&] { return static_cast<bool>(std::ifstream(status_file_) >> status); }, ms)) return status;
  return std::nullopt;
}

pid_t Tmux::ServerPid() { return static_cast<pid_t>(std::atoi(Ask({"display", "-p", "#{pid}"}).c_str())); }

pid_t Tmux::Pid() { return static_cast<pid_t>(std::atoi(Ask({"display", "-p", "-t", "t", "#{pane_pid}"}).c_str())); }

namespace {

// The status line of a process, empty when it has gone. Read with plain calls: a process that ends while
// its file is read makes the read fail, which a stream would turn into an exception.
std::string StatLine(pid_t pid) {
  std::string stat;
  int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return stat;
  char buf[1024];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) stat.assign(buf, static_cast<size_t>(n));
  close(fd);
  return stat;
}

bool ReadStat(pid_t pid, std::string& name, pid_t& parent) {
  std::string stat = StatLine(pid);
  size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  name = stat.substr(open + 1, close - open - 1);
  std::stringstream rest(stat.substr(close + 2));
  char state;
  rest >> state >> parent;
  return true;
}

}  // namespace

pid_t Tmux::FindProcess(std::string_view name) {
  pid_t root = Pid();
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  pid_t found = 0;
  while (dirent* entry = readdir(proc)) {
    pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::string comm;
    pid_t parent = 0;
    if (!ReadStat(pid, comm, parent) || comm != name) continue;
    // It must descend from the pane's process.
    for (pid_t p = pid; p > 1;) {
      if (p == root) {
        found = pid;
        break;
      }
      std::string ignored;
      if (!ReadStat(p, ignored, p)) break;
    }
    if (found) break;
  }
  closedir(proc);
  return found;
}

long CpuTicks(pid_t pid) {
  std::string stat = StatLine(pid);
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::stringstream rest(stat.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return utime + stime;
}

long CpuTicksDuring(pid_t pid, int ms) {
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return CpuTicks(pid) - before;
}

TempDir::TempDir() {
  char pattern[] = "/tmp/omrix-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) throw std::runtime_error("mkdtemp");
  path_ = made;
}

TempDir::~TempDir() { Run({"rm", "-rf", path_}); }

void TempDir::Write(std::string_view name, std::string_view contents) const {
  std::ofstream out(File(name), std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string TempDir::Read(std::string_view name) const {
  std::ifstream in(File(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Recorded(const std::string& program) {
  return "stty -g > modes.before; " + ShellQuote(program) + "; echo $? > status; stty -g > modes.after; sleep 60";
}

int StatusAfterEnd(const TempDir& dir) {
  // The modes are recorded after the status, so once they are there the status is complete.
  PollUntil([&] { return !dir.Read("modes.after").empty(); });
  std::string status = dir.Read("status");
  return status.empty() ? -1 : std::atoi(status.c_str());
}

std::vector<std::string> TempDir::Entries(std::string_view sub) const {
  std::vector<std::string> names;
  if (DIR* d = opendir(sub.empty() ? path_.c_str() : File(sub).c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ChooseAndName(Tmux& tmux, std::string_view choice, std::string_view name, std::string* seen) {
  if (!tmux.WaitFor("3=Exit")) {
    if (seen) *seen = tmux.Screen();
    return false;
  }
  tmux.Type(choice);
  tmux.Keys({"Enter"});
  if (!tmux.WaitForRow(1, "Filename :")) {
    if (seen) *seen = tmux.Screen();
    return false;
  }
  if (name.empty()) return true;
  tmux.Type(name);
  tmux.Keys({"Enter"});
  return true;
}

bool QuitSimulationAndProgram(Tmux& tmux, std::string* seen) {
  tmux.Type("Q");
  if (!tmux.WaitForRow(25, " Simulation terminated...")) {
    if (seen) *seen = tmux.Screen();
    return false;
  }
  tmux.Type(" ");
  if (!tmux.WaitFor("3=Exit")) {
    if (seen) *seen = tmux.Screen();
    return false;
  }
  tmux.Type("3");
  tmux.Keys({"Enter"});
  return true;
}

int CurrentInstruction(Tmux& tmux) { return std::atoi(tmux.Cells(44, 10, 3).c_str()); }

}  // namespace e2e
