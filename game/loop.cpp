/*
 * Runs a whole game on the shared Glumbert value: LAUFEN resets the counters, then alternates one
 * level setup with ticks until the level is over. A tick moves the runner first and the monsters
 * after it, so they chase the runner's new cell. The value kEscape in the key field is the one
 * signal that ends a game, whether typed or set by a catch. The score runs on across levels, and
 * the end of a level is derived from it.
 */
#include "game/loop.h"

#include "console/console.h"
#include "game/board.h"
#include "game/glumbert.h"

namespace game {
namespace {

constexpr Position kRunnerStart = {3, 2};
constexpr Position kMonsterStart[kMonsters + 1] = {{0, 0}, {36, 18}, {36, 2}, {3, 18}, {20, 10}};

constexpr uint8_t kRunner[] = {0xAE, 0xF0, 0xAF};
constexpr uint8_t kMonster[] = {0xCC, 0xCD, 0xB9};

constexpr unsigned kTickMillis = 30;
constexpr unsigned kSoundDot = 1000;
constexpr unsigned kSoundNoDot = 100;

void Figure(con::Console& console, const uint8_t (&chars)[3]) {
  for (uint8_t c : chars) console.WriteChar(c);
}

bool IsCursorKey(uint8_t scan) {
  return scan == kScanUp || scan == kScanLeft || scan == kScanRight || scan == kScanDown;
}

// Ticks monster i waits between its steps at the current level; from level 9 on it is 0 or less, and the
// monster steps in every tick.
int16_t MonsterWait(const GameState& game, int i) {
  int ticks = i * (10 - game.level);
  return static_cast<int16_t>(ticks < 0 ? 0 : ticks);
}

bool OnRunner(const GameState& game, const Position& f) { return f.c == game.runner.c && f.r == game.runner.r; }

// A monster that leaves a cell it shared with another one draws that cell as empty or dotted: the other
// monster is drawn again, so it does not vanish from view until its own next step.
void RedrawOthersAt(Glumbert& g, int i, int c, int r) {
  for (int j = 1; j <= kMonsters; ++j)
    if (j != i && g.game.monsters[j].c == c && g.game.monsters[j].r == r) MALE_MONSTER(g, c, r, 1);
}

}  // namespace

void READCHAR(Glumbert& g, uint8_t& ch) {
  ch = g.console.ReadKey();
  // A zero followed by a waiting byte marks an extended key. FKEY is needed because the codes
  // overlap: 72 is both cursor up and the letter H.
  if (ch == 0 && g.console.KeyPressed()) {
    ch = g.console.ReadKey();
    g.game.FKEY = true;
  } else {
    g.game.FKEY = false;
  }
}

void MALE_LAEUFER(Glumbert& g, int c, int r, int mode) {
  g.console.GotoXY(FigureColumn(c), ScreenRow(r));
  if (mode == 0) g.console.Write("   ");
  else if (mode == 1) Figure(g.console, kRunner);
}

void MALE_MONSTER(Glumbert& g, int c, int r, int mode) {
  con::Console& console = g.console;
  console.GotoXY(FigureColumn(c), ScreenRow(r));
  if (mode == 0) {
    if (g.board.Feld(c, r) == kCellDot) {
      console.TextColor(con::kYellow);
      console.WriteChar(' ');
      console.WriteChar(kDot);
      console.WriteChar(' ');
      // Figures are drawn in the current colour, so white must be restored here.
      console.TextColor(con::kWhite);
    } else {
      console.Write("   ");
    }
  } else if (mode == 1) {
    Figure(console, kMonster);
  }
}

void MONSTER_NEU(Glumbert& g, int16_t& mc, int16_t& mr, int tc, int tr) {
  const BoardState& b = g.board;
  MALE_MONSTER(g, mc, mr, 0);
  // The column moves first, and the row tests use the new column. From (36, 18) towards (3, 2) the
  // monster goes to (35, 18) and then stays in row 18, because (35, 17) is wall.
  if (mc < tc && b.Feld(mc + 1, mr) != kCellWall) ++mc;
  if (mc > tc && b.Feld(mc - 1, mr) != kCellWall) --mc;
  if (mr < tr && b.Feld(mc, mr + 1) != kCellWall) ++mr;
  if (mr > tr && b.Feld(mc, mr - 1) != kCellWall) --mr;
  MALE_MONSTER(g, mc, mr, 1);
}

void MoveRunner(const BoardState& b, int16_t& c, int16_t& r, uint8_t scan) {
  switch (scan) {
    case kScanUp:
      if (b.Feld(c, r - 1) != kCellWall) --r;
      break;
    case kScanDown:
      if (b.Feld(c, r + 1) != kCellWall) ++r;
      break;
    case kScanLeft:
      if (b.Feld(c - 1, r) != kCellWall) {
        --c;
        // Column 1 is open only in the tunnel row, so a step left from column 2 lands on column 37
        // at once.
        if (c < 2) c = 37;
      }
      break;
    case kScanRight:
      if (b.Feld(c + 1, r) != kCellWall) {
        ++c;
        if (c > 37) c = 2;
      }
      break;
    default:
      break;
  }
}

void StartGame(Glumbert& g) {
  g.game.score = 0;
  g.game.level = -1;
  // Without this, the Escape that ended the previous game would still be set and could end the new
  // one after its first tick.
  g.game.key = 0;
}

void StartLevel(Glumbert& g) {
  GameState& game = g.game;
  con::Console& c = g.console;
  INIT(g);
  BILD_MALEN(g);
  // Must precede the loop below, since MonsterWait reads the level.
  ++game.level;

  game.runner = kRunnerStart;
  for (int i = 1; i <= kMonsters; ++i) {
    MonsterState& m = game.monsters[i];
    m.c = kMonsterStart[i].c;
    m.r = kMonsterStart[i].r;
    m.wait = MonsterWait(game, i);
    MALE_MONSTER(g, m.c, m.r, 1);
  }

  ++game.score;  // the start cell counts as eaten
  MALE_LAEUFER(g, game.runner.c, game.runner.r, 1);
  g.board.SetFeld(game.runner.c, game.runner.r, kCellEmpty);

  c.GotoXY(10, 23);
  c.WriteNum(game.score);
  c.GotoXY(39, 23);
  c.WriteNum(game.level);

  // Keys typed while the level was being set up move nothing; a waiting Escape still ends the game.
  while (c.KeyPressed()) READCHAR(g, game.key);
}

void Tick(Glumbert& g) {
  GameState& game = g.game;
  con::Console& c = g.console;
  Position& l = game.runner;
  if (c.KeyPressed()) {
    READCHAR(g, game.key);
    if (game.FKEY && IsCursorKey(game.key)) {
      MALE_LAEUFER(g, l.c, l.r, 0);
      MoveRunner(g.board, l.c, l.r, game.key);
      MALE_LAEUFER(g, l.c, l.r, 1);
      if (g.board.Feld(l.c, l.r) == kCellDot) {
        ++game.score;
        g.board.SetFeld(l.c, l.r, kCellEmpty);
        c.Sound(kSoundDot);
      } else {
        c.Sound(kSoundNoDot);
      }
      c.GotoXY(10, 23);
      c.WriteNum(game.score);
    }
  }
  c.Delay(kTickMillis);
  c.NoSound();

  for (int i = 1; i <= kMonsters; ++i) {
    c.Delay(g.DELAYTIME);
    MonsterState& m = game.monsters[i];
    // A wait of n means a step on tick n + 1: at level 0 monster 1 waits 10 ticks and steps on the
    // eleventh.
    if (--m.wait < 0) {
      m.wait = MonsterWait(game, i);
      int16_t mc = m.c, mr = m.r;
      MONSTER_NEU(g, m.c, m.r, l.c, l.r);
      if (m.c != mc || m.r != mr) RedrawOthersAt(g, i, mc, mr);
    }
    // Checked even when the monster did not step, so a runner who walks onto a waiting monster is
    // caught too.
    if (OnRunner(game, m)) game.key = kEscape;
  }
}

bool LevelOver(const Glumbert& g) {
  // With MAXPKT at 292, levels end at 292, 584 and so on; the start cell's point lifts the score
  // off the multiple before the next check.
  return g.game.key == kEscape || (g.board.MAXPKT > 0 && g.game.score % g.board.MAXPKT == 0);
}

void UpdateRecord(Glumbert& g) {
  if (g.REKORD < g.game.score) g.REKORD = g.game.score;
}

void LAUFEN(Glumbert& g) {
  StartGame(g);
  for (;;) {
    StartLevel(g);
    do Tick(g);
    while (!LevelOver(g));
    UpdateRecord(g);
    if (g.game.key == kEscape) return;
  }
}

}  // namespace game
