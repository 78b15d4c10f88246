/*
 * Puts a loaded list on the panel and paints what stays fixed during a simulation. SIM_INIT goes
 * through StartOnPanel first, then clears the screen and writes the constant strings. Their
 * characters line up with the columns where the LEDs, the timer and counter fields and the list
 * window draw later, so moving one means moving the other. DrawMenu stands apart because the menu
 * changes while the frame stays.
 */
#include "panel/frame.h"

#include "console/console.h"
#include "panel/list_window.h"
#include "shell/helpers.h"
#include "syntax/store.h"

namespace panel {

using shell::WRITE_SCREEN;

namespace {

// The rulers are read downwards: screen column 10 holds 1 over 0, and the LED of E1.0 lights below
// it, at 2 + 8 * 1 + 0.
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
constexpr const char* kMarkerSegments =
    "00000000111111112222222233333333444444445555555566666666777777778888888899999999";
constexpr const char* kMarkerBits =
    "01234567012345670123456701234567012345670123456701234567012345670123456701234567";

// Box row n (1 to 14): the middle pattern with n right-aligned in two columns after "T" and "Z".
con::Str<80> BoxRow(int n) {
  con::Str<80> row(kMiddle);
  // For 7 the pair is a blank and "7", for 12 it is "1" and "2"; two columns are enough up to 99.
  const char tens = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
  const char ones = static_cast<char>('0' + n % 10);
  row.data[9] = tens;
  row.data[10] = ones;
  row.data[70] = tens;
  row.data[71] = ones;
  return row;
}

}  // namespace

void StartOnPanel(Panel& panel, const syntax::AWL_STORE& store) {
  panel.store = store;
  panel.list = engine::CompiledList(store);
  // The controller runs panel.list itself, so the new list must be in place before Start. The
  // store is replaced along with it, since the view looks up executed lines there by number.
  panel.controller.Start(panel.list);
  WindowAtTop(store.ANZAW);
}

void SIM_INIT(Panel& panel, const syntax::AWL_STORE& store) {
  StartOnPanel(panel, store);
  con::ClrScr();
  con::TextBackground(con::kGreen);
  WRITE_SCREEN(1, 1, kInputSegments);
  con::NormVideo();
  WRITE_SCREEN(34, 1, kTitle);
  con::TextBackground(con::kRed);
  WRITE_SCREEN(48, 1, kOutputSegments);
  con::TextBackground(con::kGreen);
  WRITE_SCREEN(1, 2, kInputBits);
  con::NormVideo();
  WRITE_SCREEN(34, 2, kCredit);
  con::TextBackground(con::kRed);
  WRITE_SCREEN(48, 2, kOutputBits);
  con::NormVideo();
  WRITE_SCREEN(1, 4, kHeader);
  WRITE_SCREEN(1, 5, kTop);
  for (int n = 1; n <= 14; ++n) WRITE_SCREEN(1, 5 + n, BoxRow(n));
  WRITE_SCREEN(1, 20, kBottom);
  WRITE_SCREEN(1, 21, kCaption);
  con::TextBackground(con::kBlue);
  WRITE_SCREEN(1, 23, kMarkerSegments);
  WRITE_SCREEN(1, 24, kMarkerBits);
  con::NormVideo();
}

void DrawMenu(MenuLines& lines) {
  for (int i = 0; i < 6; ++i) shell::WRITE_SCREEN(43, static_cast<int16_t>(8 + 2 * i), lines[i]);
}

}  // namespace panel
