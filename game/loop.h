#pragma once
// One game: level after level on the maze, the runner steered with the cursor keys, four monsters closing
// in on it by a greedy rule at their own pace, until a monster reaches the runner or Escape is pressed.
#include <cstdint>

namespace game {

inline constexpr int kMonsters = 4;
inline constexpr uint8_t kEscape = 27;
// Scan codes of the cursor keys.
inline constexpr uint8_t kScanUp = 72;
inline constexpr uint8_t kScanLeft = 75;
inline constexpr uint8_t kScanRight = 77;
inline constexpr uint8_t kScanDown = 80;

struct Position {
  int16_t c = 0;  // column of its cell, 1 to 38
  int16_t r = 0;  // row of its cell, 1 to 19
};

struct MonsterState : Position {
  int16_t wait = 0;  // ticks it still waits before its next step
};

struct GameState {
  // Kept in 32 bits: a score past 32767 goes on counting instead of turning negative.
  int32_t score = 0;  // cells eaten in this game, over all levels
  int16_t level = -1;  // raised at every level start, so the first level is level 0
  Position runner;
  MonsterState monsters[kMonsters + 1];  // monsters 1 to 4; entry 0 is unused
  uint8_t key = 0;  // the last key read; kEscape ends the game
  bool FKEY = false;  // the last key READCHAR read was an extended one (key is its scan code)
};

struct Glumbert;
struct BoardState;

// Plays one game; returns when it is over. Raises the record.
void LAUFEN(Glumbert& g);
// The pieces of a game, in the order LAUFEN runs them.
void StartGame(Glumbert& g);     // score 0, level -1, no key
void StartLevel(Glumbert& g);    // a fresh maze, the figures on their start cells, waiting keys swallowed
void Tick(Glumbert& g);          // one tick: at most one key, then the monsters' turns
bool LevelOver(const Glumbert& g);  // after a tick: Escape or a monster on the runner, or every dot eaten
void UpdateRecord(Glumbert& g);  // the record becomes the score when the score is higher

// One key from the console: a character, or the scan code of an extended key with FKEY set.
void READCHAR(Glumbert& g, uint8_t& ch);
// Mode 0 writes the empty cell, 1 the runner; any other mode nothing.
void MALE_LAEUFER(Glumbert& g, int c, int r, int mode);
// Mode 0 writes the cell as it is under the monster (its dot, if not eaten), 1 the monster; other modes
// nothing.
void MALE_MONSTER(Glumbert& g, int c, int r, int mode);
// One step of a monster towards the target: a column and a row at most, never through a wall.
void MONSTER_NEU(Glumbert& g, int16_t& mc, int16_t& mr, int tc, int tr);
// The runner's move for a cursor key's scan code, with the tunnel of row 10; no drawing.
void MoveRunner(const BoardState& board, int16_t& c, int16_t& r, uint8_t scan);

}  // namespace game
