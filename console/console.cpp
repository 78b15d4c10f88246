#include "console/console.h"

#include "console/number_text.h"

namespace con {

void KeyQueue::push(uint8_t byte) {
  if (byte == kBreakCode) {
    break_ = true;
    return;
  }
  if (byte == kSuspendCode) {
    suspend_ = true;
    return;
  }
  if (count_ == kCapacity) return;
  bytes_[(head_ + count_) % kCapacity] = byte;
  ++count_;
}

// Check has_room() first: with 8191 bytes queued the 0 would fit and the scan code would be lost.
void KeyQueue::push_key(Key key) {
  push(0);
  push(ScanCode(key));
}

// Needs a non-empty queue; nothing here stops count_ from going to -1.
uint8_t KeyQueue::pop() {
  uint8_t byte = bytes_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return byte;
}

void KeyQueue::clear() {
  head_ = 0;
  count_ = 0;
  break_ = false;
  suspend_ = false;
}

bool KeyQueue::TakeSuspend() {
  const bool asked = suspend_;
  suspend_ = false;
  return asked;
}

namespace {

// Output goes out at most this often; waits wake up for it when the screen has changed.
constexpr int64_t kFrameMicros = 1000000 / 60;
// Delays that follow each other within this much run from one deadline to the next, so a sequence of them
// keeps its pace even though each sleep wakes a little late.
constexpr int64_t kDelaySlackMicros = 2000;

}  // namespace

void Exit(int status) { throw ProgramExit{status}; }

void Console::Present(int64_t now) {
  backend_.Present(screen_);
  screen_.changed = false;
  next_frame_ = now + kFrameMicros;
}

void Console::PresentIfDue(int64_t now) {
  if (screen_.changed && now >= next_frame_) Present(now);
}

void Console::CheckStop() {
  if (keys_.break_requested()) Exit(130);
  if (int status = backend_.StopStatus()) Exit(status);
  // Both asks are taken, so that a Ctrl-Z and a SIGTSTP that come together suspend the program once.
  const bool typed = keys_.TakeSuspend();
  const bool sent = backend_.SuspendRequested();
  if (typed || sent) {
    // The whole screen comes back once the program is continued, and at once: nothing may have changed
    // in the program, but everything on the terminal may have.
    backend_.Suspend();
    if (int status = backend_.StopStatus()) Exit(status);
    Present(backend_.Now());
  }
}

void Console::WriteChar(uint8_t c) {
  if (c == 7) {
    backend_.Alert();
    return;
  }
  screen_.Put(c);
}

void Console::Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void Console::WriteNum(long value) { Write(DecimalText<24>(value)); }

void Console::TextColor(int colour) {
  screen_.attr = static_cast<uint8_t>((screen_.attr & 0x70) | (colour & 0x0F));
}

void Console::TextBackground(int colour) {
  screen_.attr = static_cast<uint8_t>((screen_.attr & 0x0F) | ((colour & 0x07) << 4));
}

bool Console::KeyPressed() {
  if (!keys_.empty()) return true;
  PresentIfDue(backend_.Now());
  backend_.Poll(keys_);
  CheckStop();
  return !keys_.empty();
}

uint8_t Console::ReadKey() {
  for (;;) {
    CheckStop();
    if (!keys_.empty()) return keys_.pop();
    int64_t until = kForever;
    if (screen_.changed) {
      int64_t now = backend_.Now();
      if (now >= next_frame_) {
        Present(now);
        continue;
      }
      until = next_frame_;
    }
    backend_.Wait(until, keys_);
  }
}

void Console::SleepUntil(int64_t until) {
  for (;;) {
    CheckStop();
    int64_t now = backend_.Now();
    if (screen_.changed && now >= next_frame_) {
      Present(now);
      continue;
    }
    if (now >= until) return;
    int64_t wake = until;
    if (screen_.changed && next_frame_ < wake) wake = next_frame_;
    backend_.Sleep(wake, keys_);
  }
}

void Console::Delay(unsigned ms) {
  int64_t now = backend_.Now();
  if (delay_deadline_ < now - kDelaySlackMicros) delay_deadline_ = now;
  delay_deadline_ += static_cast<int64_t>(ms) * 1000;
  SleepUntil(delay_deadline_);
}

void Console::Sound(unsigned) { backend_.Alert(); }

Line Console::ReadLn() {
  Line line;
  for (;;) {
    uint8_t c = ReadKey();
    if (c == kEnterCode) {
      WriteChar(13);
      WriteChar(10);
      return line;
    }
    if (c == 0) {  // a key without a character: its scan code follows and is dropped with it
      ReadKey();
      continue;
    }
    if (c == kBackspaceCode) {
      if (line.empty()) continue;
      line.pop_back();
      Screen& s = screen_;
      if (s.x > 1) {
        --s.x;
      } else if (s.y > 1) {
        s.x = kCols;
        --s.y;
      }
      int x = s.x, y = s.y;
      s.Put(' ');
      s.MoveTo(x, y);
      continue;
    }
    if (c < 32) continue;
    if (line.push_back(static_cast<char>(c))) WriteChar(c);
  }
}

}  // namespace con
