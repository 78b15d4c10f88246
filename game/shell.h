#pragma once
// The game's entry: the delay question, then game after game until the player declines another one, and
// the closing line below the last maze.
#include <cstdint>

#include "console/console.h"

namespace game {

inline constexpr const char* kDelayPrompt = "Delaytime (0..100): ";
inline constexpr const char* kReplayQuestion = "Wollen Sie nochmal spielen ? (J/N)  < >";
inline constexpr const char* kClosingLine = "E n d e   d e s   S p i e l s";

struct Glumbert;

// The whole program on its console; returns when the player declines another game.
void PlayGames(Glumbert& g);

// Asks for the delay on the top row until the answer is an unsigned whole number; its low 16 bits.
uint16_t AskDelaytime(con::Console& console);

}  // namespace game
