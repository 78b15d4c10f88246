// The process-image editor of "V": the images, the accepted and refused entries, the way out.
#include <gtest/gtest.h>

#include <string>

#include "panel/editor.h"
#include "panel/run_control.h"
#include "tests/panel/panel_fixture.h"

using namespace std::string_literals;

namespace {

class EditorTest : public panel_test::SimTest {
 protected:
  // A fresh simulation with the given keys typed after "V"; true when the editor was left again.
  void Edit(const std::string& keys_after_v) {
    Fresh();
    LoadList({"UE0.0", "=A0.0", "BE"});
    keys.Type("V" + keys_after_v);
    try {
      panel::SIMULATION(sim());
    } catch (const con::ScriptedBackend::Exhausted&) {
    }
  }
  int Ones() {
    int n = 0;
    for (auto c : Plc().E_) n += c;
    for (auto c : Plc().A_) n += c;
    for (auto c : Plc().M_) n += c;
    return n;
  }
};

TEST_F(EditorTest, TheSubmenu) {
  Edit("");
  EXPECT_EQ(Cells(43, 8, 16), "    E=Input     ");
  EXPECT_EQ(Cells(43, 10, 16), "    A=Output    ");
  EXPECT_EQ(Cells(43, 12, 16), "    M=Marker    ");
  EXPECT_EQ(Cells(43, 14, 16), std::string(16, ' '));
  EXPECT_EQ(Cells(43, 16, 16), std::string(16, ' '));
  EXPECT_EQ(Cells(43, 18, 16), "    X=Exit      ");
  EXPECT_EQ(console().WhereX(), 43);
  EXPECT_EQ(console().WhereY(), 18);
  // The prompts, with the typed number echoed from column 53.
  Edit("E12");
  EXPECT_EQ(Cells(43, 18, 16), "Segment : 12    ");
  Edit("E12\r3");
  EXPECT_EQ(Cells(43, 18, 16), "Bit     : 3     ");
  Edit("E12\r3\r");
  EXPECT_EQ(Cells(43, 18, 16), "    X=Exit      ");
}

TEST_F(EditorTest, AcceptedEntriesFlipTheBitAndItsLed) {
  struct Entry {
    const char* keys;
    const char* cell;
    int led_column, led_row;  // 0: no LED for this bit
  } cases[] = {
      {"E0\r0\r", "E0.0", 2, 3},       {"e3\r7\r", "E3.7", 33, 3},     {"E31\r7\r", "E31.7", 0, 0},
      {"A3\r7\r", "A3.7", 80, 3},      {"A4\r0\r", "A4.0", 0, 0},      {"M9\r7\r", "M9.7", 80, 22},
      {"M127\r0\r", "M127.0", 0, 0},   {"m10\r0\r", "M10.0", 0, 0},    {"E\r\r", "E0.0", 2, 3},
      {"EX\r1\r", "E0.1", 3, 3},       {"E$1F\r%11\r", "E31.3", 0, 0},   {"A5\b3\r1\r", "A0.1", 50, 3},
      {"E000000000000000000031\r7\r", "E31.7", 0, 0},  {"M12\r7x\r", "M12.0", 0, 0},
      {"E4294967296x\r1\r", "E0.1", 3, 3},
  };
  for (const auto& c : cases) {
    Edit(c.keys);
    EXPECT_EQ(Read(c.cell), 1) << c.keys;
    EXPECT_EQ(Ones(), 1) << c.keys;
    if (c.led_column) {
      EXPECT_EQ(Cells(c.led_column, c.led_row, 1), "*") << c.keys;
      EXPECT_EQ(con::Foreground(console().Model().At(c.led_column, c.led_row).attr), con::kYellow) << c.keys;
    }
    // The same entry again turns it off.
    Edit(std::string(c.keys) + c.keys);
    EXPECT_EQ(Ones(), 0) << c.keys << " twice";
    if (c.led_column) {
      EXPECT_EQ(Cells(c.led_column, c.led_row, 1), " ") << c.keys << " twice";
    }
  }
}

TEST_F(EditorTest, RefusedEntriesChangeNothing) {
  Edit("");
  const std::string blank_panel_row3 = console().Model().RowGlyphs(3);
  const std::string blank_panel_row22 = console().Model().RowGlyphs(22);
  for (const char* keys : {"E32\r0\r", "A32\r0\r", "M128\r0\r", "E0\r8\r", "E-1\r0\r", "M0\r-1\r",
                           "E99999\r0\r", "Z0\r0\r", "T1\r1\r", "Q", "1", "S",
                           // Judged by the whole value, not by the low 16 bits, which would be 0 or 1 here;
                           // and beyond 32 bits, where the conversion gives up, still a number too large.
                           "E65536\r0\r", "E0\r65537\r", "M$10000\r0\r", "A-65536\r1\r", "E4294967296\r0\r",
                           "M0\r4294967297\r", "A99999999999999999999\r0\r", "E$100000000\r0\r"}) {
    Edit(keys);
    EXPECT_EQ(Ones(), 0) << keys;
    EXPECT_EQ(console().Model().RowGlyphs(3), blank_panel_row3) << keys;
    EXPECT_EQ(console().Model().RowGlyphs(22), blank_panel_row22) << keys;
    EXPECT_EQ(Cells(43, 8, 16), "    E=Input     ") << keys << ": still in the submenu";
  }
}

TEST_F(EditorTest, ALongOrOddEntryLeavesThePanelWhole) {
  // The echo of a typed number runs on over the panel; once Enter ends the entry every cell but the
  // number field is as before, colours included. Every entry is refused, so no bit flips.
  Edit("");
  const con::Screen panel = console().Model();
  struct Entry {
    const char* what;
    std::string keys;
  } cases[] = {
      {"40 digits run over the counter fields and into row 19", "E" + std::string(40, '1') + "\r9\r"},
      {"line feeds take the echo down onto the blue rulers", "M\n\n\n\n\n12345678\r9\r"},
      {"backspaces take it left over the box", "A" + std::string(20, '\b') + "77\r9\r"},
      {"a long bit entry (segment 99 refused)", "E99\r" + std::string(30, '7') + "\r"},
      {"extended keys echo their two bytes each", "E\0M\0P\0H\0K\0G\r9\r"s},
  };
  for (const auto& c : cases) {
    Edit(c.keys);
    EXPECT_EQ(Ones(), 0) << c.what;
    for (int row = 1; row <= con::kRows; ++row) {
      for (int col = 1; col <= con::kCols; ++col) {
        const con::Cell& was = panel.At(col, row);
        const con::Cell& is = console().Model().At(col, row);
        EXPECT_TRUE(is == was) << c.what << ": column " << col << ", row " << row << " shows '"
                               << static_cast<char>(is.ch) << "' in " << int(is.attr) << ", was '"
                               << static_cast<char>(was.ch) << "' in " << int(was.attr);
      }
    }
    EXPECT_EQ(console().Model().attr, con::kNormalAttr) << c.what;
  }
  // While the number is typed it shows from column 53.
  Edit("E12");
  EXPECT_EQ(Cells(43, 18, 16), "Segment : 12    ");
}

TEST_F(EditorTest, ExtendedKeysArriveAsTheirScanCode) {
  // Cursor right (0, 77) acts as "M", F7 (0, 65) as "A".
  Edit("\0M"s + "5\r1\r");
  EXPECT_EQ(Read("M5.1"), 1);
  Edit("\0A"s + "0\r0\r");
  EXPECT_EQ(Read("A0.0"), 1);
  EXPECT_EQ(Cells(49, 3, 1), "*");
}

TEST_F(EditorTest, XLeavesAndTheRunMenuComesBack) {
  for (const char* leave : {"X", "x"}) {
    Edit(std::string("E0\r0\r") + leave);
    EXPECT_EQ(Cells(43, 8, 16), "   V=Modify     ") << leave;
    EXPECT_EQ(Cells(43, 18, 16), "   Q=Quit  Prg. ") << leave;
    EXPECT_EQ(Read("E0.0"), 1) << leave;
  }
  // The flipped input is what the next step sees.
  Edit("E0\r0\rXE");
  EXPECT_EQ(Cells(39, 6, 1), "*");
}

TEST_F(EditorTest, ChangeELandsOnTheFlatPosition) {
  panel::CHANGE_E(sim(), 0, 10);
  EXPECT_EQ(Read("E1.2"), 1);
  EXPECT_EQ(Cells(12, 3, 1), "*");
  panel::CHANGE_E(sim(), 0, 10);
  EXPECT_EQ(Read("E1.2"), 0);
  EXPECT_EQ(Cells(12, 3, 1), " ");
}

}  // namespace
