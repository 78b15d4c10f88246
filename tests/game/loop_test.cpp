// One game: the runner's moves, the monsters' steps and pace, levels, the end of a game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "game/board.h"
#include "game/loop.h"
#include "game/glumbert.h"
#include "game/shell.h"
#include "tests/game/game_fixture.h"


namespace {

constexpr int64_t kMs = 1000;
const std::string kRunner = "«≡»";
const std::string kMonster = "╠═╣";

// A scripted console that runs a piece of the test once, the first time the game looks for keys.
class HookedBackend : public con::ScriptedBackend {
 public:
  std::function<void()> at_first_poll;
  void Poll(con::KeyQueue& keys) override {
    if (at_first_poll) {
      auto hook = std::move(at_first_poll);
      at_first_poll = nullptr;
      hook();
    }
    ScriptedBackend::Poll(keys);
  }
};

// Sleeps that wake a millisecond late, as a loaded machine's do.
class LateBackend : public con::ScriptedBackend {
 public:
  void Sleep(int64_t until, con::KeyQueue& keys) override { ScriptedBackend::Sleep(until + kMs, keys); }
};

con::Key KeyOf(uint8_t scan) {
  switch (scan) {
    case game::kScanUp: return con::Key::Up;
    case game::kScanDown: return con::Key::Down;
    case game::kScanLeft: return con::Key::Left;
    default: return con::Key::Right;
  }
}

using Place = std::pair<int, int>;
Place At(const game::Position& f) { return {f.c, f.r}; }

// The first level set up as LAUFEN sets it up, for tests that step it tick by tick.
void FirstLevel(game::Glumbert& g, int16_t level = 0) {
  game::StartGame(g);
  g.game.level = static_cast<int16_t>(level - 1);
  game::StartLevel(g);
}

class LoopTest : public game_test::GameTest {
 protected:
  void SetUp() override { Start(keys); }
  void Start(con::ScriptedBackend& backend, uint16_t delay = 0) {
    Fresh(backend);
    game::FIRSTINIT(g());
    g().DELAYTIME = delay;
  }
  void FirstLevel(int16_t level = 0) { ::FirstLevel(g(), level); }
  // The three columns of a cell's figure; neighbouring cells share a column, so the last figure drawn
  // shows whole and its neighbours lose their edge.
  std::string FigureAt(int c, int r) { return Cells(game::FigureColumn(c), game::ScreenRow(r), 3); }
  // The cell's own character, which no neighbour's figure covers, and its colour.
  std::string CentreAt(int c, int r) { return Cells(2 * c - 1, game::ScreenRow(r), 1); }
  int CentreColour(int c, int r) { return con::Foreground(console().Model().At(2 * c - 1, game::ScreenRow(r)).attr); }
};

// ---- The runner's rule and the monsters' step ----

struct MoveCase {
  int16_t c, r;
  uint8_t scan;
  int16_t to_c, to_r;
};

TEST_F(LoopTest, TheRunnerRule) {
  game::INIT(g());
  const MoveCase cases[] = {
      {3, 2, game::kScanRight, 4, 2},   {3, 2, game::kScanDown, 3, 3},
      {3, 2, game::kScanUp, 3, 2},      {3, 2, game::kScanLeft, 3, 2},     // walls above and to the left
      {3, 3, game::kScanUp, 3, 2},      {18, 10, game::kScanUp, 18, 9},
      {20, 10, game::kScanUp, 20, 10},  {3, 18, game::kScanDown, 3, 18},
      {2, 10, game::kScanLeft, 37, 10}, {37, 10, game::kScanRight, 2, 10},  // the tunnel, both ways
      {3, 10, game::kScanLeft, 2, 10},  {36, 10, game::kScanRight, 37, 10},
      {2, 10, game::kScanRight, 3, 10}, {2, 10, game::kScanUp, 2, 10},
      {3, 4, game::kScanLeft, 3, 4},    {36, 4, game::kScanRight, 36, 4},   // no way out on other rows
      {3, 16, game::kScanLeft, 3, 16},  {36, 16, game::kScanRight, 36, 16},
      {3, 2, 71, 3, 2},                 {3, 2, 0, 3, 2},                    // not a cursor key
  };
  for (const auto& k : cases) {
    int16_t c = k.c, r = k.r;
    game::MoveRunner(g().board, c, r, k.scan);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(k.to_c, k.to_r))
        << "from " << k.c << "," << k.r << " with scan code " << int(k.scan);
  }
}

