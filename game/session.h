#pragma once
// What lasts from one game to the next in a run of the program: the delay the player chose, the best
// score so far and the last answer to the replay question. The game shell owns it; the board shows the
// record and the game loop raises it.
#include <cstdint>

namespace game {

struct SessionState {
  uint16_t DELAYTIME = 0;  // milliseconds waited before each monster's turn
  int32_t REKORD = 0;      // the best score of the run
  uint8_t CH = 0;          // the last answer to the replay question
};
extern SessionState Session;

void ResetSession();

}  // namespace game
