#pragma once
// What the variable fields of the panel show beyond the controller's values: which fields were written
// since the panel was drawn, the value each timer and counter was last started or set from, the
// indicators of each list line and the line in the current-instruction field. The LEDs, the actual values
// and the clock read the controller. Together they are the whole panel of a moment, so that any moment of
// a run's history can be drawn again exactly as it was shown.
#include <bitset>
#include <cstdint>

#include "engine/memory.h"
#include "panel/places.h"
#include "syntax/store.h"

namespace panel {

struct Session;

// The cells of the panel's LEDs, in one row: inputs E0.0 to E3.7, outputs A0.0 to A3.7, markers M0.0 to
// M9.7.
inline constexpr int kInputLeds = 8 * (kInputsShown + 1);
inline constexpr int kOutputLeds = 8 * (kOutputsShown + 1);
inline constexpr int kMarkerLeds = 8 * (kMarkersShown + 1);
inline constexpr int kLeds = kInputLeds + kOutputLeds + kMarkerLeds;

// A cell of the process image by its flat index (engine::CellIndex): its image, segment and bit.
struct CellPlace {
  char area;
  int16_t segment;
  int16_t bit;
};
CellPlace PlaceOf(int cell);

struct PanelView {
  // An LED drawn at least once shows its blank in the LED colours, one never drawn in the frame's.
  std::bitset<kLeds> led_drawn;
  struct Timer {
    bool actual = false;  // the actual value is shown, else "-----"
    bool target = false;  // the target is shown: the value and base it was last started or reset from
    int16_t value = 0;
    int16_t base = 0;
  } timers[kRowsShown];
  struct Counter {
    bool actual = false;
    bool target = false;
    int16_t value = 0;  // what it was last set or reset to
  } counters[kRowsShown];
  bool accumulator = false;  // the accumulator's field has been written
  bool clock = false;        // the clock and date have been read
  int16_t current = 0;       // the line in the current-instruction field; 0 while it is empty
  // Each line's indicators: lit since the window was last drawn, and the states they show.
  static constexpr uint8_t kLit = 1, kScan = 2, kResult = 4;
  uint8_t lines[syntax::kAwlSize + 2] = {};

  // What a step's reports change, as the step view draws it.
  void CellWritten(char area, int16_t segment, int16_t bit);
  void TimerChanged(int16_t number, bool set, const engine::TIME_VALUE& timer);
  void CounterChanged(int16_t number, bool set, int16_t count);
  void LineExecuted(int16_t line, bool scan, bool result);
  // The list window drawn again: every indicator dark.
  void Darken();
  // The run menu drawn: the window as above and the current-instruction field empty.
  void MenuDrawn();
};

// Every variable field of the panel drawn again from the session's controller and view: the LEDs, the
// timers and counters, the accumulator, the clock, the list window with its indicators and the
// current-instruction field. Not the speed, which is no part of a moment, nor what the debugger shows.
void DrawView(Session& s);
// The indicators of the lines in the window, as the view has them.
void DrawIndicators(Session& s);

// The LED of a bit of image `area` ('E', 'A' or 'M'), as LED draws it in that image's place.
void DrawLed(Session& s, char area, int16_t segment, int16_t bit, bool state);

// The written forms the step view and DrawView share.
void DrawTimerTarget(Session& s, int16_t number, int16_t value, int16_t base);
void DrawAccumulator(Session& s);
void DrawClock(Session& s);
void DrawCurrentLine(Session& s, int16_t line);

}  // namespace panel
