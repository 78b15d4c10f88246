#pragma once
// The maze: its picture, built once from the stored half rows; the playing screen, drawn afresh at every
// level start; and the grid of cells on which the runner and the monsters move.
#include <cstdint>

#include "console/text.h"

namespace game {

inline constexpr int kBildRows = 10;    // the top half of the picture, its middle row included
inline constexpr int kBildWidth = 75;   // a stored half row of 38 and its mirror image of 37
inline constexpr int kFeldCols = 38;
inline constexpr int kFeldRows = 19;

// Code page 437 characters of the picture.
inline constexpr uint8_t kFullBlock = 0xDB;
inline constexpr uint8_t kLeftHalf = 0xDD;
inline constexpr uint8_t kRightHalf = 0xDE;
inline constexpr uint8_t kDot = 0xFE;

// Values of a cell.
inline constexpr int8_t kCellWall = -1;
inline constexpr int8_t kCellEmpty = 0;
inline constexpr int8_t kCellDot = 1;

// The title on row 1 and the credit column at the right of the maze, one character a row.
inline constexpr const char* kTitle = "G  L  U  M  -  B  E  R  T";
inline constexpr const char* kCredit = "GLUMBERT-MAZE-CHASE";

// At program start there is no picture and no grid (every cell wall).
struct BoardState {
  BoardState();

  con::Str<80> BILD[kBildRows + 1];  // board rows 1 to 10; row 0 is unused
  // FELD[c][r] for the cells c = 1 to 38, r = 1 to 19. Around them lies a frame of wall (columns 0 and 39,
  // rows 0 and 20), so looking at a neighbour of any cell stays inside the array.
  int8_t FELD[kFeldCols + 2][kFeldRows + 2];
  int16_t MAXPKT = 0;  // the points a level is worth: the cells the runner can reach

  // The value of cell (c, r); anything outside the grid and its frame reads as wall.
  int8_t Feld(int c, int r) const;
  void SetFeld(int c, int r, int8_t value);
};

struct Glumbert;

// Builds the picture from the stored half rows. Once, before the first game.
void FIRSTINIT(Glumbert& g);
// Clears the screen and draws the playing screen; leaves the colour at white for the figures.
void BILD_MALEN(Glumbert& g);
// Derives the grid from the picture, every dot back in place, and sets MAXPKT.
void INIT(Glumbert& g);
// A cursor-shape request (start and end scan line); it has no effect on this console.
void CURSOR(uint8_t start, uint8_t end);

// Where the three-character figure of cell (c, r) begins on the screen.
inline int FigureColumn(int c) { return 2 * c - 2; }
inline int ScreenRow(int r) { return r + 3; }

}  // namespace game
