/*
 * Puts the simulation panel into its starting state and paints its fixed picture. SIM_INIT first
 * has StartOnPanel compile the list, start the controller and begin the history, then clears the
 * screen and writes the scales and boxes. DrawMenu later fills the menu column inside that frame.
 */
#include "panel/frame.h"

#include "console/console.h"
#include "panel/debugger.h"
#include "panel/list_window.h"
#include "panel/session.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::WRITE_SCREEN;

namespace {

// Read downwards with the bit row: column 2 + 8 * segment + bit, so E1.2 stands in column 12 under
// "1" over "2".
constexpr const char* kInputSegments = "E00000000111111112222222233333333";
constexpr const char* kInputBits = "E01234567012345670123456701234567";
constexpr const char* kOutputSegments = "A00000000111111112222222233333333";
constexpr const char* kOutputBits = "A01234567012345670123456701234567";
constexpr const char* kTitle = "     Omrix    ";
constexpr const char* kHeader =
    " Target     Actual                                            Actual     Target ";
constexpr const char* kTop =
    "[-----] T 0 [-----] +-----+----------+-+-+-----------------+ [-----] Z 0 [-----]";
constexpr const char* kMiddle =
    "[-----] T%% [-----] |     |          | | |                 | [-----] Z%% [-----]";
constexpr const char* kBottom =
    "[-----] T15 [-----] +-----+----------+-+-+-----------------+ [-----] Z15 [-----]";
constexpr const char* kCaption =
    "       Timer                                                       Counter      ";
// No leading letter here: ten segments of eight bits take all 80 columns, M9.7 the last.
constexpr const char* kMarkerSegments =
    "00000000111111112222222233333333444444445555555566666666777777778888888899999999";
constexpr const char* kMarkerBits =
    "01234567012345670123456701234567012345670123456701234567012345670123456701234567";

// Box row n (1 to 14): the middle pattern with n right-aligned in two columns after "T" and "Z".
con::Str<80> BoxRow(int n) {
  con::Str<80> row(kMiddle);
  // Both placeholders are overwritten even for one digit: 7 gives "T 7", 12 gives "T12".
  const char tens = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
  const char ones = static_cast<char>('0' + n % 10);
  row.data[9] = tens;
  row.data[10] = ones;
  row.data[70] = tens;
  row.data[71] = ones;
  return row;
}

}  // namespace

void StartOnPanel(Session& s) {
  s.list = engine::CompiledList(s.store);
  s.controller.Start(s.list);
  s.window.AtTop(s.store.ANZAW);
  // Last, because the history takes a copy of the controller as its first moment; it also resets
  // the debugger, breakpoints and watches included.
  StartHistory(s);
}

void SIM_INIT(Session& s) {
  StartOnPanel(s);
  con::Console& c = s.console;
  c.ClrScr();
  c.TextBackground(con::kGreen);
  WRITE_SCREEN(s, 1, 1, kInputSegments);
  // A background stays set until changed, so it is reset before the uncoloured title.
  c.NormVideo();
  WRITE_SCREEN(s, 34, 1, kTitle);
  c.TextBackground(con::kRed);
  WRITE_SCREEN(s, 48, 1, kOutputSegments);
  c.TextBackground(con::kGreen);
  WRITE_SCREEN(s, 1, 2, kInputBits);
  c.NormVideo();
  WRITE_SCREEN(s, 34, 2, kCredit);
  c.TextBackground(con::kRed);
  WRITE_SCREEN(s, 48, 2, kOutputBits);
  c.NormVideo();
  WRITE_SCREEN(s, 1, 4, kHeader);
  WRITE_SCREEN(s, 1, 5, kTop);
  for (int n = 1; n <= 14; ++n) WRITE_SCREEN(s, 1, 5 + n, BoxRow(n));
  WRITE_SCREEN(s, 1, 20, kBottom);
  WRITE_SCREEN(s, 1, 21, kCaption);
  c.TextBackground(con::kBlue);
  WRITE_SCREEN(s, 1, 23, kMarkerSegments);
  WRITE_SCREEN(s, 1, 24, kMarkerBits);
  c.NormVideo();
}

void DrawMenu(shell::Shell& s, MenuLines& lines) {
  // Rows 8, 10 up to 18; the rows between are left untouched.
  for (int i = 0; i < 6; ++i) WRITE_SCREEN(s, 43, 8 + 2 * i, lines[i]);
}

}  // namespace panel
