// The run menu on the scripted console: its keys, single steps, runs, scrolling, speed and the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/run_control.h"
#include "tests/panel/panel_fixture.h"

using namespace std::string_literals;

namespace {

class RunControlTest : public panel_test::SimTest {
 protected:
  // Runs the simulation until it returns (true) or waits for a key the script does not hold (false).
  bool Simulate() {
    try {
      panel::SIMULATION(sim());
      return true;
    } catch (const con::ScriptedBackend::Exhausted&) {
      return false;
    }
  }
  // A list of n lines: counter 1 counts every step, the rest does nothing visible, the last is BE.
  static std::vector<std::string> Lines(int n) {
    std::vector<std::string> list{"ZVZ1"};
    while (static_cast<int>(list.size()) < n - 1) list.push_back("UE5.0");
    list.push_back("BE");
    return list;
  }
};

TEST_F(RunControlTest, TheRunMenuAndTheListWindow) {
  LoadList({"UE0.0", "=A0.0", "BE"});
  EXPECT_FALSE(Simulate());
  EXPECT_EQ(Cells(43, 8, 16), "   V=Modify     ");
  EXPECT_EQ(Cells(43, 10, 16), "[   ]           ");
  EXPECT_EQ(Cells(43, 12, 16), "   E=Single Step");
  EXPECT_EQ(Cells(43, 14, 16), "   S=Start Prg. ");
  EXPECT_EQ(Cells(43, 16, 16), "   S=Stop  Prg. ");
  EXPECT_EQ(Cells(43, 18, 16), "   Q=Quit  Prg. ");
  EXPECT_EQ(Cells(21, 6, 22), "|    1|U  E   0.0| | |");
  EXPECT_EQ(Cells(21, 8, 22), "|    3|BE        | | |");
  EXPECT_EQ(Cells(21, 9, 22), "|     |          | | |");
  EXPECT_EQ(console().WhereX(), 43);
  EXPECT_EQ(console().WhereY(), 18);
  EXPECT_EQ(Cells(42, 4, 3), "   ") << "the speed field stays blank until a speed key";
}

TEST_F(RunControlTest, TheExtraKeys) {
  struct Keys {
    const char* what;
    std::string keys;
    std::vector<std::string> on;  // inputs on afterwards; every other of E0.0 to E1.7 is off
    int speed;
    int first_line;
  } cases[] = {
      {"1 flips E0.0", "1", {"E0.0"}, 100, 1},
      {"1 twice restores it", "11", {}, 100, 1},
      {"2 to 8", "2345678", {"E0.1", "E0.2", "E0.3", "E0.4", "E0.5", "E0.6", "E0.7"}, 100, 1},
      {"9, : and ; flip E1.0 to E1.2", "9:;", {"E1.0", "E1.1", "E1.2"}, 100, 1},
      {"F1 flips E1.2", "\0;"s, {"E1.2"}, 100, 1},
      {"C at 100 wraps to 1", "C", {}, 1, 1},
      {"F9 is C", "\0C"s, {}, 1, 1},
      {"D at 1 wraps to 100", "CD", {}, 100, 1},
      {"F10 is D", "\0D"s, {}, 99, 1},
      {"B and F8 scroll down", "B\0B"s, {}, 100, 3},
      {"A and F7 scroll back", "BBB\0AA"s, {}, 100, 2},
      {"lower-case letters do nothing", "abcd", {}, 100, 1},
      {"keys without a meaning do nothing", "0<=>?FGz\0H\0P"s, {}, 100, 1},
  };
  for (const auto& c : cases) {
    Fresh();
    sim().SPEED = 100;
    LoadList(Lines(20));
    keys.Type(c.keys);
    EXPECT_FALSE(Simulate());
    for (int i = 0; i < 16; ++i) {
      const std::string name = "E" + std::to_string(i / 8) + "." + std::to_string(i % 8);
      const bool on = std::find(c.on.begin(), c.on.end(), name) != c.on.end();
      EXPECT_EQ(Read(name), on ? 1 : 0) << c.what << ": " << name;
      EXPECT_EQ(Cells(2 + i, 3, 1), on ? "*" : " ") << c.what << ": LED of " << name;
    }
    EXPECT_EQ(sim().SPEED, c.speed) << c.what;
    EXPECT_EQ(sim().window.SCROLLSTART, c.first_line) << c.what;
    EXPECT_EQ(Read("Z1"), 0) << c.what << ": no step ran";
  }
  EXPECT_EQ(Cells(42, 4, 3), "   ");
}

TEST_F(RunControlTest, ScrollingLimits) {
  struct Scroll {
    int lines;
    std::string keys;
    int first, last;
  } cases[] = {
      {20, "BBBBBB", 7, 20},  {20, "BBBBBBB", 7, 20}, {20, "BBBBBBBAAAAAA", 1, 14},
      {20, "BBBBBBBAAAAAAAA", 1, 14}, {20, "BBBBBBBAA", 5, 18}, {15, "B", 2, 15}, {15, "BB", 2, 15},
      {15, "BBA", 1, 14}, {14, "BA", 1, 14}, {14, "AB", 1, 14},
  };
  for (const auto& c : cases) {
    Fresh();
    LoadList(Lines(c.lines));
    keys.Type(c.keys);
    EXPECT_FALSE(Simulate());
    EXPECT_EQ(sim().window.SCROLLSTART, c.first) << c.lines << " lines, " << c.keys;
    EXPECT_EQ(sim().window.SCROLLENDE, c.last) << c.lines << " lines, " << c.keys;
    EXPECT_EQ(Cells(23, 6, 4), shell::INT_TO_STR(c.first, 4).view()) << c.lines << " lines, " << c.keys;
    EXPECT_EQ(Cells(23, 19, 4), shell::INT_TO_STR(c.last, 4).view()) << c.lines << " lines, " << c.keys;
  }
}

TEST_F(RunControlTest, SingleStepsAndTheirIndicators) {
  LoadList({"UE0.0", "=A0.0", "BE"});
  keys.Type("1E").Type("E");
  EXPECT_FALSE(Simulate());
  EXPECT_EQ(Read("A0.0"), 1);
  EXPECT_EQ(Cells(49, 3, 1), "*");
  EXPECT_EQ(Cells(39, 6, 3), "*|*");
  EXPECT_EQ(Cells(39, 7, 3), " |*");
  EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.0 ");
}

TEST_F(RunControlTest, IndicatorsFollowTheListWindow) {
  // Every line but the block end is "ON E5.0": its result indicator lights, its scan indicator stays dark.
  // A scroll darkens every shown line, the last executed too; a step then marks its line where the moved
  // window shows it, and a line outside the window gets no mark.
  auto results = [this] {
    std::string column;
    for (int row = 6; row <= 19; ++row) column += static_cast<char>(console().Model().At(41, row).ch);
    return column;
  };
  struct Stage {
    std::string keys;
    const char* results;  // column 41, rows 6 to 19
    const char* current;  // the current-instruction field
  } cases[] = {
      {"EE", "**            ", "[  2]ON E   5.0 "},
      {"EEB", "              ", "[  2]ON E   5.0 "},
      {"EEBE", " *            ", "[  3]ON E   5.0 "},
      {"EEBEBBBBBE", "              ", "[  4]ON E   5.0 "},
      {"EEBEBBBBBEAAA", "              ", "[  4]ON E   5.0 "},
      {"EEBEBBBBBEAAAE", " *            ", "[  5]ON E   5.0 "},
  };
  for (const auto& c : cases) {
    Fresh();
    std::vector<std::string> list(19, "ONE5.0");
    list.push_back("BE");
    LoadList(list);
    keys.Type(c.keys);
    EXPECT_FALSE(Simulate());
    EXPECT_EQ(results(), c.results) << c.keys;
    for (int row = 6; row <= 19; ++row) EXPECT_EQ(Cells(39, row, 1), " ") << c.keys << ", row " << row;
    EXPECT_EQ(Cells(43, 10, 16), c.current) << c.keys;
  }
}

TEST_F(RunControlTest, ARunStopsOnSAfterTheStepInProgress) {
  // Each step takes 100 us of the console's clock at speed 100, so a stop typed 50 ms after the start
  // comes after 500 steps; every step counts counter 1.
  for (const char* stop : {"S", "s"}) {
    Fresh();
    LoadList({"ZVZ1", "BE"});
    const int64_t start = keys.now();
    keys.TypeAt(start, "S").TypeAt(start + 50'000, stop);
    EXPECT_FALSE(Simulate());
    EXPECT_EQ(Read("Z1"), 500) << stop;
    EXPECT_EQ(Cells(63, 6, 5), "  500") << stop;
  }
  // Started with "s" as well; other keys during the run are read and dropped, "Q" included.
  Fresh();
  LoadList({"ZVZ1", "BE"});
  const int64_t start = keys.now();
  keys.TypeAt(start, "s").TypeAt(start + 5'000, "1C").TypeAt(start + 10'000, "Q").TypeAt(start + 20'000, "S");
  EXPECT_FALSE(Simulate());
  EXPECT_EQ(Read("Z1"), 200);
  EXPECT_EQ(Read("E0.0"), 0);
  EXPECT_EQ(sim().SPEED, 100);
}

TEST_F(RunControlTest, QuitShowsTheMessageAndWaitsForAKey) {
  // Also after a notice of the debugger on row 25, longer than the message: it goes first.
  for (const char* quit : {"Q", "q", "?Q", "EKKq"}) {
    SCOPED_TRACE(quit);
    Fresh();
    LoadList({"UE0.0", "=A0.0", "BE"});
    keys.Type(quit);
    EXPECT_FALSE(Simulate()) << "waits for a key after the message";
    EXPECT_EQ(RowText(25), " Simulation terminated...");
    keys.Type(quit).Type("x");
    EXPECT_TRUE(Simulate());
    EXPECT_EQ(sim().KEY, 'x');
  }
}

TEST_F(RunControlTest, AListWithNothingLeftToExecute) {
  // A list of "BE" alone: the first step shows line 1, then nothing more runs, and a run ends at once
  // whichever "S" started it; the keys typed after it reach the run menu.
  // (A run that waited for a key would take the "1" as a key to drop.)
  for (const char* start : {"s", "S"}) {
    Fresh();
    LoadList({"BE"});
    keys.Type("EEE").Type(start).Type("1");
    EXPECT_FALSE(Simulate());
    EXPECT_EQ(Cells(43, 10, 16), "[  1]BE         ");
    EXPECT_EQ(Read("AKTAW"), 2) << "one step in all";
    EXPECT_EQ(Read("E0.0"), 1) << start;
  }
}

TEST_F(RunControlTest, FastKeysAreAllHandledInOrder) {
  LoadList({"UE0.0", "=A0.0", "BE"});
  keys.Type(std::string(51, '1')).Type(std::string(30, 'C'));
  EXPECT_FALSE(Simulate());
  EXPECT_EQ(Read("E0.0"), 1);
  EXPECT_EQ(sim().SPEED, 30);
  EXPECT_EQ(Cells(42, 4, 3), " 30");
}

TEST_F(RunControlTest, TheEditorAndBackKeepTheState) {
  // Steps that light the list indicators, fill the current-instruction field and set the pass marker,
  // then "v" and "x"; each stage is replayed from the start of a simulation.
  const std::string steps = "1EEEEEE";
  auto replay = [&](const std::string& more) {
    Fresh();
    LoadList({"UE0.0", "=A0.0", "LKZ7", "SZ3", "BE"});
    keys.Type(steps + more);
    EXPECT_FALSE(Simulate());
  };
  replay("");
  EXPECT_EQ(Read("M127.7"), 1);
  EXPECT_EQ(Cells(39, 6, 3), "*|*");
  replay("v");
  EXPECT_EQ(Cells(43, 8, 16), "    E=Input     ");
  replay("vx");
  EXPECT_EQ(Cells(43, 8, 16), "   V=Modify     ");
  EXPECT_EQ(Cells(43, 10, 16), "[   ]           ");
  for (int row = 6; row <= 10; ++row) EXPECT_EQ(Cells(39, row, 3), " | ") << "row " << row;
  EXPECT_EQ(Read("M127.7"), 0) << "the pass marker is cleared on entering the run menu";
  EXPECT_EQ(Cells(2, 3, 1), "*");
  EXPECT_EQ(Cells(49, 3, 1), "*");
  EXPECT_EQ(Cells(63, 8, 5), "    7");
  EXPECT_EQ(Cells(42, 21, 5), "  7  ");
  // The list goes on where it was.
  replay("vxE");
  EXPECT_EQ(Cells(43, 10, 16), "[  3]L  KZ  7   ");
}

TEST_F(RunControlTest, ASecondSimulationStartsFreshWithTheSpeedKept) {
  LoadList({"UE0.0", "=A0.0", "BE"});
  keys.Type("1EEDDQ ");
  EXPECT_TRUE(Simulate());
  EXPECT_EQ(sim().SPEED, 98);
  keys.Type("E");
  EXPECT_FALSE(Simulate());
  EXPECT_EQ(Read("E0.0"), 0);
  EXPECT_EQ(Read("A0.0"), 0);
  EXPECT_EQ(Cells(2, 3, 1), " ");
  EXPECT_EQ(Cells(42, 4, 3), "   ");
  EXPECT_EQ(sim().SPEED, 98);
  EXPECT_EQ(Cells(43, 10, 16), "[  1]U  E   0.0 ");
}

}  // namespace
