#include "game/board.h"

#include <cstring>

#include "console/console.h"
#include "game/glumbert.h"

namespace game {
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

void DrawBoardRow(Glumbert& g, int r) {
  const con::Str<80>& row = g.board.BILD[r];
  for (int i = 0; i < row.size(); ++i) {
    uint8_t c = row.byte(i);
    g.console.TextColor(c == kDot ? con::kYellow : con::kRed);
    g.console.WriteChar(c);
  }
  g.console.WriteChar(13);
  g.console.WriteChar(10);
}

}  // namespace

BoardState::BoardState() { std::memset(FELD, kCellWall, sizeof FELD); }

void FIRSTINIT(Glumbert& g) {
  for (int r = 1; r <= kBildRows; ++r) {
    con::Str<80>& row = g.board.BILD[r];
    row.clear();
    const char* half = kHalfRows[kBoardRowSource[r] - 1];
    for (int j = 0; j < kFeldCols; ++j) row.push_back(static_cast<char>(FromLegend(half[j])));
    for (int j = kFeldCols - 1; j >= 1; --j) row.push_back(static_cast<char>(Mirrored(row.byte(j - 1))));
  }
}

void BILD_MALEN(Glumbert& g) {
  con::Console& c = g.console;
  c.ClrScr();
  c.TextColor(con::kWhite);
  c.GotoXY(26, 1);
  c.Write(kTitle);

  c.GotoXY(1, 4);
  for (int r = 1; r <= kBildRows; ++r) DrawBoardRow(g, r);
  for (int r = kBildRows - 1; r >= 1; --r) DrawBoardRow(g, r);

  c.TextColor(con::kRed);
  c.GotoXY(1, 23);
  c.Write("Punkte : ");
  c.GotoXY(30, 23);
  c.Write("Level : ");
  c.GotoXY(62, 23);
  c.Write("Rekord : ");
  c.TextColor(con::kWhite);
  c.WriteNum(g.REKORD);

  for (int i = 0; kCredit[i] != '\0'; ++i) {
    c.GotoXY(77, 4 + i);
    c.WriteChar(static_cast<uint8_t>(kCredit[i]));
  }
}

void INIT(Glumbert& g) {
  BoardState& b = g.board;
  b.MAXPKT = 292;
  std::memset(b.FELD, kCellWall, sizeof b.FELD);
  for (int r = 1; r <= kBildRows; ++r) {
    for (int c = 1; c <= kFeldCols; ++c) {
      const con::Str<80>& row = b.BILD[r];
      int i = 2 * c - 2;
      // Before FIRSTINIT there is no picture: the grid stays wall.
      int8_t value = i < row.size() && !IsWall(row.byte(i)) ? kCellDot : kCellWall;
      b.FELD[c][r] = value;
      b.FELD[c][20 - r] = value;
    }
  }
}

void CURSOR(uint8_t, uint8_t) {}

int8_t BoardState::Feld(int c, int r) const {
  if (c < 0 || c > kFeldCols + 1 || r < 0 || r > kFeldRows + 1) return kCellWall;
  return FELD[c][r];
}

void BoardState::SetFeld(int c, int r, int8_t value) {
  if (c < 1 || c > kFeldCols || r < 1 || r > kFeldRows) return;
  FELD[c][r] = value;
}

}  // namespace game
