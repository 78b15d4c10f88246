#pragma once
// The 80x25 text screen: cells of one code page 437 byte and one PC attribute, plus the cursor and the
// current attribute. This model is what the programs draw on and what tests read; a backend only mirrors it.
#include <cstdint>
#include <string>

namespace con {

inline constexpr int kCols = 80;
inline constexpr int kRows = 25;

// PC attribute: foreground 0-15 in the low nibble, background 0-7 above it.
inline constexpr uint8_t kNormalAttr = 0x07;  // light grey on black, also the starting colours
inline constexpr uint8_t Foreground(uint8_t attr) { return attr & 0x0F; }
inline constexpr uint8_t Background(uint8_t attr) { return (attr >> 4) & 0x07; }

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = kNormalAttr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct Screen {
  Cell cells[kRows][kCols];
  int x = 1;  // cursor column, 1 to 80
  int y = 1;  // cursor row, 1 to 25
  uint8_t attr = kNormalAttr;
  bool changed = false;  // drawn on since the backend last presented it

  void Reset();       // blank screen in the starting colours, cursor home
  void Clear();       // every cell blank in the current attribute, cursor home
  void ClearToEol();  // blanks from the cursor to the end of its row; the cursor stays
  void MoveTo(int col, int row);  // outside the screen: the cursor stays where it is

  // One byte at the cursor. Control codes are not shown: 7 does nothing here (the alert is the console's
  // business), 8 moves one column left but not past column 1, 10 one row down, 13 to column 1. Any other
  // byte is drawn and the cursor follows, on to column 1 of the next row after column 80. The screen never
  // scrolls: past the last cell the cursor stays on (80, 25), and a line feed on row 25 stays on row 25.
  void Put(uint8_t c);

  const Cell& At(int col, int row) const { return cells[row - 1][col - 1]; }

  // For tests and for leaving the last screen behind: a row as its 80 bytes, as UTF-8 glyphs, and its
  // colours as one hex digit a cell (foreground, background).
  std::string Row(int row) const;
  std::string RowGlyphs(int row) const;
  std::string RowForegrounds(int row) const;
  std::string RowBackgrounds(int row) const;
  std::string Text() const;  // all 25 rows as glyphs, trailing blanks cut, one line each
};

}  // namespace con
