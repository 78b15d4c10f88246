#include "engine/led.h"

#include <bit>
#include <cstring>

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {

ListWindow Window;

void ResetWindow() { Window = ListWindow{}; }

namespace {

// The numbers 0 to 999 as the eight bytes of their text padded on the left with blanks to eight, read as a
// little-endian word, and the number of their digits: the values of timers, counters and the clock.
struct NumberTexts {
  uint64_t word[1000];
  uint8_t digits[1000];
};
constexpr NumberTexts MakeNumberTexts() {
  NumberTexts t{};
  for (int v = 0; v < 1000; ++v) {
    uint64_t word = 0;
    int n = 0;
    int rest = v;
    do {
      word |= static_cast<uint64_t>('0' + rest % 10) << 8 * (7 - n);
      rest /= 10;
      ++n;
    } while (rest != 0);
    for (int k = n; k < 8; ++k) word |= static_cast<uint64_t>(' ') << 8 * (7 - k);
    t.word[v] = word;
    t.digits[v] = static_cast<uint8_t>(n);
  }
  return t;
}
constexpr NumberTexts kNumberTexts = MakeNumberTexts();

}  // namespace

con::Str<16> FIELD_NUMBER(int value, int width) {
  con::Str<16> text;
  if constexpr (std::endian::native == std::endian::little) {
    // The usual case, from the table: the text is the last bytes of the padded word, as many as the width
    // asks for and never fewer than the digits.
    if (value >= 0 && value < 1000 && width <= 8) {
      const int n = kNumberTexts.digits[value];
      const int len = width > n ? width : n;
      const uint64_t word = kNumberTexts.word[value] >> 8 * (8 - len);
      std::memcpy(text.data, &word, 8);
      text.len = static_cast<uint8_t>(len);
      return text;
    }
  }
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  if constexpr (std::endian::native == std::endian::little) {
    // Other numbers of up to 8 bytes, the year among them, are built in a word and stored in one go as
    // well: each byte comes in at the bottom and pushes the earlier ones up, so the last one in (the first
    // blank of the padding, the sign or the first digit) ends up first.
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
