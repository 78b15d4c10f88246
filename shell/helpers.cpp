#include "shell/helpers.h"

#include "console/console.h"
#include "syntax/number.h"

namespace shell {

HELPER_STATE IO;

void ResetHelpers() { IO = HELPER_STATE{}; }

void READLINE() {
  IO.LINE.clear();
  for (;;) {
    IO.KEY = con::ReadKey();
    if (IO.KEY == con::KEY_ENTER_CODE) return;
    IO.LINE.push_back(static_cast<char>(IO.KEY));
    con::WriteChar(IO.KEY);
  }
}

uint8_t GETKEY() {
  IO.KEY = con::ReadKey();
  return IO.KEY;
}

void WRITE_SCREEN(int x, int y, std::string_view text) {
  con::GotoXY(x & 0xFF, y & 0xFF);
  con::Write(text);
}

int16_t READ_INT() {
  READLINE();
  return syntax::ConvertNumber(IO.LINE).value;
}

con::Str<255> INT_TO_STR(int value, int width) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  con::Str<255> text;
  // A text holds 255 characters: a wider padding would push the digits out, so it stops short of them.
  const int room = con::Str<255>::capacity();
  for (int pad = (width < room ? width : room) - n; pad > 0; --pad) text.push_back(' ');
  while (n > 0) text.push_back(digits[--n]);
  return text;
}

void MESSAGE(std::string_view text) {
  con::GotoXY(1, 25);
  con::Write(text);
  GETKEY();
}

}  // namespace shell
