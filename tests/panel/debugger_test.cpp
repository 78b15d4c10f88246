// The panel as a debugger on the scripted console: stepping back and forth through the history of a run,
// each moment shown again cell by cell as it was shown; breakpoints; where the panel stands; the history's
// bound; a new future from the past.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "panel/debugger.h"
#include "panel/editor.h"
#include "panel/run_control.h"
#include "panel/view.h"
#include "tests/panel/panel_fixture.h"

namespace {

using con::Key;

class DebuggerTest : public panel_test::SimTest {
 protected:
  // The simulation of a list started as "2" starts it: the frame, the run menu, waiting for a key.
  void Simulate(const std::vector<std::string>& lines) {
    LoadList(lines);
    panel::SIM_INIT(sim());
    panel::DrawRunMenu(sim());
    Waiting();
  }
  // Where the run menu waits for each key.
  void Waiting() { console().GotoXY(43, 18); }
  // One key of the run menu, as the key loop reads it.
  void Key(uint8_t key) {
    sim().KEY = key;
    panel::RunMenuKey(sim());
    Waiting();
  }
  void Keys(std::string_view keys) {
    for (char k : keys) Key(static_cast<uint8_t>(k));
  }
  void Press(con::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Key(0);
      Key(con::ScanCode(key));
    }
  }
  // A run of `steps` steps at speed 100: "S", and the "S" that stops it typed as the last one ends.
  void Run(int64_t steps) {
    keys.TypeAt(keys.now() + steps * 100 - 50, "S");
    Key('S');
  }
  // A run that a breakpoint is to stop; the "S" that would stop it otherwise is read away after it.
  void RunToBreakpoint() {
    keys.TypeAt(keys.now() + 1'000'000, "S");
    Key('S');
    console().ReadKey();
  }
  // Column 22 of the window's rows.
  std::string Marks() {
    std::string marks;
    for (int row = panel::kListRow; row < panel::kListRow + panel::kListLines; ++row) marks += Cells(22, row, 1);
    return marks;
  }
  int64_t At() { return sim().debugger.at; }
  int64_t Head() { return sim().history.head(); }

  // Cell by cell, colours and cursor included.
  void ExpectScreen(const con::Screen& expected, const std::string& what) {
    const con::Screen& now = console().Model();
    int wrong = 0;
    for (int row = 1; row <= con::kRows; ++row) {
      for (int col = 1; col <= con::kCols; ++col) {
        if (now.At(col, row) == expected.At(col, row)) continue;
        if (++wrong > 5) continue;
        ADD_FAILURE() << what << ": column " << col << ", row " << row << " shows '" << char(now.At(col, row).ch)
                      << "' in " << int(now.At(col, row).attr) << ", was '" << char(expected.At(col, row).ch)
                      << "' in " << int(expected.At(col, row).attr) << "\n"
                      << now.Text();
      }
    }
    EXPECT_EQ(wrong, 0) << what << ": cells that differ";
    EXPECT_EQ(now.x, expected.x) << what;
    EXPECT_EQ(now.y, expected.y) << what;
    EXPECT_EQ(now.attr, expected.attr) << what;
  }
  // The screen is its moment: drawing the moment afresh from the session changes no cell.
  void ExpectScreenIsItsMoment(const std::string& what) {
    const con::Screen before = console().Model();
    panel::DrawView(sim());
    panel::DrawPosition(sim());
    Waiting();
    ExpectScreen(before, what);
  }
  // The clock moves on a second every `every` steps, so that the passes read times that differ.
  void StepsWithTheClockMoving(int steps, int every = 40) {
    for (int i = 1; i <= steps; ++i) {
      if (i % every == 0) clock.time.second = (clock.time.second + 1) % 60;
      Key('E');
    }
  }
};

