#include "engine/led.h"

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {

LIST_WINDOW WINDOW;

void ResetWindow() { WINDOW = LIST_WINDOW{}; }

void WRITE_FIELD(int x, int y, std::string_view text) {
  const int col = x & 0xFF, row = y & 0xFF;
  const int length = static_cast<int>(text.size());
  // Text that reaches the last column moves the cursor on to the next row: leave that to the console.
  if (col < 1 || row < 1 || row > con::ROWS || col + length > con::COLS) {
    shell::WRITE_SCREEN(x, y, text);
    return;
  }
  const con::Screen& screen = con::Model();
  const uint8_t attr = screen.attr;
  const con::Cell* cells = &screen.At(col, row);
  auto same = [&](int i) {
    const auto c = static_cast<uint8_t>(text[i]);
    return cells[i].ch == c && cells[i].attr == attr && c >= 32;
  };
  int first = 0;
  while (first < length && same(first)) ++first;
  if (first < length) {
    int last = length - 1;
    while (same(last)) --last;
    con::GotoXY(col + first, row);
    con::Write(text.substr(first, last - first + 1));
  }
  con::GotoXY(col + length, row);
}

void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row) {
  if (segment > largest_segment) return;
  con::TextColor(con::YELLOW);
  WRITE_FIELD(column + 8 * segment + bit, row, state ? "*" : " ");
  con::NormVideo();
}

}  // namespace engine