struct StepCase {
  int16_t mc, mr;
  int tc, tr;
  int16_t to_c, to_r;
  const char* what;
};

TEST_F(LoopTest, TheMonsterStep) {
  game::INIT(g());
  const StepCase cases[] = {
      {7, 4, 3, 10, 6, 5, "diagonal: the row is tested at the column reached"},
      {6, 4, 10, 10, 7, 4, "the column reached has a wall below"},
      {36, 18, 3, 2, 35, 18, "from monster 1's start"},
      {3, 5, 3, 2, 3, 4, "a row only"},
      {3, 3, 10, 3, 3, 3, "stops at a wall rather than going around"},
      {20, 10, 20, 10, 20, 10, "on the target"},
      {3, 10, 36, 10, 3, 10, "never through the tunnel"},
      {2, 10, 37, 10, 3, 10, "from the tunnel's end inwards"},
  };
  for (const auto& k : cases) {
    FreshScreen();
    int16_t c = k.mc, r = k.mr;
    game::MONSTER_NEU(g(), c, r, k.tc, k.tr);
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(k.to_c, k.to_r)) << k.what;
    EXPECT_EQ(FigureAt(c, r), kMonster) << k.what;
    if (c != k.mc || r != k.mr) {
      EXPECT_EQ(CentreAt(k.mc, k.mr), "■") << k.what;
      EXPECT_EQ(CentreColour(k.mc, k.mr), con::kYellow) << k.what;
    }
  }
}

TEST_F(LoopTest, ReadCharTellsExtendedKeysApart) {
  struct Case {
    std::string typed;
    uint8_t ch;
    bool fkey;
  } cases[] = {
      {"a", 'a', false}, {"\x1b", 27, false}, {std::string("\0H", 2), 72, true}, {std::string("\0;", 2), 59, true},
  };
  for (const auto& k : cases) {
    con::ScriptedBackend b;
    Fresh(b);
    b.Type(k.typed);
    uint8_t ch = 0;
    game::READCHAR(g(), ch);
    EXPECT_EQ(ch, k.ch);
    EXPECT_EQ(g().game.FKEY, k.fkey);
  }
  // A 0 with nothing behind it is taken as the character 0.
  con::ScriptedBackend b;
  Fresh(b);
  b.Type(std::string("\0", 1)).TypeAt(5 * kMs, "x");
  uint8_t ch = 1;
  game::READCHAR(g(), ch);
  EXPECT_EQ(ch, 0);
  EXPECT_FALSE(g().game.FKEY);
}

// ---- Whole games ----

TEST_F(LoopTest, TheFirstScreenShowsScoreOneAndLevelZero) {
  keys.Type("\x1b");  // waiting before the game starts: it ends after the first tick
  game::LAUFEN(g());
  EXPECT_EQ(FigureAt(3, 2), kRunner);
  EXPECT_EQ(FigureAt(36, 18), kMonster);
  EXPECT_EQ(FigureAt(36, 2), kMonster);
  EXPECT_EQ(FigureAt(3, 18), kMonster);
  EXPECT_EQ(FigureAt(20, 10), kMonster);
  std::string row23 = console().Model().Row(23);
  EXPECT_EQ(row23.substr(0, 10), "Punkte : 1");
  EXPECT_EQ(row23.substr(29, 10), "Level :  0");
  EXPECT_EQ(row23.substr(61, 10), "Rekord : 0");
  EXPECT_EQ(console().Model().RowForegrounds(23)[9], 'F');
  EXPECT_EQ(console().Model().RowForegrounds(23)[38], 'F');
  EXPECT_EQ(console().Model().RowForegrounds(5).substr(3, 3), "FFF");
  EXPECT_EQ(g().board.Feld(3, 2), game::kCellEmpty);
  EXPECT_EQ(g().game.score, 1);
  EXPECT_EQ(g().REKORD, 1);
  EXPECT_EQ(keys.now(), 30 * kMs);
}