// A list where everything the panel shows moves: LEDs, timers, counters, the accumulator, the clock, the
// list's indicators, with inputs flipped, the window scrolled and bits changed in the editor on the way.
TEST_F(DebuggerTest, EveryMomentIsShownAsItWasShownBackAndForth) {
  Simulate(testing_support::kMixedList);
  std::mt19937 random(7);
  // Keys that change the state, that move the window, and that walk the history, mixed.
  const std::string actions = "EEEEEEEE123BAAB";
  for (int i = 0; i < 3000; ++i) {
    if (i % 97 == 0) clock.time.second = (clock.time.second + 1) % 60;
    const int pick = static_cast<int>(random() % 24);
    if (pick < static_cast<int>(actions.size())) {
      Key(static_cast<uint8_t>(actions[pick]));
    } else if (pick < 17) {
      Press(Key::Left, 1 + static_cast<int>(random() % 40));
    } else if (pick < 19) {
      Press(Key::Right, 1 + static_cast<int>(random() % 40));
    } else if (pick < 20) {
      Press(random() % 2 ? Key::Up : Key::Down);
    } else if (pick < 21) {
      Press(random() % 2 ? Key::Home : Key::End);
    } else if (pick < 22) {
      Key('T');
    } else if (pick < 23) {
      // "V", a bit flipped in the editor, "X": the run menu is drawn anew.
      Key('V');
      keys.Type("M1\r" + std::to_string(random() % 8) + "\rX");
      panel::SIM_UNTERMENUE(sim());
      panel::DrawRunMenu(sim());
      Waiting();
    } else {
      Run(1 + static_cast<int64_t>(random() % 300));
    }
    ExpectScreenIsItsMoment("after key " + std::to_string(i));
    if (HasFailure()) return;
  }
}

TEST_F(DebuggerTest, BackNStepsAndForwardNGiveTheSameScreen) {
  // Across the copies the history keeps (here a copy every 64 steps, so that many are crossed), and from
  // moments in the past; once with the copies of the program, far apart.
  struct Case {
    int n;
    int64_t every;
  } cases[] = {{1, 64}, {7, 64}, {63, 64}, {64, 64}, {65, 64}, {300, 64}, {150, panel::kSnapshotSteps}};
  for (const Case& c : cases) {
    const int n = c.n;
    SCOPED_TRACE(std::to_string(n) + " steps, a copy every " + std::to_string(c.every));
    program.reset();
    program = std::make_unique<panel_test::Program>(keys, clock, panel::kDefaultHistoryBytes, c.every);
    Simulate(testing_support::kMixedList);
    StepsWithTheClockMoving(c.every == 64 ? 100 : 4000);
    Keys("1B2");
    StepsWithTheClockMoving(n + 90);
    // The position shows from the first key of the debugger on.
    Press(Key::Left);
    Press(Key::Right);
    const con::Screen before = console().Model();
    const engine::Controller controller = sim().controller;
    Press(Key::Left, n);
    EXPECT_EQ(At(), Head() - n);
    EXPECT_EQ(Cells(43, 19, 17), "Back" + std::string(13 - std::to_string(n).size(), ' ') + std::to_string(n));
    Press(Key::Right, n);
    ExpectScreen(before, "back and forward " + std::to_string(n));
    EXPECT_TRUE(sim().controller == controller);
    // E goes forward through the history as Right does.
    Press(Key::Left, n);
    for (int i = 0; i < n; ++i) Key('E');
    ExpectScreen(before, "back and E " + std::to_string(n));
  }
}

TEST_F(DebuggerTest, BackAPassAndForwardAPassKeepTheStepOfThePass) {
  // Passes of three steps: the step that works off the block end runs line 1 of the next pass.
  Simulate({"UE0.0", "=A0.0", "ZVZ1", "BE"});
  StepsWithTheClockMoving(44, 5);  // pass 15, its second step
  Press(Key::Left);
  Press(Key::Right);
  EXPECT_EQ(Cells(43, 6, 17), "Pass           15");
  EXPECT_EQ(Cells(43, 7, 17), "Step           44");
  EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.0 ");
  const con::Screen before = console().Model();
  Press(Key::Up);
  EXPECT_EQ(At(), 41);
  EXPECT_EQ(Cells(43, 6, 17), "Pass           14");
  EXPECT_EQ(Cells(43, 19, 17), "Back            3");
  EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.0 ");
  Press(Key::Up, 3);
  EXPECT_EQ(At(), 32);
  Press(Key::Down, 4);
  ExpectScreen(before, "four passes back and forward");
  // Within the first pass back goes to the start, and from the start on to the first step of pass 2.
  Press(Key::Home);
  EXPECT_EQ(At(), 0);
  EXPECT_EQ(Cells(43, 6, 17), "Pass            1");
  Press(Key::Up);
  EXPECT_EQ(RowText(25), " The start of the simulation...");
  Press(Key::Down);
  EXPECT_EQ(At(), 4);
  EXPECT_EQ(Cells(43, 10, 16), "[  1]U  E   0.0 ");
  Press(Key::End);
  EXPECT_EQ(At(), 44);
  Press(Key::Down);
  EXPECT_EQ(RowText(25), " The newest step: E and S go on from here...");
  Press(Key::Right);
  EXPECT_EQ(At(), 44);
}

