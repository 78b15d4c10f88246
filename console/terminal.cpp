#include "console/terminal.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "console/cp437.h"
#include "console/escape.h"

namespace con {
namespace {

// What the signal handlers need; they may touch nothing else. The stop signals are base's (its
// StopSignals); these are the console's own.
// A SIGTSTP from another process asks the program to suspend itself as Ctrl-Z does, and writes a byte to
// g_suspend_wake so that a key wait wakes up; a SIGCONT after the program was stopped from outside
// (SIGSTOP) means that the terminal shows what the shell drew meanwhile.
volatile sig_atomic_t g_suspend_signal = 0;
volatile sig_atomic_t g_continued = 0;
int g_suspend_wake[2] = {-1, -1};
int g_tty = -1;
termios g_saved_modes;
bool g_have_saved_modes = false;
char g_reset[256];  // attributes off, cursor shown, primary screen, keypad off: written after a crash
size_t g_reset_len = 0;

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void OnSuspendSignal(int) {
  g_suspend_signal = 1;
  int saved_errno = errno;
  if (g_suspend_wake[1] >= 0) {
    ssize_t ignored = write(g_suspend_wake[1], "", 1);
    (void)ignored;
  }
  errno = saved_errno;
}

// What a poll reports of a terminal that is gone.
constexpr short kTerminalGone = POLLHUP | POLLERR | POLLNVAL;

void DrainPipe(int fd) {
  char drain[64];
  if (fd >= 0)
    while (read(fd, drain, sizeof drain) > 0) {
    }
}

void OnContinueSignal(int) { g_continued = 1; }

void OnCrashSignal(int sig) {
  if (g_tty >= 0) {
    if (g_reset_len > 0) {
      ssize_t ignored = write(g_tty, g_reset, g_reset_len);
      (void)ignored;
    }
    if (g_have_saved_modes) tcsetattr(g_tty, TCSANOW, &g_saved_modes);
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

void AppendResetCapability(const char* name) {
  const char* cap = tigetstr(name);
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
  size_t n = std::strlen(cap);
  if (g_reset_len + n >= sizeof g_reset) return;
  std::memcpy(g_reset + g_reset_len, cap, n);
  g_reset_len += n;
}

int64_t SteadyMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// The PC palette and ANSI number their colours differently: bits 0 (blue) and 2 (red) trade places.
constexpr short Ansi(int pc) { return static_cast<short>((pc & 0x0A) | ((pc & 1) << 2) | ((pc & 4) >> 2)); }

// With eight colours there are 64 pairs at most, pair 0 included, so light grey on black (the colours
// drawn most) takes pair 0 and the other 63 combinations take pairs 1 to 63.
constexpr int kGreyOnBlack = 7 * 8 + 0;
constexpr short PairOf8(int fg, int bg) {
  int index = (fg & 7) * 8 + bg;
  return static_cast<short>(index == kGreyOnBlack ? 0 : index < kGreyOnBlack ? index + 1 : index);
}
constexpr short PairOf16(int fg, int bg) { return static_cast<short>(1 + fg * 8 + bg); }

struct CursesKey {
  int code;
  Key key;
};
constexpr CursesKey kCursesKeys[] = {
    {KEY_UP, Key::Up},         {KEY_DOWN, Key::Down},       {KEY_LEFT, Key::Left},   {KEY_RIGHT, Key::Right},
    {KEY_HOME, Key::Home},     {KEY_A1, Key::Home},         {KEY_END, Key::End},     {KEY_C1, Key::End},
    {KEY_PPAGE, Key::PageUp},  {KEY_A3, Key::PageUp},       {KEY_NPAGE, Key::PageDown}, {KEY_C3, Key::PageDown},
    {KEY_IC, Key::Insert},     {KEY_DC, Key::Delete},       {KEY_F(1), Key::F1},     {KEY_F(2), Key::F2},
    {KEY_F(3), Key::F3},       {KEY_F(4), Key::F4},         {KEY_F(5), Key::F5},     {KEY_F(6), Key::F6},
    {KEY_F(7), Key::F7},       {KEY_F(8), Key::F8},         {KEY_F(9), Key::F9},     {KEY_F(10), Key::F10},
};

static_assert(std::size(kCrashSignals) == TerminalBackend::kCrashSignalCount);

int CursesCodeOf(Key key) {
  for (const auto& k : kCursesKeys)
    if (k.key == key) return k.code;
  return 0;
}

std::string Sgr(uint8_t attr, int colour_mode) {
  int fg = Foreground(attr), bg = Background(attr);
  if (attr == kNormalAttr) return "\033[0m";
  char buf[32];
  if (colour_mode == 16) {
    std::snprintf(buf, sizeof buf, "\033[0;%d;%dm", fg >= 8 ? 90 + Ansi(fg) - 8 : 30 + Ansi(fg), 40 + Ansi(bg));
  } else if (colour_mode == 8) {
    std::snprintf(buf, sizeof buf, "\033[0;%s%d;%dm", fg >= 8 ? "1;" : "", 30 + Ansi(fg & 7), 40 + Ansi(bg));
  } else {
    std::snprintf(buf, sizeof buf, "\033[0%s%sm", fg >= 8 ? ";1" : "", bg != 0 ? ";7" : "");
  }
  return buf;
}

}  // namespace

TerminalBackend::~TerminalBackend() {
  if (open_) Close(shown_);
}

bool TerminalBackend::Open(std::string& error) {
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 || !isatty(fd)) {
    error = std::string("no terminal to run in (/dev/tty: ") + std::strerror(errno) + ")";
    if (fd >= 0) close(fd);
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal cannot be driven";
    close(fd);
    return false;
  }
  int setup_error = 0;
  if (setupterm(term, fd, &setup_error) != OK) {
    error = std::string("the terminal type '") + term + "' is not known on this system";
    close(fd);
    return false;
  }
  // A terminal that cannot place its cursor (such as "dumb") would show the screen as one run-on line.
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
  del_curterm(cur_term);  // that description only answered whether the type is known and usable
  if (!addressable) {
    error = std::string("the terminal type '") + term + "' cannot place the cursor";
    close(fd);
    return false;
  }

  tcgetattr(fd, &g_saved_modes);
  g_have_saved_modes = true;
  FILE* in = fdopen(fd, "r");
  FILE* out = fdopen(fcntl(fd, F_DUPFD_CLOEXEC, 0), "w");
  SCREEN* screen = (in && out) ? newterm(term, out, in) : nullptr;
  if (screen == nullptr) {
    error = "the terminal could not be set up";
    if (out) std::fclose(out);
    if (in) std::fclose(in);
    g_have_saved_modes = false;
    return false;
  }
  set_term(screen);
  screen_ = screen;
  in_ = in;
  out_ = out;
  g_tty = fd;

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);  // otherwise output is held back while keys wait, and the screen freezes under key repeat
  curs_set(1);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);
  for (const auto& extra : kExtraSequences)
    if (key_defined(extra.sequence) == 0) define_key(extra.sequence, CursesCodeOf(extra.key));
  // The keypad is read by its bytes, the same in every terminal, not as the corners some descriptions
  // name: xterm's calls its 7 (ESC O w) the upper left key, which would come as Home.
  for (const auto& keypad : kKeypadKeys) {
    const char sequence[] = {'\033', 'O', keypad.final, '\0'};
    define_key(sequence, 0);
  }

