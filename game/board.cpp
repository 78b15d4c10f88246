#include "game/board.h"

#include <cstring>

#include "console/console.h"
#include "game/run.h"

namespace game {

BOARD_STATE BOARD;

namespace {

// The left halves of the picture's rows, drawn with R for the right half block, L for the left half
// block, # for the full block, o for a dot and a point for a blank.
constexpr const char* kHalfRows[9] = {
    "R#####################################",
    "R##.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.o.R#",
    "R##.o.R###################L.o.R#L.o.R#",
    "R##.o.o.o.o.o.o.o.o.o.o.o.o.o.R#L.o.R#",
    "R##.o.R#L.o.R#L.o.R#######L.o.R#L.o.R#",
    "R##.o.R#L.o.R#L.o.R#L.o.R#L.o.R#L.o.o.",
    "R##.o.R#L.o.R#L.o.R#L.o.R#L.o.R#L.o.R#",
    "R##.o.R#L.o.o.o.o.R#L.o.R#L.o.o.o.o.R#",
    "..o.o.R#L.o.R#L.o.o.o.o.o.o.o.R#L.o.o.",
};
// Which stored half row each board row shows: the seventh serves twice.
constexpr int kBoardRowSource[BILD_ROWS + 1] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 9};

uint8_t FromLegend(char c) {
  switch (c) {
    case 'R': return RIGHT_HALF;
    case 'L': return LEFT_HALF;
    case '#': return FULL_BLOCK;
    case 'o': return DOT;
    default: return ' ';
  }
}

// The right half mirrors the left, so a half block turns to face the other way.
uint8_t Mirrored(uint8_t c) {
  if (c == LEFT_HALF) return RIGHT_HALF;
  if (c == RIGHT_HALF) return LEFT_HALF;
  return c;
}

bool IsWall(uint8_t c) { return c == FULL_BLOCK || c == LEFT_HALF || c == RIGHT_HALF; }

void DrawBoardRow(int r) {
  const con::Str<80>& row = BOARD.BILD[r];
  for (int i = 0; i < row.size(); ++i) {
    uint8_t c = row.byte(i);
    con::TextColor(c == DOT ? con::YELLOW : con::RED);
    con::WriteChar(c);
  }
  con::WriteChar(13);
  con::WriteChar(10);
}

}  // namespace

void ResetBoard() {
  for (auto& row : BOARD.BILD) row.clear();
  std::memset(BOARD.FELD, CELL_WALL, sizeof BOARD.FELD);
  BOARD.MAXPKT = 0;
}

void FIRSTINIT() {
  for (int r = 1; r <= BILD_ROWS; ++r) {
    con::Str<80>& row = BOARD.BILD[r];
    row.clear();
    const char* half = kHalfRows[kBoardRowSource[r] - 1];
    for (int j = 0; j < FELD_COLS; ++j) row.push_back(static_cast<char>(FromLegend(half[j])));
    for (int j = FELD_COLS - 1; j >= 1; --j) row.push_back(static_cast<char>(Mirrored(row.byte(j - 1))));
  }
}

void BILD_MALEN() {
  con::ClrScr();
  con::TextColor(con::WHITE);
  con::GotoXY(26, 1);
  con::Write(TITLE);

  con::GotoXY(1, 4);
  for (int r = 1; r <= BILD_ROWS; ++r) DrawBoardRow(r);
  for (int r = BILD_ROWS - 1; r >= 1; --r) DrawBoardRow(r);

  con::TextColor(con::RED);
  con::GotoXY(1, 23);
  con::Write("Punkte : ");
  con::GotoXY(30, 23);
  con::Write("Level : ");
  con::GotoXY(62, 23);
  con::Write("Rekord : ");
  con::TextColor(con::WHITE);
  con::WriteNum(RUN.REKORD);

  for (int i = 0; CREDIT[i] != '\0'; ++i) {
    con::GotoXY(77, 4 + i);
    con::WriteChar(static_cast<uint8_t>(CREDIT[i]));
  }
}

void INIT() {
  BOARD.MAXPKT = 292;
  std::memset(BOARD.FELD, CELL_WALL, sizeof BOARD.FELD);
  for (int r = 1; r <= BILD_ROWS; ++r) {
    for (int c = 1; c <= FELD_COLS; ++c) {
      const con::Str<80>& row = BOARD.BILD[r];
      int i = 2 * c - 2;
      // Before FIRSTINIT there is no picture: the grid stays wall.
      int8_t value = i < row.size() && !IsWall(row.byte(i)) ? CELL_DOT : CELL_WALL;
      BOARD.FELD[c][r] = value;
      BOARD.FELD[c][20 - r] = value;
    }
  }
}

void CURSOR(uint8_t, uint8_t) {}

int8_t Feld(int c, int r) {
  if (c < 0 || c > FELD_COLS + 1 || r < 0 || r > FELD_ROWS + 1) return CELL_WALL;
  return BOARD.FELD[c][r];
}

void SetFeld(int c, int r, int8_t value) {
  if (c < 1 || c > FELD_COLS || r < 1 || r > FELD_ROWS) return;
  BOARD.FELD[c][r] = value;
}

}  // namespace game
