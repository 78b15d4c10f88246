#include "game/shell.h"

#include <cstdint>
#include <string_view>

#include "base/number.h"
#include "console/console.h"
#include "game/board.h"
#include "game/loop.h"
#include "game/session.h"

namespace game {

SessionState Session;

void ResetSession() { Session = SessionState{}; }

void Reset() {
  ResetBoard();
  ResetSession();
  ResetGame();
}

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

uint16_t AskDelaytime() {
  con::GotoXY(1, kPromptRow);
  con::Write(kDelayPrompt);
  for (;;) {
    uint16_t value = 0;
    bool blank = false;
    if (ParseDelay(con::ReadLn(), value, blank)) return value;
    if (blank) continue;  // Enter alone: the number may still come, on the next row
    // Not a number: the question stands again on its own row, the answers below it gone.
    int last = con::WhereY();
    for (int row = kPromptRow; row <= last; ++row) {
      con::GotoXY(1, row);
      con::ClrEol();
    }
    con::GotoXY(1, kPromptRow);
    con::Write(kDelayPrompt);
  }
}

void PlayGames() {
  con::NormVideo();
  con::ClrScr();
  Session.DELAYTIME = AskDelaytime();
  CURSOR(16, 16);
  FIRSTINIT();
  Session.REKORD = 0;
  do {
    LAUFEN();
    con::GotoXY(20, 25);
    con::Write(kReplayQuestion);
    con::WriteChar(7);
    con::WriteChar(8);
    con::WriteChar(8);
    // Only J and N answer, in either case; an extended key never does, whatever its scan code.
    for (;;) {
      READCHAR(Session.CH);
      Session.CH = con::UpperCase(Session.CH);
      if (!Game.FKEY && (Session.CH == 'J' || Session.CH == 'N')) break;
    }
  } while (Session.CH != 'N');
  con::GotoXY(20, 25);
  con::Write(kClosingLine);
  con::ClrEol();
  CURSOR(11, 12);
}

}  // namespace game
