/*
 * Keeps a record of what the panel's variable fields show and draws the panel again from it. The
 * PanelView methods change the record and write nothing to the screen; the Draw functions do the
 * writing, and DrawView puts the whole panel together with them. The record holds what memory
 * can't give back later, such as a timer's starting value, while LED states and actual values are
 * read from the controller at the time of drawing. Memory and record must therefore belong to the
 * same moment.
 */
#include "panel/view.h"

#include "console/console.h"
#include "panel/indicators.h"
#include "panel/list_window.h"
#include "panel/session.h"
#include "shell/helpers.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

namespace {

// An image's LEDs: where they start in the row of all LEDs, their place on the panel.
struct LedImage {
  char area;
  int first;
  // The last segment with LEDs, not a count: 3 stands for segments 0 to 3, so 32 LEDs.
  int16_t shown;
  int16_t column;
  int16_t row;
};
constexpr LedImage kLedImages[] = {
    {'E', 0, kInputsShown, ES, EZ},
    {'A', kInputLeds, kOutputsShown, _AS, AZ},
    {'M', kInputLeds + kOutputLeds, kMarkersShown, MS, MZ},
};

}  // namespace

// Takes the image's start off the flat index, with inputs first, then outputs, then markers. The
// index engine::kInputCells + 13 leaves 13 and so gives segment 1, bit 5.
CellPlace PlaceOf(int cell) {
  const char area = engine::AreaOf(cell);
  const int first = area == 'E' ? 0 : area == 'A' ? engine::kInputCells : engine::kInputCells + engine::kOutputCells;
  return {area, static_cast<int16_t>((cell - first) / 8), static_cast<int16_t>((cell - first) % 8)};
}

void DrawLed(Session& s, char area, int16_t segment, int16_t bit, bool state) {
  for (const LedImage& image : kLedImages)
    if (image.area == area) LED(s, state, image.shown, segment, bit, image.column, image.row);
}

void PanelView::CellWritten(char area, int16_t segment, int16_t bit) {
  for (const LedImage& image : kLedImages) {
    if (image.area != area) continue;
    // The LED's place is its flat position: a bit above 7 is a bit of a following segment.
    const int at = 8 * segment + bit;
    // Without the upper bound, E3.9 at place 33 would mark the LED of A0.1, the next image in the
    // row; a negative place could reach back into the image before.
    if (segment <= image.shown && at >= 0 && at < 8 * (image.shown + 1)) led_drawn.set(image.first + at);
  }
}

void PanelView::TimerChanged(int16_t number, bool set, const engine::TIME_VALUE& timer) {
  if (number < 0 || number >= kRowsShown) return;
  Timer& t = timers[number];
  t.actual = true;
  // A change without a start leaves the earlier target standing, so value and base stay those of
  // the last start or reset.
  if (!set) return;
  t.target = true;
  t.value = timer.VALUE;
  t.base = timer.BASE;
}

void PanelView::CounterChanged(int16_t number, bool set, int16_t count) {
  if (number < 0 || number >= kRowsShown) return;
  Counter& c = counters[number];
  c.actual = true;
  if (!set) return;
  c.target = true;
  c.value = count;
}

void PanelView::LineExecuted(int16_t line, bool scan, bool result) {
  if (line >= 1 && line <= syntax::kAwlSize) lines[line] = kLit | (scan ? kScan : 0) | (result ? kResult : 0);
  current = line;
}

void PanelView::Darken() {
  // Just the lit bit goes. The two states stay in the byte, but DrawIndicators looks at them only
  // while the line is lit.
  for (uint8_t& line : lines) line &= static_cast<uint8_t>(~kLit);
}

void PanelView::MenuDrawn() {
  Darken();
  current = 0;
}

void DrawTimerTarget(Session& s, int16_t number, int16_t value, int16_t base) {
  // A base of -1 makes the text one wider than the field and covers its closing bracket; a text that fits
  // puts the bracket back, or "  5.2" after "  7.-1" would read "  5.21".
  con::Line target = INT_TO_STR(value, 3);
  target.append(".");
  target.append(INT_TO_STR(base, 1));
  if (target.size() <= 5) target.append("]");
  WRITE_SCREEN(s, TS, TZ + number, target);
}

void DrawAccumulator(Session& s) {
  const engine::TIME_VALUE& akku = s.controller.memory.AKKU;
  WRITE_SCREEN(s, 42, 21, INT_TO_STR(akku.VALUE, 3));
  // With a negative base there is none to show; the two blanks wipe the point and digit of an
  // earlier value.
  if (akku.BASE >= 0) {
    WRITE_SCREEN(s, 45, 21, ".");
    s.console.Write(INT_TO_STR(akku.BASE, 1));
  } else {
    WRITE_SCREEN(s, 45, 21, "  ");
  }
}

