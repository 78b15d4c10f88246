#pragma once
// Whole numbers as decimal text: the one formatting behind the screen helpers, the console's own number
// output and the written form of a statement-list line.
#include "console/text.h"

namespace con {

// The decimal form of value ("-" in front of a negative one), padded on the left with blanks to `width`.
// The number is never cut: a padding that would push digits past the capacity of the text stops short.
template <int N>
Str<N> DecimalText(long value, int width = 0) {
  char digits[24];
  int n = 0;
  unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  Str<N> text;
  for (int pad = (width < N ? width : N) - n; pad > 0; --pad) text.push_back(' ');
  while (n > 0) text.push_back(digits[--n]);
  return text;
}

}  // namespace con
