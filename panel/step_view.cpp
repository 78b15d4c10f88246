#include "panel/step_view.h"

#include "console/console.h"
#include "engine/memory.h"
#include "panel/indicators.h"
#include "panel/list_window.h"
#include "panel/places.h"
#include "panel/session.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void StepView::CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t) {
  switch (area) {
    case 'E': LED(s_, state, kInputsShown, segment, bit, ES, EZ); break;
    case 'A': LED(s_, state, kOutputsShown, segment, bit, _AS, AZ); break;
    case 'M': LED(s_, state, kMarkersShown, segment, bit, MS, MZ); break;
    default: break;
  }
}

// The actual value in 5 columns; after a start or a reset also the value it starts from, in 3 columns with
// "." and the time base. A base of -1 makes that text one wider than the field and covers its closing
// bracket; a text that fits puts the bracket back, or "  5.2" after "  7.-1" would read "  5.21".
void StepView::TimerChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const engine::TIME_VALUE& timer = s_.controller.memory.T_[number];
  WRITE_SCREEN(s_, TI, TZ + number, INT_TO_STR(timer.VALUE, 5));
  if (!set) return;
  con::Line target = INT_TO_STR(timer.VALUE, 3);
  target.append(".");
  target.append(INT_TO_STR(timer.BASE, 1));
  if (target.size() <= 5) target.append("]");
  WRITE_SCREEN(s_, TS, TZ + number, target);
}

void StepView::CounterChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const con::Line shown = INT_TO_STR(s_.controller.memory.Z_[number], 5);
  WRITE_SCREEN(s_, ZI, ZZ + number, shown);
  if (set) WRITE_SCREEN(s_, ZS, ZZ + number, shown);
}

void StepView::AccumulatorChanged() {
  const engine::TIME_VALUE& akku = s_.controller.memory.AKKU;
  WRITE_SCREEN(s_, 42, 21, INT_TO_STR(akku.VALUE, 3));
  if (akku.BASE >= 0) {
    WRITE_SCREEN(s_, 45, 21, ".");
    s_.console.Write(INT_TO_STR(akku.BASE, 1));
  } else {
    WRITE_SCREEN(s_, 45, 21, "  ");
  }
}

void StepView::ClockRead() {
  const engine::PlcMemory& p = s_.controller.memory;
  WRITE_SCREEN(s_, 49, 4, INT_TO_STR(p.YY, 4));
  WRITE_SCREEN(s_, 54, 4, INT_TO_STR(p.YM, 2));
  WRITE_SCREEN(s_, 57, 4, INT_TO_STR(p.YD, 2));
  WRITE_SCREEN(s_, 23, 4, INT_TO_STR(p.DN, 1));
  WRITE_SCREEN(s_, 25, 4, INT_TO_STR(p.DH, 2));
  WRITE_SCREEN(s_, 28, 4, INT_TO_STR(p.DM, 2));
  WRITE_SCREEN(s_, 31, 4, INT_TO_STR(p.DS, 2));
}

// The two indicators of the line when it is in the window, then the current-instruction field: the line
// number, then OP followed by 8 blanks and OPERAND followed by 7, which wipe what a longer earlier
// instruction left, then the segment and the bit where the entry has them.
void StepView::LineExecuted(int16_t line, bool scan, bool result) {
  if (s_.window.Shows(line)) {
    LED(s_, scan, 80, 0, 0, kScanColumn, s_.window.RowOf(line));
    LED(s_, result, 80, 0, 0, kResultColumn, s_.window.RowOf(line));
  }
  const syntax::AWL_ENTRY& entry = s_.store.AWL[line];
  WRITE_SCREEN(s_, 44, kCurrentRow, INT_TO_STR(line, 3));
  con::Str<16> op(entry.OP);
  op.append("        ");
  WRITE_SCREEN(s_, 48, kCurrentRow, op);
  con::Str<16> operand(entry.OPERAND);
  operand.append("       ");
  WRITE_SCREEN(s_, 51, kCurrentRow, operand);
  if (entry.SEGMENT >= 0) {
    WRITE_SCREEN(s_, 53, kCurrentRow, INT_TO_STR(entry.SEGMENT, 3));
    if (entry.BITNO >= 0) {
      WRITE_SCREEN(s_, 56, kCurrentRow, ".");
      s_.console.Write(INT_TO_STR(entry.BITNO, 1));
    }
  }
}

void StepView::PrinterByte(uint8_t byte) { s_.LST.Write(byte); }

void StepView::Alert() { s_.console.WriteChar(7); }

}  // namespace panel
