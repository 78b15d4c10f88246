#pragma once
// The one-cell indicator of a bit: "*" in yellow when on, a blank when off.
#include <cstdint>

namespace engine {

// Drawn at column + 8 * segment + bit of row, so a bit above 7 lands on a following segment's cell; a
// segment above the largest shown draws nothing and leaves the colours alone.
void LED(bool state, int16_t largest_segment, int16_t segment, int16_t bit, int16_t column, int16_t row);

}  // namespace engine