TEST_F(LoopTest, EscapeEndsTheGameAtTheEndOfItsTick) {
  struct Case {
    uint16_t delay;
    int64_t escape_at, ends_at;
  } cases[] = {
      {0, 0, 30 * kMs},  {5, 0, 50 * kMs},        {0, 299 * kMs, 330 * kMs},
      {0, 300 * kMs, 330 * kMs}, {5, 1000 * kMs, 1050 * kMs}, {7, 1000 * kMs, 1102 * kMs},
      {250, 0, 1030 * kMs},
  };
  for (const auto& k : cases) {
    con::ScriptedBackend b;
    Start(b, k.delay);
    b.TypeAt(k.escape_at, "\x1b");
    game::LAUFEN(g());
    EXPECT_EQ(b.now(), k.ends_at) << "delay " << k.delay << ", Escape at " << k.escape_at;
  }
  // Read in tick 11, in which monster 1 takes its first step: it still takes it.
  con::ScriptedBackend b;
  Start(b);
  b.TypeAt(300 * kMs, "\x1b");
  game::LAUFEN(g());
  EXPECT_EQ(At(g().game.monsters[1]), Place(35, 18));
  EXPECT_EQ(FigureAt(35, 18), kMonster);
  EXPECT_EQ(At(g().game.monsters[2]), Place(36, 2));
}

TEST_F(LoopTest, ThePaceHoldsWhenSleepsWakeLate) {
  LateBackend late;
  Start(late, 5);
  late.TypeAt(1000 * kMs, "\x1b");
  game::LAUFEN(g());
  // 21 ticks of 50 ms; the lateness of each sleep is made up by the next one.
  EXPECT_GE(late.now(), 1050 * kMs);
  EXPECT_LE(late.now(), 1052 * kMs);
}

TEST_F(LoopTest, OneKeyATickMovesTheRunnerAndEatsTheDots) {
  // Keys that arrive once the game runs are read from the second tick on, one a tick. Up is blocked: the
  // runner stays and nothing is eaten, but the key is taken and sounds all the same.
  keys.PressAt(1, con::Key::Up).Press(con::Key::Down).Press(con::Key::Down).Press(con::Key::Right).Type("\x1b");
  game::LAUFEN(g());
  EXPECT_EQ(keys.now(), 6 * 30 * kMs);  // Escape was read in the sixth tick
  EXPECT_EQ(At(g().game.runner), Place(4, 4));
  EXPECT_EQ(g().game.score, 4);
  EXPECT_EQ(console().Model().Row(23).substr(0, 10), "Punkte : 4");
  EXPECT_EQ(FigureAt(4, 4), kRunner);
  for (auto [c, r] : {std::pair{3, 2}, {3, 3}, {3, 4}}) {
    EXPECT_EQ(CentreAt(c, r), " ");
    EXPECT_EQ(g().board.Feld(c, r), game::kCellEmpty);
  }
  EXPECT_EQ(FigureAt(3, 3), "   ");
  EXPECT_EQ(keys.alerts, 4);
  // What each tick drew reached the terminal within that tick: the first screen and four moves.
  EXPECT_GE(keys.presents, 5);
}

