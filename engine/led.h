#pragma once
// The one-cell indicator of a bit: "*" in yellow when on, a blank when off.
#include <cstdint>
#include <string_view>

namespace engine {

// WRITE_SCREEN for the fields a step redraws: the screen and the cursor end up exactly as after
// WRITE_SCREEN, but cells that already show the character in the current colours are not written again.
// Most of a field stays the same from one step to the next, so this keeps a step cheap.
void WRITE_FIELD(int x, int y, std::string_view text);

// Drawn at column + 8 * segment + bit of row, so a bit above 7 lands on a following segment's cell; a
// segment above the largest shown draws nothing and leaves the colours alone.
void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row);

}  // namespace engine
