// The panel's frame, the speed field and the list window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/frame.h"
#include "panel/indicators.h"
#include "tests/panel/panel_fixture.h"


namespace {

// Draws the panel on the scripted console and compares the screen model, cell by cell, with
// literal text. The frame test checks whole rows through kFrame, Backgrounds and ExpectFrame; the
// others put state into the session, call one panel function and read single fields or the
// window's bounds back. The fixture gives each test a new program, but the loops inside a test
// reuse one session, so each case has to set the state it depends on. Rows and columns count from
// 1.
class PanelTest : public panel_test::SimTest {};

// The frame as a person sees it right after SIM_INIT: text and colours of every cell.
const char* const kFrame[25] = {
    "E00000000111111112222222233333333     Omrix    A00000000111111112222222233333333",
    "E01234567012345670123456701234567 PLC simulatorA01234567012345670123456701234567",
    "",
    " Target     Actual                                            Actual     Target ",
    "[-----] T 0 [-----] +-----+----------+-+-+-----------------+ [-----] Z 0 [-----]",
    "[-----] T 1 [-----] |     |          | | |                 | [-----] Z 1 [-----]",
    "[-----] T 2 [-----] |     |          | | |                 | [-----] Z 2 [-----]",
    "[-----] T 3 [-----] |     |          | | |                 | [-----] Z 3 [-----]",
    "[-----] T 4 [-----] |     |          | | |                 | [-----] Z 4 [-----]",
    "[-----] T 5 [-----] |     |          | | |                 | [-----] Z 5 [-----]",
    "[-----] T 6 [-----] |     |          | | |                 | [-----] Z 6 [-----]",
    "[-----] T 7 [-----] |     |          | | |                 | [-----] Z 7 [-----]",
    "[-----] T 8 [-----] |     |          | | |                 | [-----] Z 8 [-----]",
    "[-----] T 9 [-----] |     |          | | |                 | [-----] Z 9 [-----]",
    "[-----] T10 [-----] |     |          | | |                 | [-----] Z10 [-----]",
    "[-----] T11 [-----] |     |          | | |                 | [-----] Z11 [-----]",
    "[-----] T12 [-----] |     |          | | |                 | [-----] Z12 [-----]",
    "[-----] T13 [-----] |     |          | | |                 | [-----] Z13 [-----]",
    "[-----] T14 [-----] |     |          | | |                 | [-----] Z14 [-----]",
    "[-----] T15 [-----] +-----+----------+-+-+-----------------+ [-----] Z15 [-----]",
    "       Timer                                                       Counter      ",
    "",
    "00000000111111112222222233333333444444445555555566666666777777778888888899999999",
    "01234567012345670123456701234567012345670123456701234567012345670123456701234567",
    "",
};

// One colour digit per cell, and every branch must add up to 80. In rows 1 and 2, 33 + 14 + 33
// gives the inputs columns 1 to 33, the title columns 34 to 47 and the outputs columns 48 to 80.
std::string Backgrounds(int row) {
  if (row == 1 || row == 2) return std::string(33, '2') + std::string(14, '0') + std::string(33, '4');
  if (row == 23 || row == 24) return std::string(80, '1');
  return std::string(80, '0');
}

// The same expectations serve more than one drawing, so the caller's label goes into every failure
// message.
void ExpectFrame(const con::Screen& screen, const char* when) {
  for (int row = 1; row <= 25; ++row) {
    std::string text = kFrame[row - 1];
    // Rows in kFrame may be shorter than the screen; padding turns an empty string into the 80
    // blanks the model must hold.
    text.resize(80, ' ');
    EXPECT_EQ(screen.RowGlyphs(row), text) << when << ", row " << row;
    EXPECT_EQ(screen.RowForegrounds(row), std::string(80, '7')) << when << ", row " << row;
    EXPECT_EQ(screen.RowBackgrounds(row), Backgrounds(row)) << when << ", row " << row;
  }
  // This is the colour the next write would use, not that of a cell: a drawing that left another
  // one set would tint later output.
  EXPECT_EQ(screen.attr, con::kNormalAttr) << when;
}

TEST_F(PanelTest, TheFrameWithItsColours) {
  LoadList({"UE0.0", "=A0.0", "BE"});
  panel::SIM_INIT(sim());
  ExpectFrame(console().Model(), "first panel");
  // The ruler on row 24 leaves the cursor at the start of row 25; the screen did not scroll.
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(console().WhereY(), 25);

  // A second simulation after a run that lit LEDs and filled fields shows the same frame again.
  for (int i = 0; i < 9; ++i) sim().controller.SIM_ANWEISUNG();
  // The list has no timer, counter or load, so its nine steps leave these fields empty; filling
  // them directly gives the second drawing something to remove.
  sim().controller.TI_UPD(3, 5, false);
  sim().controller.ZI_UPD(15, 5, false);
  sim().controller.AKKU_UPD(5, 1);
  Plc().E_[0] = 1;
  // Row 25 is blank in kFrame, so this text makes the second comparison cover the bottom row too.
  shell::WRITE_SCREEN(sim(), 1, 25, " Simulation terminated...");
  panel::SIM_INIT(sim());
  ExpectFrame(console().Model(), "second panel");
  // The screen can look fresh while memory still holds old values, so the cells are checked on
  // their own.
  EXPECT_EQ(Plc().E_[0], 0);
  EXPECT_EQ(Plc().T_[3].VALUE, 0);
  EXPECT_EQ(Plc().AKKU.VALUE, 5) << "the accumulator is kept";
}

TEST_F(PanelTest, TheListWindowAtTheStart) {
  struct Window {
    int lines;
    bool scroll;
    int last_shown;
  } cases[] = {{3, false, 3}, {14, false, 14}, {15, true, 14}, {20, true, 14}, {512, true, 14}};
  for (const auto& c : cases) {
    LoadList(std::vector<std::string>(c.lines - 1, "UE0.0"));
    // The block end is appended by hand after the other lines. The count is raised first because
    // it is also the index of the last line: for 3 lines, two are loaded and BE goes to index 3.
    store().AWL[++store().ANZAW] = panel_test::Parse("BE");
    // Each value differs from what the case expects, so a field that SIM_INIT left untouched would
    // fail.
    sim().window = {!c.scroll, 7, 9};
    panel::SIM_INIT(sim());
    EXPECT_EQ(sim().window.SCROLL, c.scroll) << c.lines;
    EXPECT_EQ(sim().window.SCROLLSTART, 1) << c.lines;
    EXPECT_EQ(sim().window.SCROLLENDE, c.last_shown) << c.lines;
  }
}

TEST_F(PanelTest, SpeedWrapsAndShows) {
  struct Speed {
    int from, step, to;
    const char* shown;
  } cases[] = {{100, 1, 1, "  1"}, {1, -1, 100, "100"}, {50, 1, 51, " 51"}, {50, -1, 49, " 49"},
               {2, -1, 1, "  1"},  {99, 1, 100, "100"}};
  // Speeds stay within 1 to 100: 100 + 1 wraps to 1 and 1 - 1 wraps to 100, while 99 + 1 reaches
  // 100 without wrapping. The field is right-aligned in three columns.
  for (const auto& c : cases) {
    sim().SPEED = static_cast<int16_t>(c.from);
    panel::SPEED_UPD(sim(), static_cast<int16_t>(c.step));
    EXPECT_EQ(sim().SPEED, c.to) << c.from << " " << c.step;
    EXPECT_EQ(Cells(42, 4, 3), c.shown) << c.from << " " << c.step;
  }
}

TEST_F(PanelTest, TheListWindowFields) {
  LoadList({"UE0.0", "LKT50.2", "ZVZ5", "U(", "O", "UIA255.7", "BE"});
  panel::SIM_INIT(sim());
  // Indicators lit by an earlier step go dark on a redraw.
  shell::WRITE_SCREEN(sim(), 39, 6, "*");
  shell::WRITE_SCREEN(sim(), 41, 7, "*");
  shell::WRITE_SCREEN(sim(), 28, 9, "XXXXXXXXXX");
  panel::DISPL_UPD(sim());
  const char* rows[] = {
      "|    1|U  E   0.0| | |",  // columns 21 to 42
      "|    2|L  KT 50.2| | |",
      "|    3|ZV Z   5  | | |",
      "|    4|U(        | | |",
      "|    5|O         | | |",
      "|    6|U  IA255.7| | |",
      "|    7|BE        | | |",
      "|     |          | | |",
  };
  // List line n stands on row n + 5, so the seven lines fill rows 6 to 12 and the eighth pass
  // checks the empty row 13.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Cells(21, 6 + i, 22), rows[i]) << "row " << 6 + i;
  EXPECT_EQ(Cells(21, 19, 22), "|     |          | | |") << "the last list row stays blank";
}

}  // namespace