  // NO_COLOR set and not empty asks every program for no colour: the rendering of a terminal without any.
  const char* no_colour = std::getenv("NO_COLOR");
  const bool colour_wanted = no_colour == nullptr || *no_colour == '\0';
  if (colour_wanted && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 129) {
      colour_mode_ = 16;
      for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) init_pair(PairOf16(fg, bg), Ansi(fg), Ansi(bg));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
      colour_mode_ = 8;
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int fg = 0; fg < 8; ++fg)
        for (int bg = 0; bg < 8; ++bg)
          if (PairOf8(fg, bg) != 0) init_pair(PairOf8(fg, bg), Ansi(fg), Ansi(bg));
    }
  }

  g_reset_len = 0;
  AppendResetCapability("sgr0");
  AppendResetCapability("cnorm");
  AppendResetCapability("rmcup");
  AppendResetCapability("rmkx");
  const char* rmcup = tigetstr("rmcup");
  has_alternate_screen_ = rmcup != nullptr && rmcup != reinterpret_cast<const char*>(-1) && *rmcup != '\0';

  stop_.emplace();
  if (pipe2(g_suspend_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_suspend_wake[0] = g_suspend_wake[1] = -1;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  // A program started with SIGTSTP ignored (by a shell without job control) has no one to give the
  // terminal to: there Ctrl-Z does nothing, and the signal stays ignored.
  g_suspend_signal = 0;
  g_continued = 0;
  sigaction(SIGTSTP, nullptr, &old_suspend_);
  can_suspend_ = old_suspend_.sa_handler != SIG_IGN;
  if (can_suspend_) {
    sa.sa_handler = OnSuspendSignal;
    sigaction(SIGTSTP, &sa, nullptr);
  }
  sa.sa_handler = OnContinueSignal;
  sigaction(SIGCONT, &sa, &old_continue_);
  sa.sa_handler = OnCrashSignal;
  sa.sa_flags = SA_RESETHAND;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &old_crash_[i]);

  // Short sleeps (the pause after a simulator step lasts a tenth of a millisecond) should wake on time.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);

  open_ = true;
  repaint_ = true;
  CheckSize();
  return true;
}

