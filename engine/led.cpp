#include "engine/led.h"

#include <bit>
#include <cstring>

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {

LIST_WINDOW WINDOW;

void ResetWindow() { WINDOW = LIST_WINDOW{}; }

con::Str<16> FIELD_NUMBER(int value, int width) {
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  con::Str<16> text;
  if constexpr (std::endian::native == std::endian::little) {
    // The usual case, up to 8 bytes, built in a word and stored in one go: each byte comes in at the
    // bottom and pushes the earlier ones up, so the last in, the first blank of the padding or the sign or
    // the first digit, ends up first.
    if (width <= 8 && magnitude < 10000000) {
      uint64_t word = 0;
      int n = 0;
      do {
        word = word << 8 | ('0' + magnitude % 10);
        magnitude /= 10;
        ++n;
      } while (magnitude != 0);
      if (value < 0) {
        word = word << 8 | '-';
        ++n;
      }
      for (; n < width; ++n) word = word << 8 | ' ';
      std::memcpy(text.data, &word, 8);
      text.len = static_cast<uint8_t>(n);
      return text;
    }
  }
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  int pad = width - n;
  if (pad > text.capacity() - n) pad = text.capacity() - n;
  int len = 0;
  for (; len < pad; ++len) text.data[len] = ' ';
  while (n > 0) text.data[len++] = digits[--n];
  text.len = static_cast<uint8_t>(len);
  return text;
}

}  // namespace engine
