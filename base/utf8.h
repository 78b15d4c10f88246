#pragma once
// The width of a text in characters, as a terminal or a monospace font lays it out: a character of
// UTF-8 is one, however many bytes it takes.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace chart {

inline size_t Characters(std::string_view text) {
  size_t n = 0;
  for (char c : text) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

}  // namespace chart