TEST_F(DebuggerTest, ThePositionShowsOnceADebuggerKeyIsPressed) {
  Simulate({"UE0.0", "=A0.0", "BE"});
  Keys("EEEE");
  for (int row : {6, 7, 19}) EXPECT_EQ(Cells(43, row, 17), std::string(17, ' ')) << "row " << row;
  Key('?');
  EXPECT_EQ(RowText(25), panel::kKeyHelp);
  EXPECT_EQ(Cells(43, 6, 17), "Pass            2");
  EXPECT_EQ(Cells(43, 7, 17), "Step            4");
  EXPECT_EQ(Cells(43, 19, 17), std::string(17, ' ')) << "at the newest moment";
  // It follows every step from then on, and the notice stays until a step.
  Key('k');
  EXPECT_EQ(Cells(43, 7, 17), "Step            3");
  EXPECT_EQ(Cells(43, 19, 17), "Back            1");
  EXPECT_EQ(RowText(25), panel::kKeyHelp);
  Key('E');
  EXPECT_EQ(Cells(43, 7, 17), "Step            4");
  EXPECT_EQ(Cells(43, 19, 17), std::string(17, ' '));
  EXPECT_EQ(RowText(25), "");
}

TEST_F(DebuggerTest, ABreakpointStopsARunBeforeItsLine) {
  Simulate({"UE0.0", "=A0.0", "ZVZ1", "UE0.1", "=A0.1", "BE"});
  Keys("EE");
  Key('T');  // the next line is 3
  EXPECT_EQ(RowText(25), " Breakpoint on line 3...");
  EXPECT_EQ(Cells(22, 8, 1), "■");
  EXPECT_EQ(con::Foreground(console().Model().At(22, 8).attr), con::kLightRed);
  for (int row : {6, 7, 9, 10, 11}) EXPECT_EQ(Cells(22, row, 1), " ") << row;
  // A run from the breakpoint's own line runs it, and stops before it in the next pass.
  RunToBreakpoint();
  EXPECT_EQ(RowText(25), " Breakpoint before line 3...");
  EXPECT_EQ(Read("AKTAW"), 3);
  EXPECT_EQ(At(), 7);
  EXPECT_EQ(Read("Z1"), 1);
  EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.0 ");
  // "E" steps over it.
  Key('E');
  EXPECT_EQ(Read("Z1"), 2);
  EXPECT_EQ(RowText(25), "");
  // Several at once, also from the prompt: line 1 stops the run before the step that ends the pass.
  keys.Type("1\r");
  Key('L');
  EXPECT_EQ(RowText(25), " Breakpoint on line 1...");
  RunToBreakpoint();
  EXPECT_EQ(RowText(25), " Breakpoint before line 1...");
  EXPECT_EQ(Read("AKTAW"), 6);
  RunToBreakpoint();
  EXPECT_EQ(RowText(25), " Breakpoint before line 3...");
  // T on the line next removes it; a line the list does not have is said so; Enter alone removes all.
  Key('T');
  EXPECT_EQ(RowText(25), " Breakpoint removed from line 3...");
  EXPECT_EQ(Cells(22, 8, 1), " ");
  keys.Type("7\r");
  Key('L');
  EXPECT_EQ(RowText(25), " No line 7: the list has lines 1 to 6...");
  keys.Type("x\b\r");
  Key('L');
  EXPECT_EQ(RowText(25), " No breakpoints...");
  EXPECT_EQ(Cells(22, 6, 1), " ");
  const int64_t from = At();
  Run(100);
  EXPECT_EQ(At(), from + 100) << "no breakpoint stopped it";
  // Escape at the prompt gives up, and leaves nothing on row 25.
  keys.Type("2\x1b");
  Key('L');
  EXPECT_EQ(RowText(25), "");
  EXPECT_TRUE(sim().debugger.breakpoints.none());
}

// A run that a watch is to stop: as a run to a breakpoint.
TEST_F(DebuggerTest, AWatchStopsARunAtTheStepAfterWhichItHolds) {
  // A0.0 follows E0.0, which the script flips: on at step 2 of a pass, and A0.1 follows M0.0, set and
  // reset every other pass by the pass marker.
  Simulate({"UE0.0", "=A0.0", "UM127.7", "=A0.1", "ZVZ1", "BE"});
  keys.Type("A0.0=1 T0<3\r");
  Key('W');
  EXPECT_EQ(RowText(25), " Watch 1: A0.0=1 T0<3...");
  Keys("EEEEEEE1");  // E0.0 on in the middle of pass 2
  RunToBreakpoint();
  EXPECT_EQ(RowText(25), " Watch 1 holds: A0.0=1 T0<3...");
  EXPECT_EQ(Read("A0.0"), 1);
  EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.0 ");
  EXPECT_EQ(At(), 12) << "line 2 of pass 3";
  // Started while it holds, a run goes on: only a step that makes it hold stops a run.
  Run(100);
  EXPECT_EQ(At(), 112);
  EXPECT_EQ(RowText(25), "");
  Key('1');
  Run(100);
  Key('1');
  RunToBreakpoint();
  EXPECT_EQ(RowText(25), " Watch 1 holds: A0.0=1 T0<3...");
  EXPECT_EQ(At(), 217) << "line 2 of the first pass that starts after the input is on";
  keys.Type("\r");
  Key('W');
  EXPECT_EQ(RowText(25), " No watches...");
}

