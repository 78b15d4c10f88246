#pragma once
// Runs a real program in a tmux server of its own, at a chosen size, and lets a test type into it and
// read its screen as a person would see it. Every wait polls the pane, a file or a process until what is
// expected shows, with a generous limit; only the measure of CPU use sleeps for a fixed time.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// How long a wait looks before it gives up. Generous, because other builds may load the machine: a
// passing test never waits this long, only a failing one does.
inline constexpr int kWaitMs = 10000;

// Asks `done` again and again, with a short pause between the looks, until it says true (then true) or
// `ms` have passed (then false). It is always asked once more after the last pause. Every wait of the
// driver is one of these, and a test with a condition of its own uses it too.
bool PollUntil(const std::function<bool()>& done, int ms = kWaitMs);

struct RunResult {
  int status;
  std::string out;
};
// Runs a program with these arguments (no shell), and returns its exit status and standard output.
RunResult Run(const std::vector<std::string>& argv);
// Quotes a text for sh.
std::string ShellQuote(std::string_view text);

class Tmux {
 public:
  // Starts `command` (a line for sh) in `dir` at cols x rows, with LANG=C.UTF-8 and TERM=screen unless
  // `env` (NAME=VALUE entries, put in front of the command) says otherwise.
  Tmux(const std::string& command, const std::string& dir, int cols = 80, int rows = 25,
       const std::vector<std::string>& env = {});
  ~Tmux();
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void Type(std::string_view literal);     // the characters as typed
  void Keys(const std::vector<std::string>& names);  // key names: Enter, Escape, Up, F7, C-c, ...
  void Bytes(std::string_view raw);        // bytes as they are, the way a terminal sends a key's sequence
  void Resize(int cols, int rows);

  std::vector<std::string> Rows();  // the visible rows, trailing blanks cut
  std::string Screen();             // the rows joined by newlines
  std::string ScreenWithColours();  // with the colours as escape sequences
  // The screen with the rows scrolled off above it: what a person sees after a program has ended, as
  // the last screen a program prints as it ends may push its top row out of view.
  std::string ScreenAndHistory();
  // Polls the screen and the rows above it until the text shows. After a program has ended its last
  // output may still be on its way through tmux, so a single look can come too early.
  bool WaitForInHistory(std::string_view text, int ms = kWaitMs);
  std::string Row(int row);         // row counted from 1
  // `length` cells of a row from a column, both counted from 1, blanks included.
  std::string Cells(int col, int row, int length);
  std::pair<int, int> Cursor();     // (column, row) from 1

  // Polls the screen until the text shows anywhere (or in the given row), or until `ms` have passed.
  bool WaitFor(std::string_view text, int ms = kWaitMs);
  bool WaitForRow(int row, std::string_view text, int ms = kWaitMs);
  // Polls until the cells from (col, row) show exactly the text.
  bool WaitForCells(int col, int row, std::string_view text, int ms = kWaitMs);
  bool WaitUntilGone(std::string_view text, int ms = kWaitMs);
  // The exit status once the program has ended, or nothing when it is still running after `ms`.
  std::optional<int> WaitExit(int ms = kWaitMs);
  bool Running();
  // The process id of the pane's first process (a shell that runs the command).
  pid_t Pid();
  // A process below the pane whose command name is `name` (for commands run through a shell).
  pid_t FindProcess(std::string_view name);
  // The tmux server and the socket it listens on; both are gone once the driver is.
  pid_t ServerPid();
  const std::string& Socket() const { return socket_; }

 private:
  std::string Ask(std::vector<std::string> args);
  std::string dir_;
  std::string socket_;
  std::string config_;
  std::string status_file_;
};

// CPU time (user plus system) of a process so far, in clock ticks.
long CpuTicks(pid_t pid);
// The CPU time a process uses in the next `ms` of wall time, in clock ticks (hundredths of a second). The
// one fixed wait of the driver: a program that idles as it should shows nothing that could be waited
// for, and its use of the processor is a rate, which only a stretch of time can measure.
long CpuTicksDuring(pid_t pid, int ms);

// A fresh empty directory under the system's temporary one, removed with its contents on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
  void Write(std::string_view name, std::string_view contents) const;
  std::string Read(std::string_view name) const;
  // The names in the directory `sub` below this one (this one when empty), sorted, without "." and "..".
  std::vector<std::string> Entries(std::string_view sub = "") const;

 private:
  std::string path_;
};

// From omrix's main menu: the choice ("1" or "2") and Enter, then the name and Enter at the file prompt
// (nothing typed there when `name` is empty). False, with the screen in `seen`, when a screen did not come.
bool ChooseAndName(Tmux& tmux, std::string_view choice, std::string_view name, std::string* seen = nullptr);

// From omrix's run menu out of the program: "Q", a key after " Simulation terminated...", then "3" and Enter
// at the main menu. False, with the screen in `seen`, when a screen did not come; the exit status is the
// caller's to read.
bool QuitSimulationAndProgram(Tmux& tmux, std::string* seen = nullptr);

// In omrix's run menu: the number in the current-instruction field (row 10, columns 44 to 46), the line
// executed last; 0 while the field is empty. A frame can reach the terminal in more than one piece, so a
// cell that shows a key's effect does not prove that the rest of its frame has come; the effect of a key
// typed after that cell was seen does.
int CurrentInstruction(Tmux& tmux);

// A line for sh that runs `program` between two records of the terminal modes (files modes.before and
// modes.after) and writes its exit status to the file status, all in the working directory; the shell then
// waits, so the pane stays for the test to read.
std::string Recorded(const std::string& program);
// Waits for such a recording to end and returns the program's exit status, -1 when it did not end.
int StatusAfterEnd(const TempDir& dir);

}  // namespace e2e