void TerminalBackend::Close(const Screen& last) {
  if (!open_) return;
  open_ = false;
  bool hung_up = stop_->Signal() == SIGHUP;
  if (!hung_up) endwin();
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &old_crash_[i], nullptr);
  sigaction(SIGTSTP, &old_suspend_, nullptr);
  sigaction(SIGCONT, &old_continue_, nullptr);
  int tty = g_tty;
  g_tty = -1;
  if (g_have_saved_modes) tcsetattr(tty, TCSADRAIN, &g_saved_modes);
  g_have_saved_modes = false;
  if (!hung_up && has_alternate_screen_) PrintLastScreen(last);
  delscreen(static_cast<SCREEN*>(screen_));
  std::fclose(static_cast<FILE*>(out_));
  std::fclose(static_cast<FILE*>(in_));
  for (int& end : g_suspend_wake) {
    if (end >= 0) close(end);
    end = -1;
  }
  stop_.reset();
}

namespace {

bool RowIsBlank(const Screen& screen, int row) {
  for (int col = 1; col <= kCols; ++col)
    if (!(screen.At(col, row) == Cell{})) return false;
  return true;
}

}  // namespace

// Leaving curses returns the terminal to its primary screen, so the last screen is printed there, with
// its colours, to stay in view after the program has gone.
void TerminalBackend::PrintLastScreen(const Screen& last) {
  // Blank rows at the bottom are left out, so that a short screen is not scrolled away by the shell's
  // prompt that follows it.
  int rows = kRows;
  while (rows > 1 && RowIsBlank(last, rows)) --rows;
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    int end = kCols;
    while (end > 0 && last.At(end, row) == Cell{}) --end;
    int attr = -1;
    for (int col = 1; col <= end; ++col) {
      const Cell& cell = last.At(col, row);
      if (cell.attr != attr) {
        attr = cell.attr;
        text += Sgr(cell.attr, colour_mode_);
      }
      if (utf8_)
        AppendUtf8(text, Cp437ToUnicode(cell.ch));
      else
        text += Cp437ToAscii(cell.ch);
    }
    text += "\033[0m\r\n";
  }
  FILE* out = static_cast<FILE*>(out_);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
}

int64_t TerminalBackend::Now() { return SteadyMicros(); }