TEST_F(LoopTest, OtherKeysChangeNothing) {
  con::ScriptedBackend reference;
  Start(reference);
  reference.TypeAt(150 * kMs, "\x1b");
  game::LAUFEN(g());
  const con::Screen expected = console().Model();

  Start(keys);
  // A cursor key waiting as the level starts is swallowed; the others are read and do nothing.
  keys.Press(con::Key::Right).TypeAt(1, "a").Press(con::Key::F1).Press(con::Key::Home).Type(" ").Type("\x1b");
  game::LAUFEN(g());
  EXPECT_EQ(keys.now(), 180 * kMs);
  for (int row = 1; row <= con::kRows; ++row) {
    EXPECT_EQ(console().Model().Row(row), expected.Row(row)) << "row " << row;
    EXPECT_EQ(console().Model().RowForegrounds(row), expected.RowForegrounds(row)) << "row " << row;
  }
  EXPECT_EQ(g().game.score, 1);
  EXPECT_EQ(keys.alerts, 0);
}

TEST_F(LoopTest, AMonsterCatchesTheRunnerWhoStandsStill) {
  game::LAUFEN(g());
  int on_runner = 0;
  for (int i = 1; i <= game::kMonsters; ++i)
    on_runner += g().game.monsters[i].c == 3 && g().game.monsters[i].r == 2;
  EXPECT_GE(on_runner, 1);
  EXPECT_EQ(FigureAt(3, 2), kMonster);
  EXPECT_EQ(g().game.key, game::kEscape);
  EXPECT_EQ(g().game.level, 0);
  EXPECT_EQ(g().REKORD, 1);
}

TEST_F(LoopTest, AMonsterThatCatchesTheRunnerOnTheLastDotEndsTheGame) {
  HookedBackend hooked;
  Start(hooked);
  hooked.at_first_poll = [this] {
    // One dot left, beside the runner, and monster 1 one cell beyond it, about to step.
    for (int c = 1; c <= game::kFeldCols; ++c)
      for (int r = 1; r <= game::kFeldRows; ++r)
        if (g().board.Feld(c, r) == game::kCellDot) g().board.SetFeld(c, r, game::kCellEmpty);
    g().board.SetFeld(4, 2, game::kCellDot);
    g().game.score = 291;
    game::MALE_MONSTER(g(), 36, 18, 0);
    g().game.monsters[1] = {{5, 2}, 1};  // steps in the second tick, after the runner's move
    game::MALE_MONSTER(g(), 5, 2, 1);
  };
  hooked.PressAt(1, con::Key::Right);
  game::LAUFEN(g());
  EXPECT_EQ(g().game.score, 292);
  EXPECT_EQ(g().game.level, 0);
  EXPECT_EQ(console().Model().Row(23).substr(29, 10), "Level :  0");
  EXPECT_EQ(FigureAt(4, 2), kMonster);
  EXPECT_EQ(g().REKORD, 292);
  EXPECT_EQ(hooked.now(), 60 * kMs);
}

// ---- A level cleared by play ----

struct Snapshot {
  game::BoardState board;
  game::GameState lauf;
};
constexpr uint8_t kScans[] = {game::kScanRight, game::kScanDown, game::kScanLeft, game::kScanUp};

// A game of its own on which a level is planned, trying each key on a copy of the game first.
class Planner {
 public:
  Planner() { game::FIRSTINIT(g()); }
  game::Glumbert& g() { return program.glumbert; }
  // A blank console with no keys waiting, under the game as it stands.
  void FreshScreen() { program.console.emplace(keys); }

  // Plays the level that has just started and returns the keys that clear it; empty when the runner got
  // cornered. Keys typed once the level runs are read from its second tick on: the first one passes
  // without a key.
  std::vector<uint8_t> PlanLevel() {
    FreshScreen();
    game::Tick(g());
    std::vector<uint8_t> plan;
    const int32_t goal = g().game.score - 1 + g().board.MAXPKT;
    while (g().game.score < goal) {
      if (plan.size() > 5000) return {};
      Snapshot s = Take();
      uint8_t chosen = 0;
      for (int reach : {1, 0}) {
        uint8_t want = chosen ? 0 : TowardTheNearestDot(reach);
        if (!want) continue;
        if (TryTick(want) && Survives(3)) chosen = want;
        Restore(s);
      }
      for (uint8_t scan : kScans) {
        if (chosen) break;
        if (TryTick(scan) && Survives(3)) chosen = scan;
        Restore(s);
      }
      if (!chosen) return {};
      TryTick(chosen);
      plan.push_back(chosen);
    }
    return plan;
  }

