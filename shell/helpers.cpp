#include "shell/helpers.h"

#include "console/console.h"
#include "syntax/number.h"

namespace shell {

HelperState Typed;

void ResetHelpers() { Typed = HelperState{}; }

void READLINE() {
  Typed.LINE.clear();
  for (;;) {
    Typed.KEY = con::ReadKey();
    if (Typed.KEY == con::kEnterCode) return;
    Typed.LINE.push_back(static_cast<char>(Typed.KEY));
    con::WriteChar(Typed.KEY);
  }
}

uint8_t GETKEY() {
  Typed.KEY = con::ReadKey();
  return Typed.KEY;
}

void WRITE_SCREEN(int x, int y, std::string_view text) {
  con::GotoXY(x & 0xFF, y & 0xFF);
  con::Write(text);
}

int16_t READ_INT() {
  READLINE();
  return syntax::ConvertNumber(Typed.LINE).value;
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
