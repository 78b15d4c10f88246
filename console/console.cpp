#include "console/console.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "console/scripted.h"

namespace con {

void KeyQueue::push(uint8_t byte) {
  if (byte == kBreakCode) {
    break_ = true;
    return;
  }
  if (count_ == kCapacity) return;
  bytes_[(head_ + count_) % kCapacity] = byte;
  ++count_;
}

void KeyQueue::push_key(Key key) {
  push(0);
  push(ScanCode(key));
}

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

namespace {

constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// Whether one of the 8 bytes may be below 14, where the control codes Put acts on lie. Never wrong when
// one is; may say so when none is, which only costs the careful way.
bool MayHoldControl(uint64_t bytes) { return ((bytes - kEveryByte * 14) & ~bytes & (kEveryByte * 0x80)) != 0; }

// 7, 8, 10 and 13.
bool IsControl(uint8_t b) { return b < 14 && ((0x2580U >> b) & 1U) != 0; }

// Four bytes as four cells of one attribute (held in the high byte of each 16 bits), first byte lowest.
uint64_t FourCells(uint32_t bytes, uint64_t attrs) {
  uint64_t v = bytes;
  v = (v | v << 16) & 0x0000FFFF0000FFFFULL;
  v = (v | v << 8) & 0x00FF00FF00FF00FFULL;
  return v | attrs;
}

static_assert(sizeof(Cell) == 2 && offsetof(Cell, ch) == 0, "a cell is its byte, then its attribute");

// Writes the n bytes eight at a time into the cells from `cells` on, as far as they are surely plain, and
// returns how many it wrote: a multiple of eight, the rest being left to a byte-by-byte loop.
int PutEights(Cell* cells, const char* bytes, int n, uint8_t attr) {
  int i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    const uint64_t attrs = kEveryByte * 0x0100 * attr & 0xFF00FF00FF00FF00ULL;
    for (; i + 8 <= n; i += 8) {
      uint64_t eight;
      std::memcpy(&eight, bytes + i, 8);
      if (MayHoldControl(eight)) break;
      const uint64_t low = FourCells(static_cast<uint32_t>(eight), attrs);
      const uint64_t high = FourCells(static_cast<uint32_t>(eight >> 32), attrs);
      std::memcpy(static_cast<void*>(cells + i), &low, 8);
      std::memcpy(static_cast<void*>(cells + i + 4), &high, 8);
    }
  }
  return i;
}

// Writes n bytes into the cells that follow each other from `cells` on and returns how many it wrote: all,
// or those before the first control code.
int PutPlain(Cell* cells, const char* bytes, int n, uint8_t attr) {
  int i = PutEights(cells, bytes, n, attr);
  for (; i < n; ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (IsControl(b)) break;
    cells[i] = {b, attr};
  }
  return i;
}

// Anywhere on the screen and from off it, across rows and past the last cell.
[[gnu::noinline]] void PutTextAnywhere(int x, int y, std::string_view text) {
  Screen& s = S.screen;
  int start;
  if (x >= 1 && x <= kCols && y >= 1 && y <= kRows) {
    s.changed = true;
    start = (y - 1) * kCols + (x - 1);
  } else {
    start = (s.y - 1) * kCols + (s.x - 1);
  }
  const int n = static_cast<int>(text.size());
  // The cells follow each other row by row. A control code, and anything past the last cell (where every
  // byte lands on that cell and the cursor stays), goes on byte by byte from where the cursor then is.
  constexpr int kLast = kCols * kRows - 1;
  Cell* cells = &s.cells[0][0] + start;
  const int fit = n < kLast + 1 - start ? n : kLast + 1 - start;
  const int i = PutPlain(cells, text.data(), fit, s.attr);
  if (i > 0) s.changed = true;
  const int cursor = start + i < kLast ? start + i : kLast;
  s.x = cursor % kCols + 1;
  s.y = cursor / kCols + 1;
  if (i < n) Write(text.substr(i));
}

// The rest of a text from a control code on, the cells before it written and the cursor behind them.
[[gnu::noinline]] void PutRest(int x, int y, std::string_view rest) {
  S.screen.x = x;
  S.screen.y = y;
  S.screen.changed = true;
  Write(rest);
}

// The bytes from `i` on of a text that fits inside its row, one at a time.
void PutBytes(int x, int y, std::string_view text, int i) {
  Screen& s = S.screen;
  Cell* cells = &s.cells[y - 1][x - 1];
  const int n = static_cast<int>(text.size());
  const uint8_t attr = s.attr;
  for (; i < n; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (IsControl(b)) [[unlikely]]
      return PutRest(x + i, y, text.substr(i));
    cells[i] = {b, attr};
  }
  s.x = x + n;
  s.y = y;
  s.changed = true;
}

// A longer text that fits inside its row: eight bytes at a time as far as they are surely plain.
[[gnu::noinline]] void PutLong(int x, int y, std::string_view text) {
  const int i = PutEights(&S.screen.cells[y - 1][x - 1], text.data(), static_cast<int>(text.size()), S.screen.attr);
  PutBytes(x, y, text, i);
}

}  // namespace