 private:
  Snapshot Take() { return {g().board, g().game}; }
  void Restore(const Snapshot& s) {
    g().board = s.board;
    g().game = s.lauf;
  }

  // One tick of the game with this key; false when a monster caught the runner.
  bool TryTick(uint8_t scan) {
    FreshScreen();
    keys.Press(KeyOf(scan));
    game::Tick(g());
    return g().game.key != game::kEscape;
  }

  // True when the runner can live through `depth` more ticks.
  bool Survives(int depth) {
    if (depth == 0) return true;
    Snapshot s = Take();
    bool ok = false;
    for (uint8_t scan : kScans) {
      Restore(s);
      if (TryTick(scan) && Survives(depth - 1)) {
        ok = true;
        break;
      }
    }
    Restore(s);
    return ok;
  }

  bool NearAMonster(int c, int r, int reach) {
    for (int i = 1; i <= game::kMonsters; ++i)
      if (std::abs(g().game.monsters[i].c - c) <= reach && std::abs(g().game.monsters[i].r - r) <= reach) return true;
    return false;
  }

  // The first key of a shortest way to the nearest dot that keeps `reach` cells clear of the monsters; 0
  // when there is none.
  uint8_t TowardTheNearestDot(int reach) {
    const int16_t sc = g().game.runner.c, sr = g().game.runner.r;
    uint8_t first[game::kFeldCols + 2][game::kFeldRows + 2] = {};
    bool seen[game::kFeldCols + 2][game::kFeldRows + 2] = {};
    std::deque<std::pair<int16_t, int16_t>> todo{{sc, sr}};
    seen[sc][sr] = true;
    while (!todo.empty()) {
      auto [c, r] = todo.front();
      todo.pop_front();
      if (g().board.Feld(c, r) == game::kCellDot) return first[c][r];
      for (uint8_t scan : kScans) {
        int16_t nc = c, nr = r;
        game::MoveRunner(g().board, nc, nr, scan);
        if (seen[nc][nr] || NearAMonster(nc, nr, reach)) continue;
        seen[nc][nr] = true;
        first[nc][nr] = c == sc && r == sr ? scan : first[c][r];
        todo.push_back({nc, nr});
      }
    }
    return 0;
  }

  con::ScriptedBackend keys;
  game_test::Program program{keys};
};

TEST_F(LoopTest, ClearedLevelsStartTheNextOneFasterWithTheScoreCarriedOn) {
  // Plan the first two levels on a game of their own; each level's keys arrive once it has started.
  Planner planner;
  ::FirstLevel(planner.g(), 0);
  std::vector<uint8_t> level0 = planner.PlanLevel();
  ASSERT_FALSE(level0.empty());
  EXPECT_EQ(planner.g().game.score, 292);
  game::UpdateRecord(planner.g());
  planner.FreshScreen();
  game::StartLevel(planner.g());
  std::vector<uint8_t> level1 = planner.PlanLevel();
  ASSERT_FALSE(level1.empty());

  Start(keys);
  for (uint8_t scan : level0) keys.PressAt(1, KeyOf(scan));
  const int64_t level1_at = static_cast<int64_t>(1 + level0.size()) * 30 * kMs;
  for (uint8_t scan : level1) keys.PressAt(level1_at + 1, KeyOf(scan));
  keys.Type("\x1b");  // waiting when the third level starts: the game ends after its first tick
  game::LAUFEN(g());

  EXPECT_EQ(g().game.level, 2);
  EXPECT_EQ(g().game.score, 585);
  EXPECT_EQ(g().REKORD, 585);
  std::string row23 = console().Model().Row(23);
  EXPECT_EQ(row23.substr(0, 12), "Punkte : 585");
  EXPECT_EQ(row23.substr(29, 10), "Level :  2");
  EXPECT_EQ(row23.substr(61, 12), "Rekord : 584");  // the record as the second level ended
  // A fresh maze: every dot but the runner's start cell is back.
  int dots = 0;
  for (int c = 1; c <= game::kFeldCols; ++c)
    for (int r = 1; r <= game::kFeldRows; ++r) dots += g().board.Feld(c, r) == game::kCellDot;
  EXPECT_EQ(dots, 293);
  EXPECT_EQ(keys.now(), static_cast<int64_t>(1 + level0.size() + 1 + level1.size() + 1) * 30 * kMs);
}

