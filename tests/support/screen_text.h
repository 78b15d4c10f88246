#pragma once
// Reading a console's screen model in tests.
#include <string>

#include "console/cp437.h"
#include "console/screen.h"

namespace testing_support {

// Row `row` (from 1) of the model as glyphs, trailing blanks cut.
inline std::string RowText(const con::Screen& screen, int row) {
  std::string s = screen.RowGlyphs(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// `length` cells of row `row` from column `col`, as glyphs.
inline std::string Cells(const con::Screen& screen, int col, int row, int length) {
  std::string s;
  for (int c = col; c < col + length && c <= con::kCols; ++c) {
    char32_t g = con::Cp437ToUnicode(screen.At(c, row).ch);
    con::AppendUtf8(s, g);
  }
  return s;
}

}  // namespace testing_support
