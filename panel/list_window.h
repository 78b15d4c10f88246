#pragma once
// The list window in the middle box of the panel: which program lines it shows, and drawing them.
#include <cstdint>

#include "panel/places.h"

namespace panel {

struct Session;

struct ListWindow {
  bool SCROLL = false;       // 15 lines or more: the window can move
  uint16_t SCROLLSTART = 1;  // the first line shown, on row 6
  uint16_t SCROLLENDE = 0;   // the last line shown

  // The window over the first lines of a list of `lines`, as every new panel has it.
  void AtTop(int lines);
  // One line towards line 1 or towards the end, when the window can move that way; true when it moved.
  bool Up();
  bool Down(int lines);
  // Whether a line is in the window, and the row it stands on.
  bool Shows(int line) const { return SCROLLSTART <= line && line <= SCROLLENDE; }
  int16_t RowOf(int line) const { return static_cast<int16_t>(kListRow + (line - SCROLLSTART)); }
};

// Draws the program lines of the window from the store, each with both indicator columns dark, and the
// breakpoints' marks beside them.
void DISPL_UPD(Session& s);

}  // namespace panel
