#pragma once
// Where the front panel's variable fields stand.
#include <cstdint>

namespace panel {

// Columns and rows from 1.
inline constexpr int16_t ES = 2;    // input E0.0; bit b of segment s at ES + 8s + b
inline constexpr int16_t EZ = 3;    // row of the input LEDs
inline constexpr int16_t _AS = 49;  // output A0.0
inline constexpr int16_t AZ = 3;    // row of the output LEDs
inline constexpr int16_t MS = 1;    // marker M0.0
inline constexpr int16_t MZ = 22;   // row of the marker LEDs
inline constexpr int16_t TS = 2;    // timer target field
inline constexpr int16_t TZ = 5;    // row of timer 0
inline constexpr int16_t TI = 14;   // timer actual-value field
inline constexpr int16_t ZS = 75;   // counter target field
inline constexpr int16_t ZZ = 5;    // row of counter 0
inline constexpr int16_t ZI = 63;   // counter actual-value field

// The largest segment with an LED on the panel.
inline constexpr int16_t kInputsShown = 3;
inline constexpr int16_t kOutputsShown = 3;
inline constexpr int16_t kMarkersShown = 9;
// Timers and counters 0 to 15 have a row.
inline constexpr int16_t kRowsShown = 16;

inline constexpr int16_t kListRow = 6;       // row of the first line shown
inline constexpr int16_t kListLines = 14;    // lines shown at once
inline constexpr int16_t kScanColumn = 39;   // indicator of the scanned operand
inline constexpr int16_t kResultColumn = 41;  // indicator of the step's result
inline constexpr int16_t kCurrentRow = 10;   // the current-instruction field

}  // namespace panel