TEST_F(DebuggerTest, AWatchOfAChangeAndTheMistakesOfAWatch) {
  Simulate({"UM127.7", "=A0.1", "ZVZ1", "BE"});
  keys.Type("A0.1 changes\r");
  Key('W');
  EXPECT_EQ(RowText(25), " Watch 1: A0.1 changes...");
  for (int pass = 2; pass <= 4; ++pass) {
    RunToBreakpoint();
    EXPECT_EQ(RowText(25), " Watch 1 holds: A0.1 changes...");
    EXPECT_EQ(Cells(43, 6, 17), "Pass" + std::string(12, ' ') + std::to_string(pass));
    EXPECT_EQ(Cells(43, 10, 16), "[  2]=  A   0.1 ");
  }
  // In the past a run goes through what was recorded, and the watch stops it there too.
  Press(Key::Home);
  RunToBreakpoint();
  EXPECT_EQ(At(), 5);
  EXPECT_EQ(Cells(43, 19, 17), "Back            6");
  // A mistake is said as expect says it, and no watch is added.
  struct Mistake {
    const char* typed;
    const char* said;
  } mistakes[] = {
      {"A0.0=2", " expect A0.0: the value 2 is too big (at most 1)..."},
      {"A0.9=1", " expect: 'A0.9': bit 9 is out of range (0 to 7)..."},
      {"nonsense", " expect: 'nonsense' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or..."},
      {"changes", " expect: 'changes' follows the operand that changes, as in A0.0 changes..."},
      {"X1 changes", " expect: 'X1' is not an operand (E, A, M with segment.bit, EB, AB, MB with a..."},
      // A condition before "changes" is no operand with a strange bit.
      {"A0.0=1 changes", " expect: 'changes' follows an operand: A0.0 changes, or A0.0=1 alone..."},
      {"T1<3 changes", " expect: 'changes' follows an operand: T1 changes, or T1<3 alone..."},
  };
  for (const Mistake& m : mistakes) {
    keys.Type(std::string(m.typed) + "\r");
    Key('W');
    EXPECT_EQ(RowText(25), m.said) << m.typed;
  }
  EXPECT_EQ(sim().debugger.watches.size(), 1u);
}

TEST_F(DebuggerTest, BreakpointMarksFollowTheWindow) {
  std::vector<std::string> list(19, "ONE5.0");
  list.push_back("BE");
  Simulate(list);
  keys.Type("16\r");
  Key('L');
  EXPECT_EQ(Marks(), "              ") << "line 16 is not in the window";
  Keys("BBB");  // lines 4 to 17
  EXPECT_EQ(Marks(), "            ■ ");
  Keys("A");
  EXPECT_EQ(Marks(), "             ■");
  Keys("BBBB");  // lines 7 to 20
  EXPECT_EQ(Marks(), "         ■    ");
}

TEST_F(DebuggerTest, AChangeInThePastStartsANewFuture) {
  Simulate({"UE0.0", "=A0.0", "BE"});
  Keys("EEEEEE");
  Press(Key::Left, 2);
  Key('1');
  EXPECT_EQ(RowText(25), " A new future from step 4: the steps after it are dropped...");
  EXPECT_EQ(Head(), 4);
  EXPECT_EQ(Cells(43, 19, 17), std::string(17, ' '));
  Press(Key::Right);
  EXPECT_EQ(RowText(25), " The newest step: E and S go on from here...");
  // The input flipped is part of the history from then on.
  Keys("EE");
  EXPECT_EQ(Read("A0.0"), 1);
  Press(Key::Left, 2);
  EXPECT_EQ(Read("E0.0"), 1);
  Press(Key::Left);
  EXPECT_EQ(Read("E0.0"), 0) << "before the flip";
  // The editor changes the past as well: "V" in the past starts a new future at once.
  Key('V');
  EXPECT_EQ(RowText(25), " A new future from step 3: the steps after it are dropped...");
  EXPECT_EQ(Head(), 3);
}

