#include "game/loop.h"

#include "console/console.h"
#include "game/board.h"
#include "game/run.h"

namespace game {

LAUF_STATE LAUF;

namespace {

constexpr FIGUR kRunnerStart = {3, 2};
constexpr FIGUR kMonsterStart[MONSTERS + 1] = {{0, 0}, {36, 18}, {36, 2}, {3, 18}, {20, 10}};

constexpr uint8_t kRunner[] = {0xAE, 0xF0, 0xAF};
constexpr uint8_t kMonster[] = {0xCC, 0xCD, 0xB9};

constexpr unsigned kTickMillis = 30;
constexpr unsigned kSoundDot = 1000;
constexpr unsigned kSoundNoDot = 100;

void Figure(const uint8_t (&chars)[3]) {
  for (uint8_t c : chars) con::WriteChar(c);
}

bool IsCursorKey(uint8_t scan) {
  return scan == SCAN_UP || scan == SCAN_LEFT || scan == SCAN_RIGHT || scan == SCAN_DOWN;
}

// Ticks monster i waits between its steps at the current level; from level 9 on it is 0 or less, and the
// monster steps in every tick.
int16_t Wartezeit(int i) {
  int ticks = i * (10 - LAUF.LEVEL);
  return static_cast<int16_t>(ticks < 0 ? 0 : ticks);
}

bool OnRunner(const FIGUR& f) { return f.C == LAUF.LAEUFER.C && f.R == LAUF.LAEUFER.R; }

// A monster that leaves a cell it shared with another one draws that cell as empty or dotted: the other
// monster is drawn again, so it does not vanish from view until its own next step.
void RedrawOthersAt(int i, int c, int r) {
  for (int j = 1; j <= MONSTERS; ++j)
    if (j != i && LAUF.MONSTER[j].C == c && LAUF.MONSTER[j].R == r) MALE_MONSTER(c, r, 1);
}

}  // namespace

void ResetLauf() { LAUF = LAUF_STATE{}; }

void READCHAR(uint8_t& ch) {
  ch = con::ReadKey();
  if (ch == 0 && con::KeyPressed()) {
    ch = con::ReadKey();
    LAUF.FKEY = true;
  } else {
    LAUF.FKEY = false;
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
    if (Feld(c, r) == CELL_DOT) {
      con::TextColor(con::YELLOW);
      con::WriteChar(' ');
      con::WriteChar(DOT);
      con::WriteChar(' ');
      con::TextColor(con::WHITE);
    } else {
      con::Write("   ");
    }
  } else if (mode == 1) {
    Figure(kMonster);
  }
}

void MONSTER_NEU(int16_t& mc, int16_t& mr, int tc, int tr) {
  MALE_MONSTER(mc, mr, 0);
  if (mc < tc && Feld(mc + 1, mr) != CELL_WALL) ++mc;
  if (mc > tc && Feld(mc - 1, mr) != CELL_WALL) --mc;
  if (mr < tr && Feld(mc, mr + 1) != CELL_WALL) ++mr;
  if (mr > tr && Feld(mc, mr - 1) != CELL_WALL) --mr;
  MALE_MONSTER(mc, mr, 1);
}

void LAEUFER_ZUG(int16_t& c, int16_t& r, uint8_t scan) {
  switch (scan) {
    case SCAN_UP:
      if (Feld(c, r - 1) != CELL_WALL) --r;
      break;
    case SCAN_DOWN:
      if (Feld(c, r + 1) != CELL_WALL) ++r;
      break;
    case SCAN_LEFT:
      if (Feld(c - 1, r) != CELL_WALL) {
        --c;
        if (c < 2) c = 37;
      }
      break;
    case SCAN_RIGHT:
      if (Feld(c + 1, r) != CELL_WALL) {
        ++c;
        if (c > 37) c = 2;
      }
      break;
    default:
      break;
  }
}

void SPIELBEGINN() {
  LAUF.PUNKTE = 0;
  LAUF.LEVEL = -1;
  LAUF.TASTE = 0;
}

void LEVELSTART() {
  INIT();
  BILD_MALEN();
  ++LAUF.LEVEL;

  LAUF.LAEUFER = kRunnerStart;
  for (int i = 1; i <= MONSTERS; ++i) {
    MONSTER_STATE& m = LAUF.MONSTER[i];
    m.C = kMonsterStart[i].C;
    m.R = kMonsterStart[i].R;
    m.WARTEN = Wartezeit(i);
    MALE_MONSTER(m.C, m.R, 1);
  }

  ++LAUF.PUNKTE;  // the start cell counts as eaten
  MALE_LAEUFER(LAUF.LAEUFER.C, LAUF.LAEUFER.R, 1);
  SetFeld(LAUF.LAEUFER.C, LAUF.LAEUFER.R, CELL_EMPTY);

  con::GotoXY(10, 23);
  con::WriteNum(LAUF.PUNKTE);
  con::GotoXY(39, 23);
  con::WriteNum(LAUF.LEVEL);

  // Keys typed while the level was being set up move nothing; a waiting Escape still ends the game.
  while (con::KeyPressed()) READCHAR(LAUF.TASTE);
}

void TAKT() {
  FIGUR& l = LAUF.LAEUFER;
  if (con::KeyPressed()) {
    READCHAR(LAUF.TASTE);
    if (LAUF.FKEY && IsCursorKey(LAUF.TASTE)) {
      MALE_LAEUFER(l.C, l.R, 0);
      LAEUFER_ZUG(l.C, l.R, LAUF.TASTE);
      MALE_LAEUFER(l.C, l.R, 1);
      if (Feld(l.C, l.R) == CELL_DOT) {
        ++LAUF.PUNKTE;
        SetFeld(l.C, l.R, CELL_EMPTY);
        con::Sound(kSoundDot);
      } else {
        con::Sound(kSoundNoDot);
      }
      con::GotoXY(10, 23);
      con::WriteNum(LAUF.PUNKTE);
    }
  }
  con::Delay(kTickMillis);
  con::NoSound();

  for (int i = 1; i <= MONSTERS; ++i) {
    con::Delay(RUN.DELAYTIME);
    MONSTER_STATE& m = LAUF.MONSTER[i];
    if (--m.WARTEN < 0) {
      m.WARTEN = Wartezeit(i);
      int16_t c = m.C, r = m.R;
      MONSTER_NEU(m.C, m.R, l.C, l.R);
      if (m.C != c || m.R != r) RedrawOthersAt(i, c, r);
    }
    if (OnRunner(m)) LAUF.TASTE = ESCAPE;
  }
}

bool LEVELENDE() {
  return LAUF.TASTE == ESCAPE || (BOARD.MAXPKT > 0 && LAUF.PUNKTE % BOARD.MAXPKT == 0);
}

void REKORD_UPD() {
  if (RUN.REKORD < LAUF.PUNKTE) RUN.REKORD = LAUF.PUNKTE;
}

void LAUFEN() {
  SPIELBEGINN();
  for (;;) {
    LEVELSTART();
    do TAKT();
    while (!LEVELENDE());
    REKORD_UPD();
    if (LAUF.TASTE == ESCAPE) return;
  }
}

}  // namespace game
