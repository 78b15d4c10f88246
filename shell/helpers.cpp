/*
 * Puts the shell's keyboard input and screen output on its console, with line and number input
 * built on single key reads.
 */
#include "shell/helpers.h"

#include "console/console.h"
#include "console/number_text.h"
#include "syntax/number.h"

namespace shell {

void READLINE(Shell& s) {
  s.LINE.clear();
  for (;;) {
    s.KEY = s.console.ReadKey();
    if (s.KEY == con::kEnterCode) return;
    s.LINE.push_back(static_cast<char>(s.KEY));
    s.console.WriteChar(s.KEY);
  }
}

uint8_t GETKEY(Shell& s) {
  s.KEY = s.console.ReadKey();
  return s.KEY;
}

void WRITE_SCREEN(Shell& s, int x, int y, std::string_view text) {
  // Only the low byte counts, so 257 lands on 1.
  s.console.GotoXY(x & 0xFF, y & 0xFF);
  s.console.Write(text);
}

int16_t READ_INT(Shell& s) {
  READLINE(s);
  return syntax::ConvertNumber(s.LINE).value;
}

con::Str<255> INT_TO_STR(int value, int width) { return con::DecimalText<255>(value, width); }

// The key waited for overwrites KEY, while LINE keeps the last input.
void MESSAGE(Shell& s, std::string_view text) {
  s.console.GotoXY(1, 25);
  s.console.Write(text);
  GETKEY(s);
}

}  // namespace shell
