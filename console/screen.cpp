/*
 * Applies bytes and cursor moves to the cell grid and reads rows back as strings. Positions count
 * from 1 and the array from 0, hence the subtractions. Indexing is unchecked: it relies on x and y
 * staying within the screen, and on callers passing rows 1 to 25. Drawing and accepted moves set
 * changed, without which the console would not present them.
 */
#include "console/screen.h"

#include "console/cp437.h"

namespace con {

void Screen::Reset() {
  // Must precede Clear, which fills the cells with the current attribute.
  attr = kNormalAttr;
  Clear();
}

void Screen::Clear() {
  for (auto& row : cells)
    for (auto& cell : row) cell = {' ', attr};
  x = 1;
  y = 1;
  changed = true;
}

void Screen::ClearToEol() {
  for (int col = x; col <= kCols; ++col) cells[y - 1][col - 1] = {' ', attr};
  changed = true;
}

void Screen::MoveTo(int col, int row) {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return;
  x = col;
  y = row;
  changed = true;  // the cursor is part of what is shown
}

void Screen::Put(uint8_t c) {
  switch (c) {
    case 7:
      return;
    // Moves without erasing; ReadLn writes the blank itself.
    case 8:
      if (x > 1) --x;
      changed = true;
      return;
    case 10:
      if (y < kRows) ++y;
      changed = true;
      return;
    case 13:
      x = 1;
      changed = true;
      return;
    default:
      break;
  }
  cells[y - 1][x - 1] = {c, attr};
  changed = true;
  if (x < kCols) {
    ++x;
  } else if (y < kRows) {
    x = 1;
    ++y;
  }
}

std::string Screen::Row(int row) const {
  std::string s(kCols, ' ');
  for (int col = 0; col < kCols; ++col) s[col] = static_cast<char>(cells[row - 1][col].ch);
  return s;
}

std::string Screen::RowGlyphs(int row) const {
  std::string s;
  for (int col = 0; col < kCols; ++col) AppendUtf8(s, Cp437ToUnicode(cells[row - 1][col].ch));
  return s;
}

static char HexDigit(int v) { return "0123456789ABCDEF"[v & 15]; }

std::string Screen::RowForegrounds(int row) const {
  std::string s(kCols, '0');
  // An attribute of 0x1E gives "E" here and "1" in RowBackgrounds.
  for (int col = 0; col < kCols; ++col) s[col] = HexDigit(Foreground(cells[row - 1][col].attr));
  return s;
}

std::string Screen::RowBackgrounds(int row) const {
  std::string s(kCols, '0');
  for (int col = 0; col < kCols; ++col) s[col] = HexDigit(Background(cells[row - 1][col].attr));
  return s;
}

std::string Screen::Text() const {
  std::string all;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = RowGlyphs(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    all += line;
    all += '\n';
  }
  return all;
}

}  // namespace con