// One poll for both ways of waiting, so that the signals wake either alike: until `until`, or for as long
// as it takes at kForever, on the terminal `tty` (passed over below 0) and on the pipes a stop and a
// suspension write to, which are emptied. The terminal's events come back, none when the time was up or a
// signal came; a terminal that is gone is taken for a hang-up.
short TerminalBackend::PollUntil(int64_t until, int tty) {
  pollfd fds[3] = {{tty, POLLIN, 0}, {stop_->WakeDescriptor(), POLLIN, 0}, {g_suspend_wake[0], POLLIN, 0}};
  timespec timeout{};
  timespec* limit = nullptr;
  if (until != kForever) {
    int64_t left = until - Now();
    if (left < 0) left = 0;
    timeout = {static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
    limit = &timeout;
  }
  if (ppoll(fds, std::size(fds), limit, nullptr) <= 0) return 0;
  if (fds[0].revents & kTerminalGone) {
    stop_->Stop(SIGHUP);
    return fds[0].revents;
  }
  if (fds[1].revents & POLLIN) stop_->Drain();
  if (fds[2].revents & POLLIN) DrainPipe(g_suspend_wake[0]);
  return fds[0].revents;
}

// The terminal is watched while the program sleeps: a game's delay may last seconds, and Ctrl-C and
// Ctrl-Z are to act when they are typed, not when the program next looks for keys. A full queue leaves
// the keys in the terminal, so that the wait does not spin.
void TerminalBackend::Sleep(int64_t until, KeyQueue& keys) {
  const short terminal = PollUntil(until, keys.has_room() ? g_tty : -1);
  if ((terminal & POLLIN) && !(terminal & kTerminalGone)) Drain(keys);
}

void TerminalBackend::Wait(int64_t until, KeyQueue& keys) {
  Drain(keys);
  if (!keys.empty() || stop_->Signal() != 0 || g_suspend_signal != 0) return;
  if (PollUntil(until, g_tty) & kTerminalGone) return;
  Drain(keys);  // also picks up a resize, which interrupts the wait
}

void TerminalBackend::Poll(KeyQueue& keys) {
  // Called before every simulator step: look at the terminal once a millisecond at most.
  int64_t now = Now();
  if (now - last_poll_ < 1000) return;
  last_poll_ = now;
  Drain(keys);
}

void TerminalBackend::Drain(KeyQueue& keys) {
  while (keys.has_room()) {
    wint_t code = 0;
    int kind = wget_wch(stdscr, &code);
    if (kind == ERR) return;
    if (kind == OK && code == kEscapeCode)
      TakeEscape(keys);
    else
      TakeKey(kind, code, keys);
  }
}

// ncurses hands on an ESC by itself when nothing followed it within the escape delay, and also when the
// bytes after it name no key of the terminal description; those bytes then come one by one. They are read
// here as the one key they make, so that a key the description lacks is neither an Escape nor the
// characters of its sequence.
void TerminalBackend::TakeEscape(KeyQueue& keys) {
  EscapeReader reader;
  // Whatever follows an ESC handed on by itself is in ncurses' buffer already, so the first look does not
  // wait; the rest of a sequence may still be on its way and is given the escape delay for each byte.
  for (bool first = true;; first = false) {
    wtimeout(stdscr, first ? 0 : get_escdelay());
    wint_t code = 0;
    const int kind = wget_wch(stdscr, &code);
    nodelay(stdscr, TRUE);
    if (kind == ERR) {
      if (first) keys.push(kEscapeCode);  // nothing followed: the Escape key
      return;                             // a sequence cut short is dropped
    }
    const bool byte = kind == OK && code < 0x80;
    const auto outcome = byte    ? reader.Add(static_cast<uint8_t>(code))
                         : first ? EscapeReader::Outcome::kAlone
                                 : EscapeReader::Outcome::kBroken;
    switch (outcome) {
      case EscapeReader::Outcome::kMore:
        continue;
      case EscapeReader::Outcome::kKey:
        keys.push_key(reader.key());
        return;
      case EscapeReader::Outcome::kCharacter:
        keys.push(reader.code());
        return;
      case EscapeReader::Outcome::kUnknown:
        return;
      case EscapeReader::Outcome::kAlone:
      case EscapeReader::Outcome::kBroken:
        if (outcome == EscapeReader::Outcome::kAlone) keys.push(kEscapeCode);
        // Handed back to be read as the key it is, with room in the queue, and an ESC as the start of
        // the next sequence.
        if (kind == KEY_CODE_YES)
          ungetch(static_cast<int>(code));
        else
          unget_wch(static_cast<wchar_t>(code));
        return;
    }
  }
}

void TerminalBackend::TakeKey(int kind, unsigned code, KeyQueue& keys) {
  if (kind == KEY_CODE_YES) {
    switch (code) {
      case KEY_RESIZE:
        CheckSize();
        return;
      case KEY_ENTER:
        keys.push(kEnterCode);
        return;
      case KEY_BACKSPACE:
        keys.push(kBackspaceCode);
        return;
      default:
        for (const auto& k : kCursesKeys)
          if (k.code == static_cast<int>(code)) keys.push_key(k.key);
        return;
    }
  }
  if (code == 10) code = kEnterCode;       // some terminals send line feed for Enter
  if (code == 127) code = kBackspaceCode;  // and delete for Backspace
  if (code < 128) {
    keys.push(static_cast<uint8_t>(code));
    return;
  }
  uint8_t byte = 0;
  if (UnicodeToCp437(static_cast<char32_t>(code), byte)) keys.push(byte);
}

void TerminalBackend::CheckSize() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  bool small = rows < kRows || cols < kCols;
  if (small) {
    too_small_ = true;
    ShowSizeNote();
    return;
  }
  if (too_small_ || repaint_) {
    too_small_ = false;
    repaint_ = true;
    clearok(curscr, TRUE);
    Present(Screen(shown_));
  }
}

namespace {

void Wrap(const std::string& text, size_t width, std::vector<std::string>& out) {
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, std::min(end - start, width));
    start = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) out.push_back(line);
    line = word;
  }
  if (!line.empty()) out.push_back(line);
}

}  // namespace

