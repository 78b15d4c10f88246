#include "panel/editor.h"

#include "console/console.h"
#include "engine/led.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "panel/frame.h"
#include "shell/helpers.h"

namespace panel {

using shell::WRITE_SCREEN;

EDITOR_STATE EDITOR;

void ResetEditor() { EDITOR = EDITOR_STATE{}; }

namespace {

struct IMAGE {
  char key;
  uint8_t* cells;
  int16_t last_segment;  // the last segment accepted
  int16_t shown;         // the largest segment with an LED
  int16_t column;
  int16_t row;
};

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

// The number field of the prompt line: what the typed number may leave on the screen.
constexpr int kNumberFirst = 53, kNumberLast = 56, kPromptRow = 18;

// READ_INT at the prompt. The typed keys are echoed as they come, so a long entry runs on over the box
// border and the counter fields of the row and into the next row, and a backspace or a line feed moves
// the echo anywhere. Nothing redraws those cells for the rest of the simulation, so once Enter ends the
// entry every cell outside the number field gets back what it showed before.
int16_t ReadNumber() {
  static con::Screen before;  // 4 KB: kept off the stack
  before = con::Model();
  const int16_t value = shell::READ_INT();
  const con::Screen& now = con::Model();
  bool recoloured = false;
  for (int row = 1; row <= con::ROWS; ++row) {
    for (int col = 1; col <= con::COLS; ++col) {
      if (row == kPromptRow && col >= kNumberFirst && col <= kNumberLast) continue;
      const con::Cell& was = before.At(col, row);
      if (now.At(col, row) == was) continue;
      con::TextColor(con::Foreground(was.attr));
      con::TextBackground(con::Background(was.attr));
      recoloured = true;
      con::GotoXY(col, row);
      con::WriteChar(was.ch);
    }
  }
  if (recoloured) con::NormVideo();
  return value;
}

}  // namespace

void GET_BST_BIT() {
  WRITE_SCREEN(43, 18, "Segment :     ");
  con::GotoXY(53, 18);
  EDITOR.BST = ReadNumber();
  WRITE_SCREEN(43, 18, "Bit     :     ");
  con::GotoXY(53, 18);
  EDITOR.BIT = ReadNumber();
  WRITE_SCREEN(43, 18, "    X=Exit    ");
  con::GotoXY(46, 18);
}

void SIM_UNTERMENUE() {
  using engine::PLC;
  const IMAGE images[] = {
      {'E', PLC.E_, 31, engine::E_SHOWN, engine::ES, engine::EZ},
      {'A', PLC.A_, 31, engine::A_SHOWN, engine::_AS, engine::AZ},
      {'M', PLC.M_, 127, engine::M_SHOWN, engine::MS, engine::MZ},
  };
  static MENU_LINES kSubmenu = {
      "    E=Input     ",
      "    A=Output    ",
      "    M=Marker    ",
      "                ",
      "                ",
      "    X=Exit      ",
  };
  DRAW_MENU(kSubmenu);
  con::GotoXY(43, 18);
  do {
    shell::GETKEY();
    for (const IMAGE& image : images) {
      if (Upper(shell::IO.KEY) != image.key) continue;
      GET_BST_BIT();
      const int16_t bst = EDITOR.BST, bit = EDITOR.BIT;
      if (bst >= 0 && bst <= image.last_segment && bit >= 0 && bit <= 7) {
        uint8_t& cell = image.cells[8 * bst + bit];
        cell = !cell;
        engine::LED(cell != 0, image.shown, bst, bit, image.column, image.row);
      }
      break;
    }
    con::GotoXY(43, 18);
  } while (Upper(shell::IO.KEY) != 'X');
}

void CHANGE_E(int16_t segment, int16_t bit) {
  const int index = 8 * segment + bit;
  if (index < 0 || index >= engine::E_CELLS) return;
  uint8_t& cell = engine::PLC.E_[index];
  cell = !cell;
  engine::LED(cell != 0, engine::E_SHOWN, segment, bit, engine::ES, engine::EZ);
}

}  // namespace panel
