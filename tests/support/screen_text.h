#pragma once
// Reading the console's screen model in tests.
#include <string>

#include "console/console.h"
#include "console/cp437.h"

namespace testing_support {

// Row `row` (from 1) of the model as glyphs, trailing blanks cut.
inline std::string RowText(int row) {
  std::string s = con::Model().RowGlyphs(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// `length` cells of row `row` from column `col`, as glyphs.
inline std::string Cells(int col, int row, int length) {
  std::string s;
  for (int c = col; c < col + length && c <= con::kCols; ++c) {
    char32_t g = con::Cp437ToUnicode(con::Model().At(c, row).ch);
    con::AppendUtf8(s, g);
  }
  return s;
}

}  // namespace testing_support
