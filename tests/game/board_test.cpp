// The maze picture, the playing screen and the grid derived from the picture.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/scripted.h"
#include "game/board.h"
#include "game/loop.h"
#include "game/glumbert.h"
#include "game/shell.h"
#include "tests/game/game_fixture.h"


namespace {

// SetUp builds the picture and then fills the grid, so each test starts with walls in place and a
// dot in every open cell.
class BoardTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    // Must come before INIT: the grid is derived from the picture, and INIT on its own leaves it
    // all wall.
    game::FIRSTINIT(g());
    game::INIT(g());
  }
  // Counts every cell that is not wall, so a cell whose dot has been eaten still counts as open.
  int OpenCells() {
    int open = 0;
    for (int c = 1; c <= game::kFeldCols; ++c)
      for (int r = 1; r <= game::kFeldRows; ++r) open += g().board.Feld(c, r) != game::kCellWall;
    return open;
  }
};

TEST_F(BoardTest, EveryBoardRowIsItsMirrorImageWithTheHalfBlocksTurned) {
  for (int r = 1; r <= game::kBildRows; ++r) {
    const auto& row = g().board.BILD[r];
    ASSERT_EQ(row.size(), game::kBildWidth) << "board row " << r;
    // Character j is byte j - 1 and its mirror image byte 75 - j: 1 pairs bytes 0 and 74, 37 pairs
    // bytes 36 and 38. Byte 37 is the axis and has no partner.
    for (int j = 1; j <= 37; ++j) {
      uint8_t left = row.byte(j - 1), right = row.byte(75 - j);
      uint8_t expected = left == game::kLeftHalf ? game::kRightHalf : left == game::kRightHalf ? game::kLeftHalf : left;
      EXPECT_EQ(right, expected) << "board row " << r << ", character " << j;
    }
  }
  // Board row 1: a right half block, 73 full blocks, a left half block.
  std::string first = std::string(g().board.BILD[1].view());
  EXPECT_EQ(first, "\xDE" + std::string(73, '\xDB') + "\xDD");
  // Board rows 7 and 9 show the same stored row; row 10 is open at both edges.
  EXPECT_EQ(g().board.BILD[7].view(), g().board.BILD[9].view());
  std::string middle = std::string(g().board.BILD[10].view());
  EXPECT_EQ(middle.substr(0, 2), "  ");
  EXPECT_EQ(middle.substr(73, 2), "  ");
}

// The two cells out of reach are the tunnel's ends, columns 1 and 38 of row 10: the runner wraps
// between columns 2 and 37 without standing on them.
TEST_F(BoardTest, TheGridHas294OpenCellsOfWhichTheRunnerReaches292) {
  EXPECT_EQ(OpenCells(), 294);
  int dots = 0;
  for (int c = 1; c <= game::kFeldCols; ++c)
    for (int r = 1; r <= game::kFeldRows; ++r) dots += g().board.Feld(c, r) == game::kCellDot;
  EXPECT_EQ(dots, 294) << "every open cell starts with a dot";
  EXPECT_EQ(g().board.MAXPKT, 292);

  // Every cell the runner's moves reach from its start cell.
  bool seen[game::kFeldCols + 2][game::kFeldRows + 2] = {};
  std::deque<std::pair<int16_t, int16_t>> todo{{3, 2}};
  seen[3][2] = true;
  int reached = 0;
  while (!todo.empty()) {
    auto [c, r] = todo.front();
    todo.pop_front();
    ++reached;
    EXPECT_TRUE(c >= 2 && c <= 37) << "the runner stood in column " << c;
    // Its figure covers the blanks on either side of the cell, never a wall.
    const auto& row = g().board.BILD[r <= 10 ? r : 20 - r];
    // The centre of cell c is byte 2c - 2 of the picture row, so column 3 has its centre at byte 4
    // and the blanks at bytes 3 and 5. Grid rows below 10 use the stored rows again: row 18 reads
    // row 2.
    EXPECT_EQ(row.byte(2 * c - 3), ' ') << c << "," << r;
    EXPECT_EQ(row.byte(2 * c - 1), ' ') << c << "," << r;
    for (uint8_t scan : {game::kScanUp, game::kScanDown, game::kScanLeft, game::kScanRight}) {
      int16_t nc = c, nr = r;
      game::MoveRunner(g().board, nc, nr, scan);
      // A blocked move leaves nc and nr as they were, so this drops it along with cells already
      // visited. Marking on entry to the queue makes each cell count once.
      if (!seen[nc][nr]) {
        seen[nc][nr] = true;
        todo.push_back({nc, nr});
      }
    }
  }
  EXPECT_EQ(reached, g().board.MAXPKT);
}

