/*
 * Keyboard and screen calls over the console that share one global: READ_INT converts the LINE
 * READLINE has just refilled, and MESSAGE waits through GETKEY, so a caller must use Typed before
 * the next read.
 */
#include "shell/helpers.h"

#include "console/console.h"
#include "console/number_text.h"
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
  // Only the low byte counts: x = 257 lands in column 1.
  con::GotoXY(x & 0xFF, y & 0xFF);
  con::Write(text);
}

int16_t READ_INT() {
  READLINE();
  return syntax::ConvertNumber(Typed.LINE).value;
}

con::Str<255> INT_TO_STR(int value, int width) { return con::DecimalText<255>(value, width); }

void MESSAGE(std::string_view text) {
  con::GotoXY(1, 25);
  con::Write(text);
  GETKEY();
}

}  // namespace shell
