#include "panel/step_view.h"

#include "console/console.h"
#include "engine/memory.h"
#include "panel/indicators.h"
#include "panel/panel.h"
#include "panel/list_window.h"
#include "panel/places.h"
#include "shell/helpers.h"
#include "shell/printer_channel.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void StepView::CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t) {
  switch (area) {
    case 'E': LED(state, kInputsShown, segment, bit, ES, EZ); break;
    case 'A': LED(state, kOutputsShown, segment, bit, _AS, AZ); break;
    case 'M': LED(state, kMarkersShown, segment, bit, MS, MZ); break;
    default: break;
  }
}

// The actual value in 5 columns; after a start or a reset also the value it starts from, in 3 columns with
// "." and the time base. A base of -1 makes that text one wider than the field and covers its closing
// bracket; a text that fits puts the bracket back, or "  5.2" after "  7.-1" would read "  5.21".
void StepView::TimerChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const engine::TIME_VALUE& timer = panel_.controller.memory.T_[number];
  WRITE_SCREEN(TI, TZ + number, INT_TO_STR(timer.VALUE, 5));
  if (!set) return;
  con::Line target = INT_TO_STR(timer.VALUE, 3);
  target.append(".");
  target.append(INT_TO_STR(timer.BASE, 1));
  if (target.size() <= 5) target.append("]");
  WRITE_SCREEN(TS, TZ + number, target);
}

void StepView::CounterChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const con::Line shown = INT_TO_STR(panel_.controller.memory.Z_[number], 5);
  WRITE_SCREEN(ZI, ZZ + number, shown);
  if (set) WRITE_SCREEN(ZS, ZZ + number, shown);
}

void StepView::AccumulatorChanged() {
  const engine::TIME_VALUE& akku = panel_.controller.memory.AKKU;
  WRITE_SCREEN(42, 21, INT_TO_STR(akku.VALUE, 3));
  if (akku.BASE >= 0) {
    WRITE_SCREEN(45, 21, ".");
    con::Write(INT_TO_STR(akku.BASE, 1));
  } else {
    WRITE_SCREEN(45, 21, "  ");
  }
}

void StepView::ClockRead() {
  const engine::PlcMemory& p = panel_.controller.memory;
  WRITE_SCREEN(49, 4, INT_TO_STR(p.YY, 4));
  WRITE_SCREEN(54, 4, INT_TO_STR(p.YM, 2));
  WRITE_SCREEN(57, 4, INT_TO_STR(p.YD, 2));
  WRITE_SCREEN(23, 4, INT_TO_STR(p.DN, 1));
  WRITE_SCREEN(25, 4, INT_TO_STR(p.DH, 2));
  WRITE_SCREEN(28, 4, INT_TO_STR(p.DM, 2));
  WRITE_SCREEN(31, 4, INT_TO_STR(p.DS, 2));
}

// The two indicators of the line when it is in the window, then the current-instruction field: the line
// number, then OP followed by 8 blanks and OPERAND followed by 7, which wipe what a longer earlier
// instruction left, then the segment and the bit where the entry has them.
void StepView::LineExecuted(int16_t line, bool scan, bool result) {
  if (Shows(line)) {
    LED(scan, 80, 0, 0, kScanColumn, RowOf(line));
    LED(result, 80, 0, 0, kResultColumn, RowOf(line));
  }
  const syntax::AWL_ENTRY& entry = panel_.store.AWL[line];
  WRITE_SCREEN(44, kCurrentRow, INT_TO_STR(line, 3));
  con::Str<16> op(entry.OP);
  op.append("        ");
  WRITE_SCREEN(48, kCurrentRow, op);
  con::Str<16> operand(entry.OPERAND);
  operand.append("       ");
  WRITE_SCREEN(51, kCurrentRow, operand);
  if (entry.SEGMENT >= 0) {
    WRITE_SCREEN(53, kCurrentRow, INT_TO_STR(entry.SEGMENT, 3));
    if (entry.BITNO >= 0) {
      WRITE_SCREEN(56, kCurrentRow, ".");
      con::Write(INT_TO_STR(entry.BITNO, 1));
    }
  }
}

void StepView::PrinterByte(uint8_t byte) { shell::WriteLst(byte); }

void StepView::Alert() { con::WriteChar(7); }

}  // namespace panel
