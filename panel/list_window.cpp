/*
 * Keeps the range of program lines in view and draws them. WindowAtTop sets the range, WindowUp
 * and WindowDown shift both ends together so its length holds, and the drawing and the row lookup
 * read the same Window. A move draws nothing itself: the caller runs DISPL_UPD when it returns
 * true.
 */
#include "panel/list_window.h"

#include "console/console.h"
#include "panel/places.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

ListWindow Window;

void ResetWindow() { Window = ListWindow{}; }

void WindowAtTop(int lines) {
  Window.SCROLLSTART = 1;
  if (lines >= kListLines + 1) {
    Window.SCROLL = true;
    Window.SCROLLENDE = kListLines;
  } else {
    Window.SCROLL = false;
    // An empty list gives the range 1 to 0, so Shows is false for every line and DISPL_UPD draws
    // nothing.
    Window.SCROLLENDE = static_cast<uint16_t>(lines < 0 ? 0 : lines);
  }
}

bool WindowUp() {
  if (!Window.SCROLL || Window.SCROLLSTART <= 1) return false;
  --Window.SCROLLSTART;
  --Window.SCROLLENDE;
  return true;
}

bool WindowDown(int lines) {
  if (!Window.SCROLL || Window.SCROLLENDE >= lines) return false;
  ++Window.SCROLLSTART;
  ++Window.SCROLLENDE;
  return true;
}

bool Shows(int line) { return Window.SCROLLSTART <= line && line <= Window.SCROLLENDE; }

int16_t RowOf(int line) { return static_cast<int16_t>(kListRow + (line - Window.SCROLLSTART)); }

void DISPL_UPD(const syntax::AWL_STORE& store) {
  for (int i = Window.SCROLLSTART; i <= Window.SCROLLENDE && i <= syntax::kAwlSize; ++i) {
    const syntax::AWL_ENTRY& line = store.AWL[i];
    const int r = RowOf(i);
    WRITE_SCREEN(23, r, INT_TO_STR(i, 4));
    // Columns 28 to 37 are wiped first, or a shorter instruction would keep the tail of the
    // previous one.
    WRITE_SCREEN(28, r, "          ");
    WRITE_SCREEN(28, r, line.OP);
    WRITE_SCREEN(31, r, line.OPERAND);
    if (line.SEGMENT >= 0) {
      WRITE_SCREEN(33, r, INT_TO_STR(line.SEGMENT, 3));
      if (line.BITNO >= 0) {
        WRITE_SCREEN(36, r, ".");
        con::Write(INT_TO_STR(line.BITNO, 1));
      }
    }
    WRITE_SCREEN(kScanColumn, r, " ");
    WRITE_SCREEN(kResultColumn, r, " ");
  }
}

}  // namespace panel
