#include "panel/step_view.h"

#include "console/console.h"
#include "engine/memory.h"
#include "panel/indicators.h"
#include "panel/list_window.h"
#include "panel/places.h"
#include "panel/session.h"
#include "panel/view.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void StepView::CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t) {
  s_.shown.CellWritten(area, segment, bit);
  DrawLed(s_, area, segment, bit, state);
}

// The actual value in 5 columns; after a start or a reset also the value it starts from, in 3 columns with
// "." and the time base.
void StepView::TimerChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const engine::TIME_VALUE& timer = s_.controller.memory.T_[number];
  s_.shown.TimerChanged(number, set, timer);
  WRITE_SCREEN(s_, TI, TZ + number, INT_TO_STR(timer.VALUE, 5));
  if (set) DrawTimerTarget(s_, number, timer.VALUE, timer.BASE);
}

void StepView::CounterChanged(int16_t number, bool set, int16_t) {
  if (number < 0 || number >= kRowsShown) return;
  const int16_t count = s_.controller.memory.Z_[number];
  s_.shown.CounterChanged(number, set, count);
  const con::Line shown = INT_TO_STR(count, 5);
  WRITE_SCREEN(s_, ZI, ZZ + number, shown);
  if (set) WRITE_SCREEN(s_, ZS, ZZ + number, shown);
}

void StepView::AccumulatorChanged() {
  s_.shown.accumulator = true;
  DrawAccumulator(s_);
}

void StepView::ClockRead() {
  s_.shown.clock = true;
  DrawClock(s_);
}

// The two indicators of the line when it is in the window, then the current-instruction field.
void StepView::LineExecuted(int16_t line, bool scan, bool result) {
  s_.shown.LineExecuted(line, scan, result);
  if (s_.window.Shows(line)) {
    LED(s_, scan, 80, 0, 0, kScanColumn, s_.window.RowOf(line));
    LED(s_, result, 80, 0, 0, kResultColumn, s_.window.RowOf(line));
  }
  DrawCurrentLine(s_, line);
}

// A step of the past that runs again has sent its byte already.
void StepView::PrinterByte(uint8_t byte) {
  if (!replaying) s_.LST.Write(byte);
}

void StepView::Alert() { s_.console.WriteChar(7); }

}  // namespace panel
