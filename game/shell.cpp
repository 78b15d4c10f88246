#include "game/shell.h"

#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "console/console.h"
#include "game/board.h"
#include "game/glumbert.h"
#include "game/loop.h"

namespace game {
namespace {

constexpr int kPromptRow = 1;

// The first whole number on the line, after blanks, with an optional plus sign; whatever follows it is
// dropped. Only its low 16 bits are kept, so no answer is too long. False when the line holds no number
// (letters, a minus sign); `blank` tells a line of nothing but blanks apart.
bool ParseDelay(const con::Line& line, uint16_t& value, bool& blank) {
  int i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  blank = i == line.size();
  if (blank) return false;
  if (line[i] == '+') ++i;
  int end = i;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  if (end == i) return false;
  // 10^16 is a multiple of 2^16, so the low 16 bits of a number are those of its last 16 digits.
  std::string_view digits = line.view().substr(static_cast<size_t>(i), static_cast<size_t>(end - i));
  if (digits.size() > 16) digits.remove_prefix(digits.size() - 16);
  uint64_t v = 0;
  base::ReadDecimal(digits, UINT64_MAX, v);
  value = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

uint16_t AskDelaytime(con::Console& c) {
  c.GotoXY(1, kPromptRow);
  c.Write(kDelayPrompt);
  for (;;) {
    uint16_t value = 0;
    bool blank = false;
    if (ParseDelay(c.ReadLn(), value, blank)) return value;
    if (blank) continue;  // Enter alone: the number may still come, on the next row
    // Not a number: the question stands again on its own row, the answers below it gone.
    int last = c.WhereY();
    for (int row = kPromptRow; row <= last; ++row) {
      c.GotoXY(1, row);
      c.ClrEol();
    }
    c.GotoXY(1, kPromptRow);
    c.Write(kDelayPrompt);
  }
}

void PlayGames(Glumbert& g) {
  con::Console& c = g.console;
  c.NormVideo();
  c.ClrScr();
  g.DELAYTIME = AskDelaytime(c);
  CURSOR(16, 16);
  FIRSTINIT(g);
  g.REKORD = 0;
  do {
    LAUFEN(g);
    c.GotoXY(20, 25);
    c.Write(kReplayQuestion);
    c.WriteChar(7);
    c.WriteChar(8);
    c.WriteChar(8);
    // Only J and N answer, in either case; an extended key never does, whatever its scan code.
    for (;;) {
      READCHAR(g, g.CH);
      g.CH = con::UpperCase(g.CH);
      if (!g.game.FKEY && (g.CH == 'J' || g.CH == 'N')) break;
    }
  } while (g.CH != 'N');
  c.GotoXY(20, 25);
  c.Write(kClosingLine);
  c.ClrEol();
  CURSOR(11, 12);
}

}  // namespace game