// ---- The monsters ----

// Opens every cell of the grid, so a monster that steps always moves, and returns the ticks in which
// each monster moved during the first `ticks` ticks.
std::vector<std::vector<int>> MovesOnOpenField(game::Glumbert& g, int ticks) {
  for (int c = 1; c <= game::kFeldCols; ++c)
    for (int r = 1; r <= game::kFeldRows; ++r) g.board.SetFeld(c, r, game::kCellDot);
  g.game.runner = {2, 2};  // far from every monster
  std::vector<std::vector<int>> moved(game::kMonsters + 1);
  for (int t = 1; t <= ticks; ++t) {
    game::Position before[game::kMonsters + 1];
    for (int i = 1; i <= game::kMonsters; ++i) before[i] = g.game.monsters[i];
    game::Tick(g);
    for (int i = 1; i <= game::kMonsters; ++i)
      if (before[i].c != g.game.monsters[i].c || before[i].r != g.game.monsters[i].r) moved[i].push_back(t);
  }
  return moved;
}

TEST_F(LoopTest, EachMonsterStepsAtItsOwnPaceWhichRisesWithTheLevel) {
  struct Case {
    int16_t level;
    int period[game::kMonsters + 1];
  } cases[] = {
      {0, {0, 11, 21, 31, 41}}, {1, {0, 10, 19, 28, 37}}, {8, {0, 3, 5, 7, 9}},
      {9, {0, 2, 3, 4, 5}},     {10, {0, 1, 1, 1, 1}},    {25, {0, 1, 1, 1, 1}},
      {10000, {0, 1, 1, 1, 1}},
  };
  for (const auto& k : cases) {
    con::ScriptedBackend b;
    Start(b);
    FirstLevel(k.level);
    const int ticks = 2 * k.period[game::kMonsters];
    auto moved = MovesOnOpenField(g(), ticks);
    for (int i = 1; i <= game::kMonsters; ++i) {
      std::vector<int> expected;
      for (int t = k.period[i]; t <= ticks; t += k.period[i]) expected.push_back(t);
      EXPECT_EQ(moved[i], expected) << "level " << k.level << ", monster " << i;
    }
  }
}

// What a tick has done by each of its waits: the key and the runner's move come first, then the 30 ms
// wait, then each monster's turn after its own wait of DELAYTIME.
class TimelineBackend : public con::ScriptedBackend {
 public:
  struct Seen {
    game::Position runner;
    game::Position monster[game::kMonsters + 1];
    int alerts;
  };
  std::map<int64_t, Seen> at_sleep;  // by the point the sleep waits for; the first sleep towards it
  const game::GameState* game = nullptr;  // the game whose figures are seen
  void Sleep(int64_t until, con::KeyQueue& keys) override {
    Seen seen{game->runner, {}, alerts};
    for (int i = 1; i <= game::kMonsters; ++i) seen.monster[i] = game->monsters[i];
    at_sleep.emplace(until, seen);
    ScriptedBackend::Sleep(until, keys);
  }
};

