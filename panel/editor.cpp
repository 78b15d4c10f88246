#include "panel/editor.h"

#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "console/text.h"
#include "engine/memory.h"
#include "panel/debugger.h"
#include "panel/frame.h"
#include "panel/indicators.h"
#include "panel/places.h"
#include "panel/session.h"
#include "shell/helpers.h"
#include "syntax/number.h"

namespace panel {

using shell::WRITE_SCREEN;

namespace {

struct Image {
  char key;
  uint8_t* cells;
  int16_t last_segment;  // the last segment accepted
  int16_t shown;         // the largest segment with an LED
  int16_t column;
  int16_t row;
};

// The number field of the prompt line: what the typed number may leave on the screen.
constexpr int kNumberFirst = 53, kNumberLast = 56, kPromptRow = 18;

// A typed segment or bit is judged by its whole value. READ_INT would keep the low 16 bits, and 65536
// would flip a bit of segment 0; so a number beyond 16 bits, or beyond the 32 the conversion holds, is
// kept as the nearest 16-bit value, which lies outside every accepted range just as the number does.
// Text that is no number reads 0, as with READ_INT.
int16_t Judged(const syntax::WideNumber& typed) {
  if (typed.too_large) return INT16_MAX;
  return static_cast<int16_t>(std::clamp<int64_t>(typed.value, INT16_MIN, INT16_MAX));
}

// READ_INT at the prompt. The typed keys are echoed as they come, so a long entry runs on over the box
// border and the counter fields of the row and into the next row, and a backspace or a line feed moves
// the echo anywhere. Nothing redraws those cells for the rest of the simulation, so once Enter ends the
// entry every cell outside the number field gets back what it showed before.
int16_t ReadNumber(Session& s) {
  con::Console& c = s.console;
  const con::Screen before = c.Model();
  shell::READLINE(s);
  const int16_t value = Judged(syntax::ConvertNumberWide(s.LINE.view()));
  const con::Screen& now = c.Model();
  bool recoloured = false;
  for (int row = 1; row <= con::kRows; ++row) {
    for (int col = 1; col <= con::kCols; ++col) {
      if (row == kPromptRow && col >= kNumberFirst && col <= kNumberLast) continue;
      const con::Cell& was = before.At(col, row);
      if (now.At(col, row) == was) continue;
      c.TextColor(con::Foreground(was.attr));
      c.TextBackground(con::Background(was.attr));
      recoloured = true;
      c.GotoXY(col, row);
      c.WriteChar(was.ch);
    }
  }
  if (recoloured) c.NormVideo();
  return value;
}

}  // namespace

void GET_BST_BIT(Session& s) {
  WRITE_SCREEN(s, 43, 18, "Segment :     ");
  s.console.GotoXY(53, 18);
  s.BST = ReadNumber(s);
  WRITE_SCREEN(s, 43, 18, "Bit     :     ");
  s.console.GotoXY(53, 18);
  s.BIT = ReadNumber(s);
  WRITE_SCREEN(s, 43, 18, "    X=Exit    ");
  s.console.GotoXY(46, 18);
}

void SIM_UNTERMENUE(Session& s) {
  engine::PlcMemory& memory = s.controller.memory;
  const Image images[] = {
      {'E', memory.E_, 31, kInputsShown, ES, EZ},
      {'A', memory.A_, 31, kOutputsShown, _AS, AZ},
      {'M', memory.M_, 127, kMarkersShown, MS, MZ},
  };
  static constexpr MenuLines kSubmenu = {
      "    E=Input     ",
      "    A=Output    ",
      "    M=Marker    ",
      "                ",
      "                ",
      "    X=Exit      ",
  };
  DrawMenu(s, kSubmenu);
  s.console.GotoXY(43, 18);
  do {
    shell::GETKEY(s);
    for (const Image& image : images) {
      if (con::UpperCase(s.KEY) != image.key) continue;
      GET_BST_BIT(s);
      const int16_t bst = s.BST, bit = s.BIT;
      if (bst >= 0 && bst <= image.last_segment && bit >= 0 && bit <= 7) {
        uint8_t& cell = image.cells[8 * bst + bit];
        cell = !cell;
        LED(s, cell != 0, image.shown, bst, bit, image.column, image.row);
        Changed(s, {0, HistoryEvent::Kind::kSet, static_cast<uint16_t>(engine::CellIndex(image.key, bst, bit)), cell});
      }
      break;
    }
    s.console.GotoXY(43, 18);
  } while (con::UpperCase(s.KEY) != 'X');
}

void CHANGE_E(Session& s, int16_t segment, int16_t bit) {
  const int index = 8 * segment + bit;
  if (index < 0 || index >= engine::kInputCells) return;
  uint8_t& cell = s.controller.memory.E_[index];
  cell = !cell;
  LED(s, cell != 0, kInputsShown, segment, bit, ES, EZ);
  Changed(s, {0, HistoryEvent::Kind::kSet, static_cast<uint16_t>(index), cell});
}

}  // namespace panel
