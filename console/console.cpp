/*
 * Routes drawing to one in-memory screen and key reading to one queue, both held in S beside the
 * attached backend. Drawing only marks the screen as changed; the frame goes out later from
 * KeyPressed, ReadKey or SleepUntil, which also check whether the program has to end. Code that
 * draws for long without calling one of them shows nothing new. Until Attach is called an empty
 * script stands behind the console, so ReadKey throws Exhausted.
 */
#include "console/console.h"

#include "console/number_text.h"
#include "console/scripted.h"

namespace con {

void KeyQueue::push(uint8_t byte) {
  if (byte == kBreakCode) {
    break_ = true;
    return;
  }
  // A full queue drops the new byte, but the break above is a flag and still gets through.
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
}

namespace {

// Output goes out at most this often; waits wake up for it when the screen has changed.
constexpr int64_t kFrameMicros = 1000000 / 60;
// Delays that follow each other within this much run from one deadline to the next, so a sequence of them
// keeps its pace even though each sleep wakes a little late.
constexpr int64_t kDelaySlackMicros = 2000;

ScriptedBackend g_no_backend;

struct ConsoleState {
  Screen screen;
  KeyQueue keys;
  Backend* backend = &g_no_backend;
  int64_t next_frame = 0;
  int64_t delay_deadline = 0;
};
ConsoleState S;

void Present(int64_t now) {
  S.backend->Present(S.screen);
  S.screen.changed = false;
  S.next_frame = now + kFrameMicros;
}

void PresentIfDue(int64_t now) {
  if (S.screen.changed && now >= S.next_frame) Present(now);
}

void CheckStop() {
  if (S.keys.break_requested()) Exit(130);
  if (int status = S.backend->StopStatus()) Exit(status);
}

}  // namespace

void Exit(int status) { throw ProgramExit{status}; }

void Attach(Backend& backend) {
  S.backend = &backend;
  S.screen.Reset();
  S.keys.clear();
  S.next_frame = 0;
  S.delay_deadline = 0;
}

const Screen& Model() { return S.screen; }

void ClrScr() { S.screen.Clear(); }
void ClrEol() { S.screen.ClearToEol(); }
void GotoXY(int x, int y) { S.screen.MoveTo(x, y); }
int WhereX() { return S.screen.x; }
int WhereY() { return S.screen.y; }

void WriteChar(uint8_t c) {
  if (c == 7) {
    S.backend->Alert();
    return;
  }
  S.screen.Put(c);
}

void Write(std::string_view text) {
  for (char c : text) WriteChar(static_cast<uint8_t>(c));
}

void WriteNum(long value) { Write(DecimalText<24>(value)); }

void TextColor(int colour) {
  S.screen.attr = static_cast<uint8_t>((S.screen.attr & 0x70) | (colour & 0x0F));
}

// Only three bits fit: 12 becomes 4, giving an attribute of 0x40 plus the old foreground.
void TextBackground(int colour) {
  S.screen.attr = static_cast<uint8_t>((S.screen.attr & 0x0F) | ((colour & 0x07) << 4));
}

void NormVideo() { S.screen.attr = kNormalAttr; }

bool KeyPressed() {
  if (!S.keys.empty()) return true;
  PresentIfDue(S.backend->Now());
  S.backend->Poll(S.keys);
  CheckStop();
  return !S.keys.empty();
}

uint8_t ReadKey() {
  for (;;) {
    // Comes before the pop, so a break ends the program even with earlier keys still unread.
    CheckStop();
    if (!S.keys.empty()) return S.keys.pop();
    int64_t until = kForever;
    if (S.screen.changed) {
      int64_t now = S.backend->Now();
      if (now >= S.next_frame) {
        Present(now);
        continue;
      }
      // Wakes for the pending frame, so that drawing done just before the read still appears.
      until = S.next_frame;
    }
    S.backend->Wait(until, S.keys);
  }
}

int64_t Clock() { return S.backend->Now(); }

void SleepUntil(int64_t until) {
  for (;;) {
    CheckStop();
    int64_t now = S.backend->Now();
    // Tested before the return, so a due frame goes out even on Delay(0).
    if (S.screen.changed && now >= S.next_frame) {
      Present(now);
      continue;
    }
    if (now >= until) return;
    int64_t wake = until;
    if (S.screen.changed && S.next_frame < wake) wake = S.next_frame;
    S.backend->Sleep(wake);
  }
}

void Delay(unsigned ms) {
  int64_t now = S.backend->Now();
  // With a deadline of 100000 and now at 101500, Delay(10) ends at 110000; with now at 103000 it
  // starts afresh and ends at 113000.
  if (S.delay_deadline < now - kDelaySlackMicros) S.delay_deadline = now;
  S.delay_deadline += static_cast<int64_t>(ms) * 1000;
  SleepUntil(S.delay_deadline);
}

void Sound(unsigned) { S.backend->Alert(); }
void NoSound() {}

Line ReadLn() {
  Line line;
  for (;;) {
    uint8_t c = ReadKey();
    if (c == kEnterCode) {
      WriteChar(13);
      WriteChar(10);
      return line;
    }
    if (c == 0) {  // a key without a character: its scan code follows and is dropped with it
      // Left in the queue, the 72 of Up would be typed as "H".
      ReadKey();
      continue;
    }
    if (c == kBackspaceCode) {
      if (line.empty()) continue;
      line.pop_back();
      Screen& s = S.screen;
      if (s.x > 1) {
        --s.x;
      } else if (s.y > 1) {
        s.x = kCols;
        --s.y;
      }
      int x = s.x, y = s.y;
      s.Put(' ');
      // Put moved the cursor on, from column 80 even to the next row, so it is set back.
      s.MoveTo(x, y);
      continue;
    }
    if (c < 32) continue;
    if (line.push_back(static_cast<char>(c))) WriteChar(c);
  }
}

}  // namespace con
