// The panel fields drawn as the controller changes their values: LEDs, timers, counters, accumulator, clock.
#include <gtest/gtest.h>

#include <string>

#include "panel/indicators.h"
#include "panel/system_clock.h"
#include "tests/panel/panel_fixture.h"


namespace {

class FieldsTest : public panel_test::SimTest {
 protected:
  uint8_t AttrAt(int col, int row) { return console().Model().At(col, row).attr; }
};

TEST_F(FieldsTest, LedPlacesAndBounds) {
  struct Led {
    const char* what;
    int16_t largest, segment, bit, column, row;
    int drawn_at;  // column, 0 when nothing may be drawn
  } cases[] = {
      {"E0.0", 3, 0, 0, panel::ES, panel::EZ, 2},
      {"E3.7", 3, 3, 7, panel::ES, panel::EZ, 33},
      {"E4.0 has no LED", 3, 4, 0, panel::ES, panel::EZ, 0},
      {"segment 0, bit 10 is E1.2", 3, 0, 10, panel::ES, panel::EZ, 12},
      {"A3.7 at the last column", 3, 3, 7, panel::_AS, panel::AZ, 80},
      {"M9.7 at the last column", 9, 9, 7, panel::MS, panel::MZ, 80},
      {"M10.0 has no LED", 9, 10, 0, panel::MS, panel::MZ, 0},
      {"a list indicator", 80, 0, 0, 39, 7, 39},
  };
  Fresh();
  const std::string blank = console().Model().Text();
  for (const auto& c : cases) {
    for (bool state : {true, false}) {
      Fresh();
      console().TextColor(con::kLightGreen);
      console().TextBackground(con::kBlue);
      const uint8_t before = console().Model().attr;
      panel::LED(sim(), state, c.largest, c.segment, c.bit, c.column, c.row);
      if (c.drawn_at == 0) {
        EXPECT_EQ(console().Model().Text(), blank) << c.what;
        EXPECT_EQ(console().Model().attr, before) << c.what << ": the colours stay as they were";
        continue;
      }
      EXPECT_EQ(Cells(c.drawn_at, c.row, 1), state ? "*" : " ") << c.what;
      // Yellow on the background in force, then back to light grey on black.
      EXPECT_EQ(con::Foreground(AttrAt(c.drawn_at, c.row)), con::kYellow) << c.what;
      EXPECT_EQ(con::Background(AttrAt(c.drawn_at, c.row)), con::kBlue) << c.what;
      EXPECT_EQ(console().Model().attr, con::kNormalAttr) << c.what;
      int cells_written = 0;
      for (int col = 1; col <= con::kCols; ++col) cells_written += AttrAt(col, c.row) != con::kNormalAttr;
      EXPECT_EQ(cells_written, 1) << c.what;
    }
  }
}

TEST_F(FieldsTest, TimerFields) {
  sim().controller.TI_UPD(0, -1, true, &sim().view);
  EXPECT_EQ(Plc().T_[0].VALUE, 0);
  EXPECT_EQ(Cells(14, 5, 5), "    0");
  EXPECT_EQ(Cells(2, 5, 5), "     ") << "a count-down leaves the target field alone";

  Plc().T_[3].BASE = 2;
  sim().controller.TI_UPD(3, 50, false, &sim().view);
  EXPECT_EQ(Cells(2, 8, 5), " 50.2");
  EXPECT_EQ(Cells(14, 8, 5), "   50");
  sim().controller.TI_UPD(3, 1200, false, &sim().view);
  EXPECT_EQ(Plc().T_[3].VALUE, 999);
  EXPECT_EQ(Cells(2, 8, 5), "999.2");
  sim().controller.TI_UPD(3, -7, false, &sim().view);
  EXPECT_EQ(Plc().T_[3].VALUE, 0);
  EXPECT_EQ(Cells(2, 8, 5), "  0.2");
  sim().controller.TI_UPD(3, 998, true, &sim().view);
  sim().controller.TI_UPD(3, 5, true, &sim().view);
  EXPECT_EQ(Plc().T_[3].VALUE, 999);
  EXPECT_EQ(Cells(14, 8, 5), "  999");

  // On the panel's row: a start from a KZ constant covers the field's "]", the next start from a KT
  // constant must not leave the "1" of "-1" behind it.
  shell::WRITE_SCREEN(sim(), 1, 9, "[-----] T 4 [-----]");
  struct Start {
    int16_t value, base;
    const char* row;
  } starts[] = {{7, -1, "[  7.-1 T 4 [    7]"}, {5, 2, "[  5.2] T 4 [    5]"}, {12, 0, "[ 12.0] T 4 [   12]"}};
  for (const auto& s : starts) {
    Plc().T_[4].BASE = s.base;
    sim().controller.TI_UPD(4, s.value, false, &sim().view);
    EXPECT_EQ(Cells(1, 9, 19), s.row) << s.value << "." << s.base;
  }

  // Timer 15 shares row 20 with the box's bottom; timer 16 and up have no row; numbers outside the table
  // change nothing.
  sim().controller.TI_UPD(15, 7, false, &sim().view);
  EXPECT_EQ(Cells(14, 20, 5), "    7");
  const std::string before = console().Model().Text();
  sim().controller.TI_UPD(16, 7, false, &sim().view);
  sim().controller.TI_UPD(63, 7, false, &sim().view);
  sim().controller.TI_UPD(64, 7, false, &sim().view);
  sim().controller.TI_UPD(-1, 7, false, &sim().view);
  EXPECT_EQ(console().Model().Text(), before);
  EXPECT_EQ(Plc().T_[16].VALUE, 7);
  EXPECT_EQ(Plc().T_[63].VALUE, 7);
}

TEST_F(FieldsTest, CounterFields) {
  sim().controller.ZI_UPD(2, 12, false, &sim().view);
  EXPECT_EQ(Cells(63, 7, 5), "   12");
  EXPECT_EQ(Cells(75, 7, 5), "   12");
  sim().controller.ZI_UPD(2, 1, true, &sim().view);
  EXPECT_EQ(Cells(63, 7, 5), "   13");
  EXPECT_EQ(Cells(75, 7, 5), "   12");
  sim().controller.ZI_UPD(2, -20, true, &sim().view);
  EXPECT_EQ(Plc().Z_[2], 0);
  sim().controller.ZI_UPD(0, 5000, false, &sim().view);
  EXPECT_EQ(Plc().Z_[0], 999);
  EXPECT_EQ(Cells(75, 5, 5), "  999");
  const std::string before = console().Model().Text();
  sim().controller.ZI_UPD(40, 3, false, &sim().view);
  sim().controller.ZI_UPD(64, 3, false, &sim().view);
  EXPECT_EQ(Plc().Z_[40], 3);
  EXPECT_EQ(console().Model().Text(), before);
}

TEST_F(FieldsTest, AccumulatorField) {
  sim().controller.AKKU_UPD(10, 2, &sim().view);
  EXPECT_EQ(Cells(42, 21, 5), " 10.2");
  sim().controller.AKKU_UPD(7, -1, &sim().view);
  EXPECT_EQ(Cells(42, 21, 5), "  7  ");
  EXPECT_EQ(Plc().AKKU.BASE, -1);
  sim().controller.AKKU_UPD(999, 3, &sim().view);
  EXPECT_EQ(Cells(42, 21, 5), "999.3");
}

// Values of every width, the field's 3 columns and wider, with a base and without: the cells from column 42
// and the cursor behind the base, as when the value and the base are written one after the other.
TEST_F(FieldsTest, AccumulatorFieldForValuesOfEveryWidth) {
  struct Case {
    int16_t value, base;
    const char* cells;  // columns 42 to 47
  } cases[] = {
      {5, 1, "  5.1 "}, {-5, 0, " -5.0 "}, {-99, -1, "-99   "}, {1234, 5, "123.5 "}, {-100, -1, "-10   "},
      {32767, 2, "327.2 "},
  };
  for (const auto& c : cases) {
    Fresh();
    sim().controller.AKKU_UPD(c.value, c.base, &sim().view);
    EXPECT_EQ(Cells(42, 21, 6), c.cells) << c.value << "." << c.base;
    EXPECT_EQ(console().WhereX(), 47) << c.value << "." << c.base;
    EXPECT_EQ(console().WhereY(), 21) << c.value << "." << c.base;
  }
}

TEST_F(FieldsTest, ClockFieldsForAFixedDateAndTime) {
  shell::WRITE_SCREEN(sim(), 1, 4, " Target     Actual                                            Actual     Target ");
  sim().controller.TIME_UPD(&sim().view);
  // Tuesday 5 March 2024 at 09:07:03.
  EXPECT_EQ(console().Model().RowGlyphs(4),
            " Target     Actual    2  9  7  3                2024  3  5    Actual     Target ");
  EXPECT_EQ(Plc().YY, 2024);
  EXPECT_EQ(Plc().DN, 2);
  EXPECT_EQ(Plc().YW, 10);
  EXPECT_EQ(Plc().DW, 2);

  clock.time = {1999, 12, 31, 5, 23, 59, 58, 52, 5};
  sim().controller.TIME_UPD(&sim().view);
  EXPECT_EQ(Cells(23, 4, 10), "5 23 59 58");
  EXPECT_EQ(Cells(49, 4, 10), "1999 12 31");
}

// A clock that reaches midnight between two readings: the date and the time of one pass start must come
// from the same reading, never the old year's time with the new year's date.
class MidnightTick : public engine::ClockSource {
 public:
  engine::LocalTime Now() override {
    return ++calls_ % 2 == 1 ? engine::LocalTime{2024, 12, 31, 2, 23, 59, 59, 1, 2}
                             : engine::LocalTime{2025, 1, 1, 3, 0, 0, 0, 1, 3};
  }