TEST_F(BoardTest, TheGridIsSymmetricWalledAndOpenOnlyAtTheTunnel) {
  for (int c = 1; c <= game::kFeldCols; ++c) {
    for (int r = 1; r <= game::kFeldRows; ++r) {
      EXPECT_EQ(g().board.Feld(c, r), g().board.Feld(c, 20 - r)) << c << "," << r;
      EXPECT_EQ(g().board.Feld(c, r), g().board.Feld(39 - c, r)) << c << "," << r;
    }
  }
  for (int c = 1; c <= game::kFeldCols; ++c) {
    EXPECT_EQ(g().board.Feld(c, 1), game::kCellWall);
    EXPECT_EQ(g().board.Feld(c, 19), game::kCellWall);
  }
  for (int r = 1; r <= game::kFeldRows; ++r) {
    int8_t edge = r == 10 ? game::kCellDot : game::kCellWall;
    EXPECT_EQ(g().board.Feld(1, r), edge) << "row " << r;
    EXPECT_EQ(g().board.Feld(38, r), edge) << "row " << r;
  }
  // The frame around the grid, and anything beyond it, is wall.
  for (auto [c, r] : {std::pair{0, 10}, {39, 10}, {20, 0}, {20, 20}, {-5, 3}, {100, 100}})
    EXPECT_EQ(g().board.Feld(c, r), game::kCellWall) << c << "," << r;
}

// The runner starts at 3,2 and the monsters in the other four cells; setting up the grid leaves
// their dots in place.
TEST_F(BoardTest, TheStartCellsAreDots) {
  for (auto [c, r] : {std::pair{3, 2}, {36, 2}, {3, 18}, {36, 18}, {20, 10}})
    EXPECT_EQ(g().board.Feld(c, r), game::kCellDot) << c << "," << r;
}

TEST_F(BoardTest, InitPutsEveryDotBack) {
  g().board.SetFeld(3, 2, game::kCellEmpty);
  g().board.SetFeld(20, 10, game::kCellEmpty);
  game::INIT(g());
  EXPECT_EQ(g().board.Feld(3, 2), game::kCellDot);
  EXPECT_EQ(g().board.Feld(20, 10), game::kCellDot);
  // This count cannot tell a dot from an eaten cell; it shows that the walls are unchanged, while
  // the two checks above show the dots.
  EXPECT_EQ(OpenCells(), 294);
}

TEST_F(BoardTest, BeforeThePictureIsBuiltTheGridIsAllWall) {
  // Replaces the program SetUp prepared with one on which FIRSTINIT has not run.
  Fresh(keys);
  game::INIT(g());
  EXPECT_EQ(OpenCells(), 0);
}

TEST_F(BoardTest, ThePlayingScreen) {
  g().REKORD = 1234;
  console().TextColor(con::kGreen);
  console().WriteChar('x');  // left over from before: cleared away
  game::BILD_MALEN(g());
  const con::Screen& s = console().Model();

  EXPECT_EQ(RowText(1), "                         G  L  U  M  -  B  E  R  T");
  EXPECT_EQ(s.RowForegrounds(1).substr(25, 25), std::string(25, 'F'));
  EXPECT_EQ(RowText(2), "");
  EXPECT_EQ(RowText(3), "");

  // The picture on rows 4 to 22, symmetric about row 13; the credit column beside it.
  for (int row = 4; row <= 22; ++row) {
    // Ten stored rows make nineteen on screen: row 13 shows board row 10, row 14 shows 9 again,
    // and row 22 ends on 1.
    int board_row = row <= 13 ? row - 3 : 23 - row;
    const auto& bild = g().board.BILD[board_row];
    std::string fg = s.RowForegrounds(row);
    for (int col = 1; col <= game::kBildWidth; ++col) {
      uint8_t ch = bild.byte(col - 1);
      ASSERT_EQ(s.At(col, row).ch, ch) << col << "," << row;
      ASSERT_EQ(fg[col - 1], ch == game::kDot ? 'E' : '4') << col << "," << row;  // blanks in red too
    }
    EXPECT_EQ(s.At(77, row).ch, static_cast<uint8_t>(game::kCredit[row - 4]));
    EXPECT_EQ(fg[76], 'F');
  }
  EXPECT_EQ(std::string(game::kCredit).size(), 19u);

  std::string labels(80, ' ');
  // Each label replaces as many blanks as it has characters, so the row stays 80 wide. Score and
  // level have no figures yet; only the record is drawn with its number.
  labels.replace(0, 9, "Punkte : ").replace(29, 8, "Level : ").replace(61, 13, "Rekord : 1234");
  EXPECT_EQ(s.Row(23), labels);
  std::string fg = s.RowForegrounds(23);
  EXPECT_EQ(fg.substr(0, 9), "444444444");
  EXPECT_EQ(fg.substr(29, 8), "44444444");
  EXPECT_EQ(fg.substr(61, 9), "444444444");
  EXPECT_EQ(fg.substr(70, 4), "FFFF");
  // Left in white for the figures that follow.
  EXPECT_EQ(con::Foreground(s.attr), con::kWhite);
}

}  // namespace