void PutText(int x, int y, std::string_view text) {
  const int n = static_cast<int>(text.size());
  // Off the screen, or on past the end of the row: the careful way.
  if (x < 1 || y < 1 || y > kRows || n > kCols - x) return PutTextAnywhere(x, y, text);
  // The fields of the panel. From 4 to 16 bytes they go in as two words that may overlap, and from 1 to 3
  // as three bytes that may be the same: the same way whatever the length, so that fields of varying
  // length cost no mispredicted branches.
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 4 && n <= 16) {
      Screen& s = S.screen;
      Cell* cells = &s.cells[y - 1][x - 1];
      const char* bytes = text.data();
      const uint64_t attrs = kEveryByte * 0x0100 * s.attr & 0xFF00FF00FF00FF00ULL;
      uint64_t first, last;
      if (n >= 8) {
        std::memcpy(&first, bytes, 8);
        std::memcpy(&last, bytes + n - 8, 8);
      } else {
        uint32_t a, b;
        std::memcpy(&a, bytes, 4);
        std::memcpy(&b, bytes + n - 4, 4);
        first = a | static_cast<uint64_t>(a) << 32;  // the word twice: no fewer plain bytes
        last = b | static_cast<uint64_t>(b) << 32;
      }
      if (!MayHoldControl(first) && !MayHoldControl(last)) {
        const uint64_t c0 = FourCells(static_cast<uint32_t>(first), attrs);
        const uint64_t c3 = FourCells(static_cast<uint32_t>(last >> 32), attrs);
        if (n >= 8) {
          const uint64_t c1 = FourCells(static_cast<uint32_t>(first >> 32), attrs);
          const uint64_t c2 = FourCells(static_cast<uint32_t>(last), attrs);
          std::memcpy(static_cast<void*>(cells + 4), &c1, 8);
          std::memcpy(static_cast<void*>(cells + n - 8), &c2, 8);
        }
        std::memcpy(static_cast<void*>(cells), &c0, 8);
        std::memcpy(static_cast<void*>(cells + n - 4), &c3, 8);
        s.x = x + n;
        s.y = y;
        s.changed = true;
        return;
      }
    }
  }
  if (n >= 1 && n <= 3) {
    // The first, the middle and the last byte cover every length from 1 to 3.
    const auto b0 = static_cast<uint8_t>(text[0]);
    const auto b1 = static_cast<uint8_t>(text[n / 2]);
    const auto b2 = static_cast<uint8_t>(text[n - 1]);
    if (!IsControl(b0) && !IsControl(b1) && !IsControl(b2)) {
      Screen& s = S.screen;
      Cell* cells = &s.cells[y - 1][x - 1];
      const uint8_t attr = s.attr;
      cells[0] = {b0, attr};
      cells[n / 2] = {b1, attr};
      cells[n - 1] = {b2, attr};
      s.x = x + n;
      s.y = y;
      s.changed = true;
      return;
    }
  }
  if (n > 16) return PutLong(x, y, text);
  PutBytes(x, y, text, 0);
}

void WriteNum(long value) {
  char digits[24];
  int n = 0;
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) WriteChar('-');
  while (n > 0) WriteChar(static_cast<uint8_t>(digits[--n]));
}

void TextColor(int colour) {
  S.screen.attr = static_cast<uint8_t>((S.screen.attr & 0x70) | (colour & 0x0F));
}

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
    CheckStop();
    if (!S.keys.empty()) return S.keys.pop();
    int64_t until = kForever;
    if (S.screen.changed) {
      int64_t now = S.backend->Now();
      if (now >= S.next_frame) {
        Present(now);
        continue;
      }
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
      s.MoveTo(x, y);
      continue;
    }
    if (c < 32) continue;
    if (line.push_back(static_cast<char>(c))) WriteChar(c);
  }
}

}  // namespace con
