#pragma once
// The one-cell indicator of a bit: "*" in yellow when on, a blank when off.
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "console/text.h"

namespace engine {

// WRITE_SCREEN for the fields a step redraws: the screen and the cursor end up exactly as after
// WRITE_SCREEN, but the text goes into the cells in one go instead of byte by byte.
inline void WRITE_FIELD(int x, int y, std::string_view text) { con::PutText(x & 0xFF, y & 0xFF, text); }
// INT_TO_STR for the fields a step redraws, without a 255-byte text: the same text for any value and any
// width up to 5 (a wider padding stops where the 16 bytes would push the digits out).
con::Str<16> FIELD_NUMBER(int value, int width);

// Drawn at column + 8 * segment + bit of row, so a bit above 7 lands on a following segment's cell; a
// segment above the largest shown draws nothing and leaves the colours alone.
// Inline: a step draws two or three of them.
inline void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row) {
  if (segment > largest_segment) return;
  con::TextColor(con::kYellow);
  WRITE_FIELD(column + 8 * segment + bit, row, state ? "*" : " ");
  con::NormVideo();
}

}  // namespace engine