TEST_F(LoopTest, ATickDoesItsWorkInOrder) {
  TimelineBackend b;
  Start(b, 5);
  b.game = &g().game;
  FirstLevel(10);  // every monster steps in every tick
  for (int c = 1; c <= game::kFeldCols; ++c)
    for (int r = 1; r <= game::kFeldRows; ++r) g().board.SetFeld(c, r, game::kCellDot);
  game::Position before[game::kMonsters + 1];
  for (int i = 1; i <= game::kMonsters; ++i) before[i] = g().game.monsters[i];
  const int64_t t0 = b.now();
  b.Press(con::Key::Right);
  game::Tick(g());
  EXPECT_EQ(b.now(), t0 + 50 * kMs);

  struct Case {
    int64_t until_ms;
    int monsters_moved;  // monsters 1 to this one have taken their step
  } cases[] = {{30, 0}, {35, 0}, {40, 1}, {45, 2}, {50, 3}};
  for (const auto& k : cases) {
    auto seen = b.at_sleep.find(t0 + k.until_ms * kMs);
    ASSERT_NE(seen, b.at_sleep.end()) << "no wait until " << k.until_ms << " ms";
    EXPECT_EQ(At(seen->second.runner), Place(4, 2)) << "at the wait until " << k.until_ms << " ms";
    EXPECT_EQ(seen->second.alerts, 1) << "at the wait until " << k.until_ms << " ms";
    for (int i = 1; i <= game::kMonsters; ++i) {
      bool moved = At(seen->second.monster[i]) != At(before[i]);
      EXPECT_EQ(moved, i <= k.monsters_moved) << "monster " << i << " at the wait until " << k.until_ms << " ms";
    }
  }
  // After the last wait the fourth monster takes its step too, towards the runner's new cell.
  EXPECT_EQ(At(g().game.monsters[4]), Place(19, 9));
}

TEST_F(LoopTest, AMonsterPassingOverADotLeavesItInPlace) {
  FirstLevel();
  for (int t = 0; t < 11; ++t) game::Tick(g());
  ASSERT_EQ(At(g().game.monsters[1]), Place(35, 18));
  EXPECT_EQ(CentreAt(36, 18), "■");
  EXPECT_EQ(CentreColour(36, 18), con::kYellow);
  EXPECT_EQ(Cells(72, game::ScreenRow(18), 1), " ");
  EXPECT_EQ(g().board.Feld(36, 18), game::kCellDot);
  // A cell without its dot is left empty.
  g().board.SetFeld(35, 18, game::kCellEmpty);
  for (int t = 0; t < 11; ++t) game::Tick(g());
  ASSERT_EQ(g().game.monsters[1].c, 34);
  EXPECT_EQ(CentreAt(35, 18), " ");
  // The colour is back at white for the figures.
  EXPECT_EQ(con::Foreground(console().Model().attr), con::kWhite);
}

TEST_F(LoopTest, AMonsterLeavingACellItSharedLeavesTheOtherOneInView) {
  FirstLevel();
  g().game.monsters[2] = {{36, 18}, 1000};  // on monster 1's cell, and staying there
  for (int t = 0; t < 11; ++t) game::Tick(g());
  ASSERT_EQ(g().game.monsters[1].c, 35);
  EXPECT_EQ(FigureAt(36, 18), kMonster);
  EXPECT_EQ(CentreAt(35, 18), "═");
}

TEST_F(LoopTest, TheScoreGoesOnPast32767) {
  FirstLevel();
  g().game.score = 32767;
  keys.Press(con::Key::Right);
  game::Tick(g());
  EXPECT_EQ(g().game.score, 32768);
  EXPECT_EQ(console().Model().Row(23).substr(0, 14), "Punkte : 32768");
  game::UpdateRecord(g());
  EXPECT_EQ(g().REKORD, 32768);
}

}  // namespace
