#pragma once
// The whole of glumbert as one value, which main owns and hands down: the console it plays on, the maze,
// the game under way, and what lasts from one game to the next in a run of the program (the delay the
// player chose, the best score so far, the last answer to the replay question). A test makes a new one.
#include <cstdint>

#include "console/console.h"
#include "game/board.h"
#include "game/loop.h"

namespace game {

struct Glumbert {
  explicit Glumbert(con::Console& console) : console(console) {}
  Glumbert(const Glumbert&) = delete;
  Glumbert& operator=(const Glumbert&) = delete;

  con::Console& console;
  BoardState board;
  GameState game;
  uint16_t DELAYTIME = 0;  // milliseconds waited before each monster's turn
  int32_t REKORD = 0;      // the best score of the run
  uint8_t CH = 0;          // the last answer to the replay question
};

}  // namespace game
