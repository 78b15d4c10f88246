#pragma once
// Changing single bits of the process image by hand, between runs.
#include <cstdint>

namespace panel {

struct Session;

// The submenu of "V": "E", "A" or "M", then a segment and a bit, flips that bit of the memory; "X" leaves.
void SIM_UNTERMENUE(Session& s);
// Asks for the segment and the bit on row 18 and leaves them in BST and BIT.
void GET_BST_BIT(Session& s);
// Flips the input at flat position 8 * segment + bit and draws its LED.
void CHANGE_E(Session& s, int16_t segment, int16_t bit);

}  // namespace panel
