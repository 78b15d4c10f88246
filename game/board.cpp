#include "game/board.h"

#include <cstring>

#include "console/console.h"
#include "game/session.h"

namespace game {

BoardState Board;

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
constexpr int kBoardRowSource[kBildRows + 1] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 9};

uint8_t FromLegend(char c) {
  switch (c) {
    case 'R': return kRightHalf;
    case 'L': return kLeftHalf;
    case '#': return kFullBlock;
    case 'o': return kDot;
    default: return ' ';
  }
}

// The right half mirrors the left, so a half block turns to face the other way.
uint8_t Mirrored(uint8_t c) {
  if (c == kLeftHalf) return kRightHalf;
  if (c == kRightHalf) return kLeftHalf;
  return c;
}

bool IsWall(uint8_t c) { return c == kFullBlock || c == kLeftHalf || c == kRightHalf; }

void DrawBoardRow(int r) {
  const con::Str<80>& row = Board.BILD[r];
  for (int i = 0; i < row.size(); ++i) {
    uint8_t c = row.byte(i);
    con::TextColor(c == kDot ? con::kYellow : con::kRed);
    con::WriteChar(c);
  }
  con::WriteChar(13);
  con::WriteChar(10);
}

}  // namespace

void ResetBoard() {
  for (auto& row : Board.BILD) row.clear();
  std::memset(Board.FELD, kCellWall, sizeof Board.FELD);
  Board.MAXPKT = 0;
}

void FIRSTINIT() {
  for (int r = 1; r <= kBildRows; ++r) {
    con::Str<80>& row = Board.BILD[r];
    row.clear();
    const char* half = kHalfRows[kBoardRowSource[r] - 1];
    for (int j = 0; j < kFeldCols; ++j) row.push_back(static_cast<char>(FromLegend(half[j])));
    for (int j = kFeldCols - 1; j >= 1; --j) row.push_back(static_cast<char>(Mirrored(row.byte(j - 1))));
  }
}

void BILD_MALEN() {
  con::ClrScr();
  con::TextColor(con::kWhite);
  con::GotoXY(26, 1);
  con::Write(kTitle);

  con::GotoXY(1, 4);
  for (int r = 1; r <= kBildRows; ++r) DrawBoardRow(r);
  for (int r = kBildRows - 1; r >= 1; --r) DrawBoardRow(r);

  con::TextColor(con::kRed);
  con::GotoXY(1, 23);
  con::Write("Punkte : ");
  con::GotoXY(30, 23);
  con::Write("Level : ");
  con::GotoXY(62, 23);
  con::Write("Rekord : ");
  con::TextColor(con::kWhite);
  con::WriteNum(Session.REKORD);

  for (int i = 0; kCredit[i] != '\0'; ++i) {
    con::GotoXY(77, 4 + i);
    con::WriteChar(static_cast<uint8_t>(kCredit[i]));
  }
}

void INIT() {
  Board.MAXPKT = 292;
  std::memset(Board.FELD, kCellWall, sizeof Board.FELD);
  for (int r = 1; r <= kBildRows; ++r) {
    for (int c = 1; c <= kFeldCols; ++c) {
      const con::Str<80>& row = Board.BILD[r];
      int i = 2 * c - 2;
      // Before FIRSTINIT there is no picture: the grid stays wall.
      int8_t value = i < row.size() && !IsWall(row.byte(i)) ? kCellDot : kCellWall;
      Board.FELD[c][r] = value;
      Board.FELD[c][20 - r] = value;
    }
  }
}

void CURSOR(uint8_t, uint8_t) {}

int8_t Feld(int c, int r) {
  if (c < 0 || c > kFeldCols + 1 || r < 0 || r > kFeldRows + 1) return kCellWall;
  return Board.FELD[c][r];
}

void SetFeld(int c, int r, int8_t value) {
  if (c < 1 || c > kFeldCols || r < 1 || r > kFeldRows) return;
  Board.FELD[c][r] = value;
}

}  // namespace game