void DrawClock(Session& s) {
  const engine::PlcMemory& p = s.controller.memory;
  WRITE_SCREEN(s, 49, 4, INT_TO_STR(p.YY, 4));
  WRITE_SCREEN(s, 54, 4, INT_TO_STR(p.YM, 2));
  WRITE_SCREEN(s, 57, 4, INT_TO_STR(p.YD, 2));
  WRITE_SCREEN(s, 23, 4, INT_TO_STR(p.DN, 1));
  WRITE_SCREEN(s, 25, 4, INT_TO_STR(p.DH, 2));
  WRITE_SCREEN(s, 28, 4, INT_TO_STR(p.DM, 2));
  WRITE_SCREEN(s, 31, 4, INT_TO_STR(p.DS, 2));
}

// The line number, then OP followed by 8 blanks and OPERAND followed by 7, which wipe what a longer earlier
// instruction left, then the segment and the bit where the entry has them.
void DrawCurrentLine(Session& s, int16_t line) {
  const syntax::AWL_ENTRY& entry = s.store.AWL[line];
  WRITE_SCREEN(s, 44, kCurrentRow, INT_TO_STR(line, 3));
  con::Str<16> op(entry.OP);
  op.append("        ");
  WRITE_SCREEN(s, 48, kCurrentRow, op);
  con::Str<16> operand(entry.OPERAND);
  operand.append("       ");
  WRITE_SCREEN(s, 51, kCurrentRow, operand);
  // The segment and bit lie inside the columns the padded operand has just blanked, 51 to 57 at
  // least, so they must be written after it.
  if (entry.SEGMENT >= 0) {
    WRITE_SCREEN(s, 53, kCurrentRow, INT_TO_STR(entry.SEGMENT, 3));
    if (entry.BITNO >= 0) {
      WRITE_SCREEN(s, 56, kCurrentRow, ".");
      s.console.Write(INT_TO_STR(entry.BITNO, 1));
    }
  }
}

void DrawIndicators(Session& s) {
  const ListWindow& w = s.window;
  // The second bound keeps the loop on lines of the list where the window's end lies beyond the
  // last one.
  for (int i = w.SCROLLSTART; i <= w.SCROLLENDE && i <= syntax::kAwlSize; ++i) {
    const uint8_t shown = s.shown.lines[i];
    const int16_t row = w.RowOf(i);
    if (shown & PanelView::kLit) {
      LED(s, (shown & PanelView::kScan) != 0, 80, 0, 0, kScanColumn, row);
      LED(s, (shown & PanelView::kResult) != 0, 80, 0, 0, kResultColumn, row);
    } else {
      WRITE_SCREEN(s, kScanColumn, row, " ");
      WRITE_SCREEN(s, kResultColumn, row, " ");
    }
  }
}

void DrawView(Session& s) {
  const PanelView& v = s.shown;
  const engine::PlcMemory& m = s.controller.memory;
  for (const LedImage& image : kLedImages) {
    for (int at = 0; at < 8 * (image.shown + 1); ++at) {
      const int16_t segment = static_cast<int16_t>(at / 8), bit = static_cast<int16_t>(at % 8);
      if (v.led_drawn.test(image.first + at))
        LED(s, *engine::CellOf(m, image.area, segment, bit) != 0, image.shown, segment, bit, image.column, image.row);
      else
        WRITE_SCREEN(s, image.column + at, image.row, " ");
    }
  }
  for (int16_t n = 0; n < kRowsShown; ++n) {
    const PanelView::Timer& t = v.timers[n];
    if (t.target)
      DrawTimerTarget(s, n, t.value, t.base);
    else
      WRITE_SCREEN(s, TS, TZ + n, "-----]");
    // The actual value comes from memory, the target above from the view, because memory may have
    // moved on since the start.
    WRITE_SCREEN(s, TI, TZ + n, t.actual ? INT_TO_STR(m.T_[n].VALUE, 5) : con::Str<255>("-----"));
    const PanelView::Counter& c = v.counters[n];
    WRITE_SCREEN(s, ZS, ZZ + n, c.target ? INT_TO_STR(c.value, 5) : con::Str<255>("-----"));
    WRITE_SCREEN(s, ZI, ZZ + n, c.actual ? INT_TO_STR(m.Z_[n], 5) : con::Str<255>("-----"));
  }
  if (v.accumulator)
    DrawAccumulator(s);
  else
    WRITE_SCREEN(s, 42, 21, "     ");
  if (v.clock) {
    DrawClock(s);
  } else {
    WRITE_SCREEN(s, 23, 4, "          ");
    WRITE_SCREEN(s, 49, 4, "          ");
  }
  DISPL_UPD(s);
  DrawIndicators(s);
  // Written even when no line is current, so that an instruction shown before is wiped; the line
  // number goes between the brackets, in columns 44 to 46.
  WRITE_SCREEN(s, 43, kCurrentRow, "[   ]           ");
  if (v.current > 0) DrawCurrentLine(s, v.current);
}

}  // namespace panel