TEST_F(DebuggerTest, TheOldestHistoryGoesFirstAndThePanelSaysSo) {
  // Room for two copies of the controller and what goes with them: of 2.5 copies' worth of steps the
  // history keeps those from the second copy on.
  constexpr int64_t kCopy = panel::kSnapshotSteps;
  program.reset();
  program = std::make_unique<panel_test::Program>(keys, clock, 2 * 4096);
  // Counter 1 counts each pass, at its first step.
  std::vector<std::string> list(13, "UE0.0");
  list.insert(list.begin(), "ZVZ1");
  list.push_back("BE");
  Simulate(list);
  Run(2 * kCopy + kCopy / 2);
  EXPECT_LE(sim().history.bytes(), 2 * 4096);
  EXPECT_EQ(sim().history.oldest(), kCopy);
  Press(Key::Home);
  const std::string dropped = " No longer kept: the history begins at step " + std::to_string(kCopy) + "...";
  EXPECT_EQ(RowText(25), dropped);
  EXPECT_EQ(At(), kCopy);
  // What is kept is exact.
  EXPECT_EQ(Read("Z1"), (kCopy + 13) / 14);
  Press(Key::Left);
  EXPECT_EQ(RowText(25), dropped);
  Press(Key::End);
  EXPECT_EQ(At(), 2 * kCopy + kCopy / 2);
  EXPECT_EQ(Read("Z1"), (2 * kCopy + kCopy / 2 + 13) / 14);
}

TEST_F(DebuggerTest, WithoutAHistoryThereIsNothingToGoBackTo) {
  program.reset();
  program = std::make_unique<panel_test::Program>(keys, clock, 0);
  Simulate({"UE0.0", "=A0.0", "BE"});
  Keys("EEE");
  Press(Key::Left);
  EXPECT_EQ(RowText(25), " No history is kept...");
  EXPECT_EQ(At(), 3);
}

TEST_F(DebuggerTest, StepsRunAgainSendNothingToThePrinterAgain) {
  Simulate({"ONM127.0", "SM127.0", "UE0.0", "=A0.0", "BE"});
  Key('1');
  Run(200);
  Key('1');
  Run(200);
  const std::string printed = Printed();
  ASSERT_EQ(printed, std::string("\x01\x00", 2));
  Press(Key::Home);
  Run(400);
  EXPECT_EQ(Printed(), printed);
  EXPECT_EQ(At(), Head());
  // At the newest moment the run goes on, and prints anew.
  Key('1');
  Run(100);
  EXPECT_EQ(Printed(), printed + "\x01");
}

}  // namespace

// The printer gets one byte for each change of A0 it sees, whatever moment the panel stood at: the byte
// sent last is the one the printer has, also after a new future or a new simulation begun from the past.
TEST_F(DebuggerTest, ThePrinterIsToldOfEachChangeAfterAGoBack) {
  const std::vector<std::string> list = {"ONM127.0", "SM127.0", "UE0.0", "=A0.0", "BE"};
  struct Case {
    const char* what;
    const char* keys_at_the_start;  // typed at the start of the history, after Home
    bool new_simulation;
  } cases[] = {
      // A0.0 is on in the new future too: the printer has 1 already.
      {"an input flipped at the start, as it was", "", false},
      // E0.0 flipped back: A0.0 goes off, which the printer has not been told since it got 1.
      {"the input flipped back at the start", "1", false},
      // The next simulation clears the outputs, and the printer that has 1 is told 0.
      {"the simulation ended at the start", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(printer.File("PRN").c_str());
    Fresh();
    Simulate(list);
    Key('1');
    Run(100);
    ASSERT_EQ(Printed(), "\x01");
    Press(Key::Home);
    if (c.new_simulation) {
      Key('Q');
      Simulate(list);
    } else {
      // A change made in the past: a bit of the editor that the list does not read.
      Key('V');
      keys.Type("M5\r0\rX");
      panel::SIM_UNTERMENUE(sim());
      panel::DrawRunMenu(sim());
      Waiting();
      Keys(c.keys_at_the_start);
    }
    Run(100);
    EXPECT_EQ(Printed(), std::string("\x01") + (c.new_simulation || *c.keys_at_the_start ? std::string(1, '\0') : ""));
    // Stepped back and forward over the change, the history keeps the byte as the printer has it.
    Press(Key::Home);
    Press(Key::End);
    Key('1');
    Run(100);
    EXPECT_EQ(Printed().back(), Read("A0.0") ? '\x01' : '\0');
  }
}