std::vector<std::string> SizeNote(int cols, int rows) {
  std::vector<std::string> note;  // not "lines": the terminfo header makes that a macro
  if (cols <= 0 || rows <= 0) return note;
  const std::string need = "Needs " + std::to_string(kCols) + "x" + std::to_string(kRows) + ",";
  const std::string have = "have " + std::to_string(cols) + "x" + std::to_string(rows);
  const size_t width = static_cast<size_t>(cols);
  if (need.size() + 1 + have.size() <= width) {
    note.push_back(need + " " + have);
  } else {
    Wrap(need, width, note);
    Wrap(have, width, note);
  }
  if (note.size() > static_cast<size_t>(rows)) note.erase(note.begin(), note.end() - rows);
  return note;
}

void TerminalBackend::ShowSizeNote() {
  int rows = 0, cols = 0;
  getmaxyx(stdscr, rows, cols);
  werase(stdscr);
  attrset(A_NORMAL);
  const std::vector<std::string> note = SizeNote(cols, rows);
  for (size_t row = 0; row < note.size(); ++row) mvwaddnstr(stdscr, static_cast<int>(row), 0, note[row].c_str(), cols);
  wnoutrefresh(stdscr);
  doupdate();
  repaint_ = true;
}

void TerminalBackend::DrawCell(int row, int col, const Cell& cell) {
  wchar_t glyph[2] = {utf8_ ? static_cast<wchar_t>(Cp437ToUnicode(cell.ch)) : static_cast<wchar_t>(Cp437ToAscii(cell.ch)), 0};
  int fg = Foreground(cell.attr), bg = Background(cell.attr);
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (colour_mode_ == 16) {
    pair = PairOf16(fg, bg);
  } else if (colour_mode_ == 8) {
    pair = PairOf8(fg, bg);
    if (fg >= 8) attrs |= A_BOLD;
  } else {
    if (fg >= 8) attrs |= A_BOLD;
    if (bg != 0) attrs |= A_REVERSE;
  }
  cchar_t cc;
  setcchar(&cc, glyph, attrs, pair, nullptr);
  mvwadd_wch(stdscr, row - 1, col - 1, &cc);  // the bottom-right cell reports ERR although it is drawn
}

void TerminalBackend::Present(const Screen& screen) {
  if (g_continued != 0) {
    // Stopped from outside and continued: the modes and the screen are as others left them.
    g_continued = 0;
    reset_prog_mode();
    clearok(curscr, TRUE);
    repaint_ = true;
  }
  if (too_small_) {
    shown_ = screen;  // drawn in full once the terminal is large enough again
    return;
  }
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      if (repaint_ || !(screen.At(col, row) == shown_.At(col, row))) DrawCell(row, col, screen.At(col, row));
  shown_ = screen;
  repaint_ = false;
  wmove(stdscr, screen.y - 1, screen.x - 1);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Alert() {
  // A held key in the game asks for a sound every tick; the terminal bell rings a few times a second at most.
  int64_t now = Now();
  if (now - last_alert_ < 100000) return;
  last_alert_ = now;
  beep();
}

int TerminalBackend::StopStatus() { return stop_ ? stop_->Status() : 0; }

bool TerminalBackend::SuspendRequested() {
  if (g_suspend_signal == 0) return false;
  g_suspend_signal = 0;
  return true;
}

// As a terminal does with Ctrl-Z for a program that has not taken it over: the terminal back in the modes
// the shell left it in, on its normal screen, and the whole job stopped (a pipeline the program reads from
// with it), so that the shell gets the terminal back. Continued, the program takes the terminal over again
// and draws all of it afresh.
void TerminalBackend::Suspend() {
  if (!can_suspend_ || !open_) return;
  endwin();
  struct sigaction stop {}, ours {};
  sigemptyset(&stop.sa_mask);
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &ours);
  kill(0, SIGTSTP);  // returns once the shell has continued the job
  sigaction(SIGTSTP, &ours, nullptr);
  g_suspend_signal = 0;
  g_continued = 0;  // this continue is answered here
  if (stop_->Signal() == SIGHUP) return;  // the terminal went away meanwhile
  repaint_ = true;
  clearok(curscr, TRUE);
  CheckSize();
}

int RunOnTerminal(const char* program, const std::function<void(Console&)>& body) {
  TerminalBackend terminal;
  std::string error;
  if (!terminal.Open(error)) {
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 2;
  }
  int status = 0;
  {
    Console console(terminal);
    try {
      body(console);
    } catch (const ProgramExit& exit) {
      status = exit.status;
    }
    terminal.Close(console.Model());
  }
  return status;
}

}  // namespace con
