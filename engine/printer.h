#pragma once
// Output byte A0 for the printer channel: packed with A0.0 as the lowest bit and sent whenever it differs
// from the byte sent last (Controller::OUTLPR_UPD). The byte goes to whoever listens to the step: the
// panel writes it to the printer channel, a headless run to its output.
#include <cstdint>

namespace engine {

inline constexpr uint8_t POWER2[8] = {1, 2, 4, 8, 16, 32, 64, 128};

struct PrinterState {
  uint8_t OLDOUTBYTE = 0;  // the byte sent last; kept from one simulation to the next
  uint8_t NEWOUTBYTE = 0;  // the byte just packed
  friend bool operator==(const PrinterState&, const PrinterState&) = default;
};

}  // namespace engine
