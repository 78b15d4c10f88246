#pragma once
// The console both programs draw on and read keys from. The operations act on one in-memory 80x25 screen
// (the truth of what is shown) and on a backend that mirrors it and supplies keys and time: the real
// terminal in the programs, a script in tests. Nothing here knows which one is attached.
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
  // Ctrl-C is not queued: it is the break, which ends the program at once.
  void push(uint8_t byte);
  void push_key(Key key);
  uint8_t pop();
  void clear();
  bool break_requested() const { return break_; }

 private:
  uint8_t bytes_[kCapacity];
  int head_ = 0;
  int count_ = 0;
  bool break_ = false;
};

inline constexpr int64_t kForever = INT64_MAX;

class Backend {
 public:
  virtual ~Backend() = default;
  // Microseconds on a steady clock.
  virtual int64_t Now() = 0;
  // Waits until `until` (on Now's clock); may return early, for instance when a signal arrives.
  virtual void Sleep(int64_t until) = 0;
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
};

// Thrown to end the program from wherever it is; the program's main catches it, gives the terminal back
// and returns the status. Break key: 130; a stop signal: 128 plus its number.
struct ProgramExit {
  int status;
};
[[noreturn]] void Exit(int status);

// Puts a backend behind the console and starts from a blank screen in the starting colours with no keys.
void Attach(Backend& backend);
const Screen& Model();

void ClrScr();
void ClrEol();
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void Write(std::string_view text);
void WriteChar(uint8_t c);
void WriteNum(long value);
void TextColor(int colour);
void TextBackground(int colour);
void NormVideo();

bool KeyPressed();
uint8_t ReadKey();

void Delay(unsigned ms);
void Sound(unsigned hz);
void NoSound();

// The console's line input: typed characters are echoed and kept (255 at most), Backspace takes the last
// one back, Enter ends the line and moves to the start of the next row. Other control keys and keys
// without a character do nothing here.
Line ReadLn();

// The console's clock in microseconds, and a wait until a point on it.
int64_t Clock();
void SleepUntil(int64_t until);

// PC colour numbers.
enum Colour : uint8_t {
  kBlack, kBlue, kGreen, kCyan, kRed, kMagenta, kBrown, kLightGray,
  kDarkGray, kLightBlue, kLightGreen, kLightCyan, kLightRed, kLightMagenta, kYellow, kWhite,
};

}  // namespace con
