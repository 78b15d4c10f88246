#pragma once
// Changing single bits of the process image by hand, between runs.
#include <cstdint>

#include "engine/memory.h"

namespace panel {

struct EditorState {
  int16_t BST = 0;  // the segment last entered
  int16_t BIT = 0;  // the bit last entered
};
extern EditorState Editor;
void ResetEditor();

// The submenu of "V": "E", "A" or "M", then a segment and a bit, flips that bit of the memory; "X" leaves.
void SIM_UNTERMENUE(engine::PlcMemory& memory);
// Asks for the segment and the bit on row 18 and leaves them in BST and BIT.
void GET_BST_BIT();
// Flips the input at flat position 8 * segment + bit and draws its LED.
void CHANGE_E(engine::PlcMemory& memory, int16_t segment, int16_t bit);

}  // namespace panel
