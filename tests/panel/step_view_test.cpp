// What the panel shows as the controller's steps run on it: the LEDs, the list indicators, the
// current-instruction field, the clock, timer and counter fields, the pause, and the way out at the halt.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/panel/panel_fixture.h"


namespace {

class StepViewTest : public panel_test::SimTest {};

TEST_F(StepViewTest, WritesToCellsLightTheirLeds) {
  struct Lit {
    const char* what;
    std::vector<std::string> list;
    int steps;
    int row, column;  // the one LED lit on rows 3 and 22; column 0: none
  } cases[] = {
      {"= on an output", {"ONE0.0", "=A3.7", "BE"}, 2, 3, 80},
      {"= on an input", {"ONE0.0", "=E1.2", "BE"}, 2, 3, 12},
      {"S on the first marker", {"ONE0.0", "SM0.0", "BE"}, 2, 22, 1},
      {"S on the last marker shown", {"ONE0.0", "SM9.7", "BE"}, 2, 22, 80},
      {"R puts it out again", {"ONE0.0", "SA0.1", "ONE0.0", "RA0.1", "BE"}, 4, 3, 0},
      {"an output segment without LEDs", {"ONE0.0", "SA4.0", "BE"}, 2, 3, 0},
      {"a marker segment without LEDs", {"ONE0.0", "SM10.0", "BE"}, 2, 22, 0},
  };
  for (const auto& c : cases) {
    Fresh();
    Start(c.list);
    Steps(c.steps);
    for (int row : {3, 22}) {
      std::string expected(80, ' ');
      if (row == c.row && c.column > 0) expected[c.column - 1] = '*';
      EXPECT_EQ(Cells(1, row, 80), expected) << c.what << ", row " << row;
    }
  }
}

TEST_F(StepViewTest, TheFinalBeExecutesLineOneAndReadsTheClock) {
  Start({"UE0.0", "=A0.0", "BE"});
  Steps(2);
  EXPECT_EQ(Cells(49, 4, 4), "2024");  // read at the first step...
  EXPECT_EQ(Cells(31, 4, 2), " 3");
  clock.time.second = 4;
  Steps(1);
  EXPECT_EQ(Read("AKTAW"), 2);
  EXPECT_EQ(Cells(44, 10, 3), "  1");
  EXPECT_EQ(Cells(48, 10, 1), "U");
  EXPECT_EQ(Cells(31, 4, 2), " 4");  // ...and again at the start of the next pass
  EXPECT_EQ(Read("M127.7"), 1);
}

TEST_F(StepViewTest, TheCurrentInstructionField) {
  struct Shown {
    const char* line;
    const char* field;  // columns 43 to 59 of row 10
  } cases[] = {
      {"UE0.0", "[  2]U  E   0.0  "},
      {"LKT50.2", "[  2]L  KT 50.2  "},
      {"ZVZ12", "[  2]ZV Z  12    "},
      {"UN(", "[  2]UN(         "},
      {"O", "[  2]O           "},
      {"ONM12.3", "[  2]ON M  12.3  "},
      {"UNE0.1", "[  2]UN E   0.1  "},
      {"UYY2026", "[  2]U  YY2026   "},
  };
  for (const auto& c : cases) {
    Fresh();
    Start({"SIT63", c.line, "BE"});  // a longer line first: its leftovers must go
    shell::WRITE_SCREEN(sim(), 43, 10, "[   ]           ");
    Steps(2);
    EXPECT_EQ(Cells(43, 10, 17), c.field) << c.line;
  }
}

// Column 47, between the line number and the field, is the panel's: whatever it shows, in whatever colours,
// stays as it is, and the number, the field and the cursor come out the same.
TEST_F(StepViewTest, TheCurrentInstructionFieldLeavesColumn47Alone) {
  struct Between {
    const char* what;
    uint8_t ch, attr;
  } cases[] = {
      {"the bracket in the field's colours", ']', 0x07},
      {"the bracket in other colours", ']', 0x1E},
      {"a blank in other colours", ' ', 0x70},
      {"a glyph below 32", 0x0E, 0x07},
  };
  for (const auto& c : cases) {
    Fresh();
    Start({"SIT63", "UE0.0", "BE"});
    Steps(1);
    console().TextColor(c.attr & 0x0F);
    console().TextBackground(c.attr >> 4);
    console().GotoXY(47, 10);
    console().WriteChar(c.ch);
    console().NormVideo();
    Steps(1);
    EXPECT_EQ(console().Model().At(47, 10).ch, c.ch) << c.what;
    EXPECT_EQ(console().Model().At(47, 10).attr, c.attr) << c.what;
    EXPECT_EQ(Cells(44, 10, 3), "  2") << c.what;
    EXPECT_EQ(Cells(48, 10, 11), "U  E   0.0 ") << c.what;
    for (int col : {44, 46, 48, 58}) EXPECT_EQ(console().Model().At(col, 10).attr, con::kNormalAttr) << c.what;
    EXPECT_EQ(console().WhereX(), 58) << c.what;
    EXPECT_EQ(console().WhereY(), 10) << c.what;
  }
}

// Line 1 runs, then again in the next pass with its indicators already drawn, from the colours given. The
// indicators, their colours, the colours left behind and the cursor must come out as the LEDs leave them,
// whether the second pass finds the same states or other ones.
TEST_F(StepViewTest, IndicatorsOfALineRunAgain) {
  struct Case {
    const char* what;
    int input1, input2;
    uint8_t colours1, colours2;  // background and foreground, set before each of the two runs of line 1
  } cases[] = {
      {"the same states", 1, 1, 0x07, 0x07},
      {"the same states, off", 0, 0, 0x07, 0x07},
      {"the states change", 1, 0, 0x07, 0x07},
      {"the states change on", 0, 1, 0x07, 0x07},
      {"the same states from other colours", 1, 1, 0x14, 0x14},
      {"the same states, the colours changed", 1, 1, 0x14, 0x07},
      {"the same states, the colours changed back", 1, 1, 0x07, 0x14},
  };
  auto colours = [this](uint8_t attr) {
    console().TextColor(attr & 0x0F);
    console().TextBackground(attr >> 4);
  };
  for (const auto& c : cases) {
    Fresh();
    Start({"UE0.0", "=A0.0", "BE"});
    Plc().E_[0] = static_cast<uint8_t>(c.input1);
    colours(c.colours1);
    Steps(1);
    const int cursor_x = console().WhereX(), cursor_y = console().WhereY();
    Steps(1);
    Plc().E_[0] = static_cast<uint8_t>(c.input2);
    colours(c.colours2);
    Steps(1);  // the block end, then line 1
    ASSERT_EQ(Read("AKTAW"), 2) << c.what;
    EXPECT_EQ(Read("scan1"), c.input2) << c.what;
    EXPECT_EQ(Read("result1"), c.input2) << c.what;
    EXPECT_EQ(console().Model().At(panel::kScanColumn, 6).attr, (c.colours2 & 0x70) | con::kYellow) << c.what;
    EXPECT_EQ(console().Model().At(panel::kResultColumn, 6).attr, con::kYellow) << c.what;
    EXPECT_EQ(console().Model().attr, con::kNormalAttr) << c.what;
    EXPECT_EQ(console().WhereX(), cursor_x) << c.what;
    EXPECT_EQ(console().WhereY(), cursor_y) << c.what;
  }
}

// The fields a run of timers and counters fills: the value a timer starts from with its base, the actual
// values, and a counter's target field, which only S and R write.
TEST_F(StepViewTest, TimerAndCounterFieldsFollowTheRun) {
  Start({"UE0.0", "LKT3.2", "SIT1", "UT1", "=A0.0", "BE"});
  Plc().E_[0] = 1;
  Steps(10);
  EXPECT_EQ(Cells(2, 6, 5), "  3.2");
  EXPECT_EQ(Cells(14, 6, 5), "    2");
  Start({"LKZ7", "SET4", "BE"});
  Steps(2);
  EXPECT_EQ(Cells(2, 9, 6), "  7.-1") << "the base -1 shows as it is";

  Start({"UE0.0", "ZVZ2", "BE"});
  Plc().E_[0] = 1;
  Steps(2 * 1005);
  EXPECT_EQ(Cells(63, 7, 5), "  999");
  EXPECT_EQ(Cells(75, 7, 5), "     ") << "only S and R show in the target field";
}

TEST_F(StepViewTest, TheBeepMarkerRingsTheConsole) {
  Start({"UE0.0", "BE"});
  CellOf("M126.7") = 1;
  Steps(1 + 3);
  EXPECT_EQ(keys.alerts, 3);
}

TEST_F(StepViewTest, TheHaltMarkerEndsTheProgramAtTheNextBlockEnd) {
  // Set by the list together with the printer echo, an output and the beep: the program ends after the
  // pass toggle and before the printer byte and the alert.
  Start({"ONE0.0", "SM127.0", "SA0.0", "SM126.7", "SM127.2", "UE0.0", "BE"});
  Steps(6);
  EXPECT_EQ(Read("M127.2"), 1);
  try {
    Steps(1);
    FAIL() << "the program did not end";
  } catch (const con::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(Read("M127.7"), 1);
  EXPECT_EQ(Printed(), "");
  EXPECT_EQ(keys.alerts, 0);
}

TEST_F(StepViewTest, ThePauseFollowsTheSpeedOnTheSteadyClock) {
  Start({"UE0.0", "=A0.0", "BE"});
  struct Pace {
    int speed;
    int64_t micros_per_step;
  } cases[] = {{100, 100}, {99, 200}, {50, 5100}, {1, 10000}};
  for (const auto& c : cases) {
    sim().SPEED = static_cast<int16_t>(c.speed);
    const int64_t start = keys.now();
    Steps(1000);
    EXPECT_EQ(keys.now() - start, 1000 * c.micros_per_step) << c.speed;
  }
  // A step after a long wait pauses its own length, not the time that went by.
  sim().SPEED = 100;
  keys.Pass(keys.now() + 5'000'000);
  const int64_t before = keys.now();
  Steps(1);
  EXPECT_EQ(keys.now() - before, 100);
}

TEST_F(StepViewTest, StepsOutsideTheListDoNotPause) {
  Start({"UE0.0", "=A0.0", "BE"});
  for (int16_t pointer : {0, -3, 4, 600}) {
    Plc().AKTAW = pointer;
    const int64_t before = keys.now();
    Steps(1);
    EXPECT_EQ(Read("AKTAW"), pointer);
    EXPECT_EQ(keys.now(), before) << "no pause either";
  }
}

// The printer byte goes to the printer channel; a closed channel drops it, and it counts as sent.
TEST_F(StepViewTest, AClosedChannelDropsTheBytesAndTheRunGoesOn) {
  Start({"LKZ1", "UE0.0", "=A0.0", "UE0.1", "=A0.1", "BE"});
  Steps(1);
  CellOf("M127.0") = 1;
  Plc().E_[0] = Plc().E_[1] = 1;
  Steps(5);
  EXPECT_EQ(Printed(), "\x03");
  sim().LST.Close();
  Plc().E_[1] = 0;
  Steps(5);
  EXPECT_EQ(sim().controller.printer.OLDOUTBYTE, 1);
  EXPECT_EQ(Printed(), "\x03");
}

}  // namespace
