#include "engine/led.h"

#include "console/console.h"
#include "engine/places.h"
#include "shell/helpers.h"

namespace engine {

LIST_WINDOW WINDOW;

void ResetWindow() { WINDOW = LIST_WINDOW{}; }

con::Str<16> FIELD_NUMBER(int value, int width) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  con::Str<16> text;
  int pad = width - n;
  if (pad > text.capacity() - n) pad = text.capacity() - n;
  int len = 0;
  for (; len < pad; ++len) text.data[len] = ' ';
  while (n > 0) text.data[len++] = digits[--n];
  text.len = static_cast<uint8_t>(len);
  return text;
}

}  // namespace engine