 private:
  int calls_ = 0;
};

TEST_F(FieldsTest, DateAndTimeComeFromOneReading) {
  MidnightTick midnight;
  sim().controller.UseClock(midnight);
  for (int pass = 0; pass < 2; ++pass) {
    sim().controller.TIME_UPD(&sim().view);
    const auto& p = Plc();
    const bool old_year = p.YY == 2024;
    EXPECT_EQ(p.DH, old_year ? 23 : 0) << "pass " << pass;
    EXPECT_EQ(p.DS, old_year ? 59 : 0) << "pass " << pass;
    EXPECT_EQ(p.DN, old_year ? 2 : 3) << "pass " << pass;
    EXPECT_EQ(p.DW, old_year ? 2 : 3) << "pass " << pass;
  }
}

TEST_F(FieldsTest, IsoWeekAndDay) {
  struct Date {
    int year, month, day, week, weekday;
  } cases[] = {
      {2024, 3, 5, 10, 2},  {2024, 1, 1, 1, 1},   {2023, 1, 1, 52, 7},  {2021, 1, 3, 53, 7},
      {2020, 12, 31, 53, 4}, {2019, 12, 30, 1, 1}, {2026, 12, 22, 52, 2}, {2027, 1, 1, 53, 5},
      {2000, 2, 29, 9, 2},
  };
  for (const auto& c : cases) {
    int week = 0, weekday = 0;
    engine::IsoWeek(c.year, c.month, c.day, week, weekday);
    EXPECT_EQ(week, c.week) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(weekday, c.weekday) << c.year << "-" << c.month << "-" << c.day;
  }
  // The system clock agrees with the C library about the day of the week.
  panel::SystemClock system_clock;
  const engine::LocalTime now = system_clock.Now();
  EXPECT_EQ(now.iso_weekday % 7, now.weekday);
  EXPECT_GE(now.iso_week, 1);
  EXPECT_LE(now.iso_week, 53);
}

}  // namespace
