#pragma once
// The console both programs draw on and read keys from: one in-memory 80x25 screen (the truth of what is
// shown), the keys that have arrived, and a backend that mirrors the screen and supplies keys and time: the
// real terminal in the programs, a script in tests. A program makes one console on its backend and hands it
// to everything that draws or reads keys; nothing here knows which backend it is.
#include <cstdint>
#include <string_view>

#include "console/keys.h"
#include "console/screen.h"
#include "console/text.h"

namespace con {

// Key bytes that have arrived and are not read yet, in the PC form (a character, or 0 and a scan code).
class KeyQueue {
 public:
  static constexpr int kCapacity = 8192;

  bool empty() const { return count_ == 0; }
  int size() const { return count_; }
  // Room for one more key, an extended one included.
  bool has_room() const { return count_ + 2 <= kCapacity; }
  // Ctrl-C and Ctrl-Z are not queued: the one is the break, which ends the program at once, the other
  // suspends it, as in every full-screen program of a terminal.
  void push(uint8_t byte);
  void push_key(Key key);
  uint8_t pop();
  void clear();
  bool break_requested() const { return break_; }
  // A suspension asked for since the last call; the request is taken with it.
  bool TakeSuspend();

 private:
  uint8_t bytes_[kCapacity];
  int head_ = 0;
  int count_ = 0;
  bool break_ = false;
  bool suspend_ = false;
};

inline constexpr int64_t kForever = INT64_MAX;

class Backend {
 public:
  virtual ~Backend() = default;
  // Microseconds on a steady clock.
  virtual int64_t Now() = 0;
  // Waits until `until` (on Now's clock) and queues the keys that arrive meanwhile, so that the break and
  // a suspension act at once however long the wait; may return early, for instance when a key or a signal
  // arrives.
  virtual void Sleep(int64_t until, KeyQueue& keys) = 0;
  // Waits for keys until `until` or kForever and queues what arrives; may return early.
  virtual void Wait(int64_t until, KeyQueue& keys) = 0;
  // Queues the keys that have arrived, without waiting.
  virtual void Poll(KeyQueue& keys) = 0;
  // Shows the screen.
  virtual void Present(const Screen& screen) = 0;
  // The system's alert.
  virtual void Alert() = 0;
  // Non-zero once something outside asked the program to end: the exit status to end with.
  virtual int StopStatus() { return 0; }
  // True once something outside asked the program to suspend itself (a SIGTSTP from another process); the
  // request is taken with it.
  virtual bool SuspendRequested() { return false; }
  // Gives the terminal back and stops the program until it is continued; the next Present shows the whole
  // screen again.
  virtual void Suspend() {}
};

// Thrown to end the program from wherever it is; the program's main catches it, gives the terminal back
// and returns the status. Break key: 130; a stop signal: 128 plus its number.
struct ProgramExit {
  int status;
};
[[noreturn]] void Exit(int status);

// PC colour numbers.
enum Colour : uint8_t {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGray,
  kDarkGray, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

class Console {
 public:
  // A blank screen in the starting colours, no keys, on `backend`, which outlives the console.
  explicit Console(Backend& backend) : backend_(backend) { screen_.Reset(); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  const Screen& Model() const { return screen_; }

  void ClrScr() { screen_.Clear(); }
  void ClrEol() { screen_.ClearToEol(); }
  void GotoXY(int x, int y) { screen_.MoveTo(x, y); }
  int WhereX() const { return screen_.x; }
  int WhereY() const { return screen_.y; }
  void Write(std::string_view text);
  void WriteChar(uint8_t c);
  void WriteNum(long value);
  void TextColor(int colour);
  void TextBackground(int colour);
  void NormVideo() { screen_.attr = kNormalAttr; }

  bool KeyPressed();
  uint8_t ReadKey();

  void Delay(unsigned ms);
  void Sound(unsigned hz);
  void NoSound() {}

  // The console's line input: typed characters are echoed and kept (255 at most), Backspace takes the last
  // one back, Enter ends the line and moves to the start of the next row. Other control keys and keys
  // without a character do nothing here.
  Line ReadLn();

  // The console's clock in microseconds, and a wait until a point on it.
  int64_t Clock() { return backend_.Now(); }
  void SleepUntil(int64_t until);

 private:
  void Present(int64_t now);
  void PresentIfDue(int64_t now);
  // Ends the program when it was asked to end, and suspends it when it was asked to: every wait and every
  // look for keys passes here.
  void CheckStop();

  Screen screen_;
  KeyQueue keys_;
  Backend& backend_;
  int64_t next_frame_ = 0;
  int64_t delay_deadline_ = 0;
};

}  // namespace con
