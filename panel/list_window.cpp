/*
 * Keeps the range of program lines shown and paints it. Up and Down shift both ends together, so
 * the height set by AtTop stays. Moving draws nothing: DISPL_UPD has to follow.
 */
#include "panel/list_window.h"

#include "panel/debugger.h"
#include "panel/session.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::INT_TO_STR;
using shell::WRITE_SCREEN;

void ListWindow::AtTop(int lines) {
  SCROLLSTART = 1;
  // With 15 lines the window starts at 1 to 14, and one Down reaches the end at 2 to 15.
  if (lines >= kListLines + 1) {
    SCROLL = true;
    SCROLLENDE = kListLines;
  } else {
    SCROLL = false;
    // An empty list gives 1 to 0, a range that draws no row.
    SCROLLENDE = static_cast<uint16_t>(lines < 0 ? 0 : lines);
  }
}

bool ListWindow::Up() {
  if (!SCROLL || SCROLLSTART <= 1) return false;
  --SCROLLSTART;
  --SCROLLENDE;
  return true;
}

bool ListWindow::Down(int lines) {
  if (!SCROLL || SCROLLENDE >= lines) return false;
  ++SCROLLSTART;
  ++SCROLLENDE;
  return true;
}

void DISPL_UPD(Session& s) {
  const ListWindow& w = s.window;
  for (int i = w.SCROLLSTART; i <= w.SCROLLENDE && i <= syntax::kAwlSize; ++i) {
    const syntax::AWL_ENTRY& line = s.store.AWL[i];
    const int r = w.RowOf(i);
    WRITE_SCREEN(s, 23, r, INT_TO_STR(i, 4));
    // Blanks columns 28 to 37 first, so a shorter entry leaves nothing of the line shown there
    // before.
    WRITE_SCREEN(s, 28, r, "          ");
    WRITE_SCREEN(s, 28, r, line.OP);
    WRITE_SCREEN(s, 31, r, line.OPERAND);
    if (line.SEGMENT >= 0) {
      WRITE_SCREEN(s, 33, r, INT_TO_STR(line.SEGMENT, 3));
      if (line.BITNO >= 0) {
        WRITE_SCREEN(s, 36, r, ".");
        s.console.Write(INT_TO_STR(line.BITNO, 1));
      }
    }
    WRITE_SCREEN(s, kScanColumn, r, " ");
    WRITE_SCREEN(s, kResultColumn, r, " ");
  }
  if (s.debugger.breakpoints.any()) DrawBreakpointMarks(s);
}

}  // namespace panel
