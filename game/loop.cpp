/*
 * Runs a maze chase from the first level to capture or Escape, with all progress held in the
 * shared Game and Board state. LAUFEN sets up a level, repeats Tick until LevelOver, then updates
 * the record and either returns or starts the next level. Within a tick the runner moves first and
 * the monsters then chase its new position. Capture is signalled by storing kEscape in Game.key,
 * so it ends the game just as the key does.
 */
#include "game/loop.h"

#include "console/console.h"
#include "game/board.h"
#include "game/session.h"

namespace game {

GameState Game;

namespace {

constexpr Position kRunnerStart = {3, 2};
constexpr Position kMonsterStart[kMonsters + 1] = {{0, 0}, {36, 18}, {36, 2}, {3, 18}, {20, 10}};

constexpr uint8_t kRunner[] = {0xAE, 0xF0, 0xAF};
constexpr uint8_t kMonster[] = {0xCC, 0xCD, 0xB9};

constexpr unsigned kTickMillis = 30;
constexpr unsigned kSoundDot = 1000;
constexpr unsigned kSoundNoDot = 100;

void Figure(const uint8_t (&chars)[3]) {
  for (uint8_t c : chars) con::WriteChar(c);
}

bool IsCursorKey(uint8_t scan) {
  return scan == kScanUp || scan == kScanLeft || scan == kScanRight || scan == kScanDown;
}

// Ticks monster i waits between its steps at the current level; from level 9 on it is 0 or less, and the
// monster steps in every tick.
int16_t MonsterWait(int i) {
  // A wait of n means a step on every (n+1)th tick. At level 0 monster 1 gets 10 and steps every
  // 11th tick, monster 4 gets 40; at level 10 the product reaches 0.
  int ticks = i * (10 - Game.level);
  return static_cast<int16_t>(ticks < 0 ? 0 : ticks);
}

bool OnRunner(const Position& f) { return f.c == Game.runner.c && f.r == Game.runner.r; }

// A monster that leaves a cell it shared with another one draws that cell as empty or dotted: the other
// monster is drawn again, so it does not vanish from view until its own next step.
void RedrawOthersAt(int i, int c, int r) {
  for (int j = 1; j <= kMonsters; ++j)
    if (j != i && Game.monsters[j].c == c && Game.monsters[j].r == r) MALE_MONSTER(c, r, 1);
}

}  // namespace

void ResetGame() { Game = GameState{}; }

void READCHAR(uint8_t& ch) {
  ch = con::ReadKey();
  // An extended key arrives as a zero byte with its scan code already waiting behind it.
  if (ch == 0 && con::KeyPressed()) {
    ch = con::ReadKey();
    Game.FKEY = true;
  } else {
    Game.FKEY = false;
  }
}

void MALE_LAEUFER(int c, int r, int mode) {
  con::GotoXY(FigureColumn(c), ScreenRow(r));
  if (mode == 0) con::Write("   ");
  else if (mode == 1) Figure(kRunner);
}

void MALE_MONSTER(int c, int r, int mode) {
  con::GotoXY(FigureColumn(c), ScreenRow(r));
  if (mode == 0) {
    if (Feld(c, r) == kCellDot) {
      con::TextColor(con::kYellow);
      con::WriteChar(' ');
      con::WriteChar(kDot);
      con::WriteChar(' ');
      con::TextColor(con::kWhite);
    } else {
      con::Write("   ");
    }
  } else if (mode == 1) {
    Figure(kMonster);
  }
}

void MONSTER_NEU(int16_t& mc, int16_t& mr, int tc, int tr) {
  MALE_MONSTER(mc, mr, 0);
  // The column moves first and the row is tested in the new column. From (36,18) towards (3,2) the
  // monster goes to column 35, where row 17 is wall, so it stays in row 18.
  if (mc < tc && Feld(mc + 1, mr) != kCellWall) ++mc;
  if (mc > tc && Feld(mc - 1, mr) != kCellWall) --mc;
  if (mr < tr && Feld(mc, mr + 1) != kCellWall) ++mr;
  if (mr > tr && Feld(mc, mr - 1) != kCellWall) --mr;
  MALE_MONSTER(mc, mr, 1);
}

void MoveRunner(int16_t& c, int16_t& r, uint8_t scan) {
  switch (scan) {
    case kScanUp:
      if (Feld(c, r - 1) != kCellWall) --r;
      break;
    case kScanDown:
      if (Feld(c, r + 1) != kCellWall) ++r;
      break;
    case kScanLeft:
      if (Feld(c - 1, r) != kCellWall) {
        --c;
        // Columns 1 and 38 are only passed through: left from column 2 lands on 37.
        if (c < 2) c = 37;
      }
      break;
    case kScanRight:
      if (Feld(c + 1, r) != kCellWall) {
        ++c;
        if (c > 37) c = 2;
      }
      break;
    default:
      break;
  }
}

void StartGame() {
  Game.score = 0;
  Game.level = -1;
  // A leftover kEscape from the previous game would end this one after its first tick.
  Game.key = 0;
}

void StartLevel() {
  INIT();
  BILD_MALEN();
  ++Game.level;

  Game.runner = kRunnerStart;
  for (int i = 1; i <= kMonsters; ++i) {
    MonsterState& m = Game.monsters[i];
    m.c = kMonsterStart[i].c;
    m.r = kMonsterStart[i].r;
    m.wait = MonsterWait(i);
    MALE_MONSTER(m.c, m.r, 1);
  }

  ++Game.score;  // the start cell counts as eaten
  MALE_LAEUFER(Game.runner.c, Game.runner.r, 1);
  SetFeld(Game.runner.c, Game.runner.r, kCellEmpty);

  con::GotoXY(10, 23);
  con::WriteNum(Game.score);
  con::GotoXY(39, 23);
  con::WriteNum(Game.level);

  // Keys typed while the level was being set up move nothing; a waiting Escape still ends the game.
  while (con::KeyPressed()) READCHAR(Game.key);
}

void Tick() {
  Position& l = Game.runner;
  if (con::KeyPressed()) {
    READCHAR(Game.key);
    // Without FKEY a typed H, which is also 72, would steer the runner up.
    if (Game.FKEY && IsCursorKey(Game.key)) {
      MALE_LAEUFER(l.c, l.r, 0);
      MoveRunner(l.c, l.r, Game.key);
      MALE_LAEUFER(l.c, l.r, 1);
      if (Feld(l.c, l.r) == kCellDot) {
        ++Game.score;
        SetFeld(l.c, l.r, kCellEmpty);
        con::Sound(kSoundDot);
      } else {
        con::Sound(kSoundNoDot);
      }
      con::GotoXY(10, 23);
      con::WriteNum(Game.score);
    }
  }
  con::Delay(kTickMillis);
  con::NoSound();

  for (int i = 1; i <= kMonsters; ++i) {
    // Waiting monsters delay too, so the tick's length doesn't depend on how many step.
    con::Delay(Session.DELAYTIME);
    MonsterState& m = Game.monsters[i];
    if (--m.wait < 0) {
      m.wait = MonsterWait(i);
      int16_t c = m.c, r = m.r;
      MONSTER_NEU(m.c, m.r, l.c, l.r);
      if (m.c != c || m.r != r) RedrawOthersAt(i, c, r);
    }
    // Tested even when the monster did not step, since the runner may have walked into it.
    if (OnRunner(m)) Game.key = kEscape;
  }
}

bool LevelOver() {
  // The score runs on across levels: with MAXPKT 292, level 0 goes from 1 to 292 and level 1 from
  // 293 to 584.
  return Game.key == kEscape || (Board.MAXPKT > 0 && Game.score % Board.MAXPKT == 0);
}

void UpdateRecord() {
  if (Session.REKORD < Game.score) Session.REKORD = Game.score;
}

void LAUFEN() {
  StartGame();
  for (;;) {
    StartLevel();
    do Tick();
    while (!LevelOver());
    UpdateRecord();
    if (Game.key == kEscape) return;
  }
}

}  // namespace game
