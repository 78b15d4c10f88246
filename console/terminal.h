#pragma once
// The backend of the programs: the controlling terminal through ncursesw. It opens /dev/tty itself, so
// redirected standard input or output does not matter, and gives the terminal back exactly as it found
// it on every way out: an orderly end, a stop signal, a crash.
#include <signal.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/stop_signals.h"
#include "console/console.h"

namespace con {

class TerminalBackend : public Backend {
 public:
  // The crashes after which the terminal is put right before the program goes.
  static constexpr int kCrashSignalCount = 5;

  TerminalBackend() = default;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  ~TerminalBackend() override;

  // Takes over the terminal. False when there is none or it cannot be used; `error` then says why.
  bool Open(std::string& error);
  // Gives the terminal back. The last screen stays in view below the shell's prompt, unless the terminal
  // has hung up, in which case nothing more is written to it.
  void Close(const Screen& last);

  int64_t Now() override;
  void Sleep(int64_t until, KeyQueue& keys) override;
  void Wait(int64_t until, KeyQueue& keys) override;
  void Poll(KeyQueue& keys) override;
  void Present(const Screen& screen) override;
  void Alert() override;
  int StopStatus() override;
  bool SuspendRequested() override;
  void Suspend() override;

 private:
  short PollUntil(int64_t until, int tty);
  void Drain(KeyQueue& keys);
  void TakeKey(int kind, unsigned code, KeyQueue& keys);
  void TakeEscape(KeyQueue& keys);
  void CheckSize();
  void DrawCell(int row, int col, const Cell& cell);
  void ShowSizeNote();
  void PrintLastScreen(const Screen& last);

  bool open_ = false;
  bool utf8_ = false;
  int colour_mode_ = 0;  // 16, 8, or 0 for none
  bool too_small_ = false;
  bool repaint_ = true;
  bool has_alternate_screen_ = false;
  bool can_suspend_ = false;
  // The signals that end the program from outside, caught while the terminal is taken.
  std::optional<base::StopSignals> stop_;
  // What the other signals did before the terminal was taken, given back with it.
  struct sigaction old_crash_[kCrashSignalCount] {};
  struct sigaction old_suspend_ {};
  struct sigaction old_continue_ {};
  int64_t last_poll_ = 0;
  int64_t last_alert_ = -1000000;
  Screen shown_;  // what the terminal shows (when it is large enough)
  void* screen_ = nullptr;
  void* in_ = nullptr;
  void* out_ = nullptr;
};

// The note a terminal smaller than 80x25 shows instead of the screen, as the rows it takes there: one row
// when it fits, else its two parts on rows of their own, wrapped at blanks, a word wider than the
// terminal cut at its edge. When there are more rows than the terminal has, the first are left out, so
// that the terminal's size stays in view.
std::vector<std::string> SizeNote(int cols, int rows);

// A program's whole life on the controlling terminal: opens it, runs `body` on a console of its own, and
// gives it back with the last screen left in view. Returns the exit status: the one given to Exit, 0 when
// `body` returns, 2 when there is no terminal to run in (after a line on standard error that begins with
// the program's name).
int RunOnTerminal(const char* program, const std::function<void(Console&)>& body);

}  // namespace con
