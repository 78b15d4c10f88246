#pragma once
// One game: level after level on the maze, the runner steered with the cursor keys, four monsters closing
// in on it by a greedy rule at their own pace, until a monster reaches the runner or Escape is pressed.
#include <cstdint>

namespace game {

inline constexpr int MONSTERS = 4;
inline constexpr uint8_t ESCAPE = 27;
// Scan codes of the cursor keys.
inline constexpr uint8_t SCAN_UP = 72;
inline constexpr uint8_t SCAN_LEFT = 75;
inline constexpr uint8_t SCAN_RIGHT = 77;
inline constexpr uint8_t SCAN_DOWN = 80;

struct FIGUR {
  int16_t C = 0;  // column of its cell, 1 to 38
  int16_t R = 0;  // row of its cell, 1 to 19
};

struct MONSTER_STATE : FIGUR {
  int16_t WARTEN = 0;  // ticks it still waits before its next step
};

struct LAUF_STATE {
  // Kept in 32 bits: a score past 32767 goes on counting instead of turning negative.
  int32_t PUNKTE = 0;  // cells eaten in this game, over all levels
  int16_t LEVEL = -1;  // raised at every level start, so the first level is level 0
  FIGUR LAEUFER;
  MONSTER_STATE MONSTER[MONSTERS + 1];  // monsters 1 to 4; entry 0 is unused
  uint8_t TASTE = 0;  // the last key read; ESCAPE ends the game
  bool FKEY = false;  // the last key READCHAR read was an extended one (TASTE is its scan code)
};
extern LAUF_STATE LAUF;

void ResetLauf();

// Plays one game; returns when it is over. Raises the record.
void LAUFEN();
// The pieces of a game, in the order LAUFEN runs them.
void SPIELBEGINN();     // score 0, level -1, no key
void LEVELSTART();      // a fresh maze, the figures on their start cells, waiting keys swallowed
void TAKT();            // one tick: at most one key, then the monsters' turns
bool LEVELENDE();       // after a tick: Escape or a monster on the runner, or every dot eaten
void REKORD_UPD();      // the record becomes the score when the score is higher

// One key from the console: a character, or the scan code of an extended key with FKEY set.
void READCHAR(uint8_t& ch);
// Mode 0 writes the empty cell, 1 the runner; any other mode nothing.
void MALE_LAEUFER(int c, int r, int mode);
// Mode 0 writes the cell as it is under the monster (its dot, if not eaten), 1 the monster; other modes
// nothing.
void MALE_MONSTER(int c, int r, int mode);
// One step of a monster towards the target: a column and a row at most, never through a wall.
void MONSTER_NEU(int16_t& mc, int16_t& mr, int tc, int tr);
// The runner's move for a cursor key's scan code, with the tunnel of row 10; no drawing.
void LAEUFER_ZUG(int16_t& c, int16_t& r, uint8_t scan);

}  // namespace game
