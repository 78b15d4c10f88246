#pragma once
// The game's entry: the delay question, then game after game until the player declines another one, and
// the closing line below the last maze.
#include <cstdint>

namespace game {

inline constexpr const char* kDelayPrompt = "Delaytime (0..100): ";
inline constexpr const char* kReplayQuestion = "Wollen Sie nochmal spielen ? (J/N)  < >";
inline constexpr const char* kClosingLine = "E n d e   d e s   S p i e l s";

// Every piece of the game's state back to program start.
void Reset();

// The whole program after the console is attached; returns when the player declines another game.
void PlayGames();

// Asks for the delay on the top row until the answer is an unsigned whole number; its low 16 bits.
uint16_t AskDelaytime();

}  // namespace game
