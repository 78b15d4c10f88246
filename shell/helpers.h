#pragma once
// The simulator's own way of reading the keyboard and writing the screen. Every part of the simulator
// reads and writes through these, on the shell's console; they leave the last line typed and the last key
// read in LINE and KEY for the callers.
#include <cstdint>
#include <string_view>

#include "console/text.h"
#include "shell/shell.h"

namespace shell {

// Keys up to Enter, each stored in LINE (255 at most) and echoed at the cursor. There are no editing
// keys: Backspace and the other control characters are stored and written like any other, and a key
// without a character arrives as its two bytes. Enter is neither stored nor written.
void READLINE(Shell& s);
// One key, not echoed; it is also left in KEY.
uint8_t GETKEY(Shell& s);
// The text from (x, y), each taken as its low 8 bits; nothing around it is cleared.
void WRITE_SCREEN(Shell& s, int x, int y, std::string_view text);
// READLINE, then the number conversion of LINE (0 when it is no number).
int16_t READ_INT(Shell& s);
// The decimal form of value, padded on the left with blanks to width; never cut.
con::Str<255> INT_TO_STR(int value, int width);
// The text at (1, 25), then GETKEY. The row is not cleared first.
void MESSAGE(Shell& s, std::string_view text);

}  // namespace shell
