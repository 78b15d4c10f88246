// Keys neither program knows, pressed in the terminals people run them in. tmux and screen describe few
// keys: Shift, Ctrl or Alt with a cursor key, the keypad in its application mode and most function keys
// are missing there, so their escape sequences are not named by the terminal description. Each such key
// must still be one key that does nothing: never an Escape, and never the digits, ";" and letters its
// sequence is written with.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kGlumbert = GLUMBERT_BIN;

// What tmux and screen set, and a terminal whose description names nearly every key.
const char* const kTerms[] = {"screen-256color", "tmux-256color", "xterm-256color"};

// As tmux sends them (Shift+Up is ESC [ 1 ; 2 A, Ctrl+F5 ESC [ 15 ; 5 ~) ...
const std::vector<std::string> kUnknownKeyNames = {"S-Up",    "C-Down",  "M-Left", "S-Right", "C-Home",
                                                   "S-End",   "C-PPage", "C-NPage", "S-IC",   "C-DC",
                                                   "S-F1",    "C-F5",    "M-F10",   "F12"};
// ... and as other terminals send keys: the keypad's middle key without Num Lock, back tab, a focus report,
// the start of a paste, a sequence with an intermediate byte.
const char* const kUnknownBytes[] = {"\033OE", "\033[Z", "\033[I", "\033[200~", "\033[2 q", "\033[1;2A"};

void PressUnknownKeys(e2e::Tmux& tmux) {
  tmux.Keys(kUnknownKeyNames);
  for (const char* bytes : kUnknownBytes) tmux.Bytes(bytes);
}

std::string Env(const char* term) { return std::string("TERM=") + term; }

// The cells of a row from a column, blanks included.
std::string CellsAt(e2e::Tmux& tmux, int col, int row, int length) {
  std::string text = tmux.Row(row);
  text.resize(80, ' ');
  return text.substr(col - 1, length);
}

bool WaitCells(e2e::Tmux& tmux, int col, int row, const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  do {
    if (CellsAt(tmux, col, row, static_cast<int>(text.size())) == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

// The run menu takes "1" to "8", "9", ":" and ";" as inputs to flip, "E" as a step and "Q" as the end: a
// key read as its bytes would flip E0.0, E0.1 and E1.2 or worse. The keypad's digits are digits.
TEST(KeysE2e, UnknownKeysDoNothingInTheRunMenu) {
  for (const char* term : kTerms) {
    SCOPED_TRACE(term);
    e2e::TempDir dir;
    dir.Write("a.awl", "UE0.0\r\n=A0.0\r\nBE\r\n");
    e2e::Tmux tmux(kOmrix, dir.path(), 80, 25, {Env(term)});
    std::string seen;
    ASSERT_TRUE(e2e::ChooseAndName(tmux, "2", "a.awl", &seen)) << seen;
    ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
    tmux.Type(" ");
    ASSERT_TRUE(tmux.WaitFor("Q=Quit  Prg.")) << tmux.Screen();

    PressUnknownKeys(tmux);
    tmux.Keys({"KP5"});  // E0.4 on
    ASSERT_TRUE(WaitCells(tmux, 6, 3, "*")) << tmux.Screen();
    tmux.Bytes("\033Ou");  // the same key as the keypad sends it in application mode: E0.4 off
    PressUnknownKeys(tmux);
    tmux.Type("1");  // read after all the keys before it
    ASSERT_TRUE(tmux.WaitForRow(3, " *")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(3), " *") << "only E0.0 is on";
    EXPECT_EQ(CellsAt(tmux, 43, 10, 16), "[   ]           ") << "no step was made";
    EXPECT_EQ(CellsAt(tmux, 43, 18, 16), "   Q=Quit  Prg. ");

    ASSERT_TRUE(e2e::QuitSimulationAndProgram(tmux, &seen)) << seen;
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
}

// At a prompt nothing of an unknown key is echoed; the keypad's digits, signs and Enter act as typed.
TEST(KeysE2e, UnknownKeysEchoNothingAtAPrompt) {
  for (const char* term : kTerms) {
    SCOPED_TRACE(term);
    e2e::TempDir dir;
    e2e::Tmux tmux(kOmrix, dir.path(), 80, 25, {Env(term)});
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    PressUnknownKeys(tmux);
    tmux.Keys({"KP*", "KP-", "KP."});
    ASSERT_TRUE(tmux.WaitForRow(4, "*-.")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(4), "*-.");
    tmux.Keys({"KPEnter"});  // no such choice: the menu comes again
    ASSERT_TRUE(tmux.WaitUntilGone("*-.")) << tmux.Screen();
    tmux.Keys({"KP1", "KPEnter"});
    ASSERT_TRUE(tmux.WaitForRow(1, "Filename :")) << tmux.Screen();
    PressUnknownKeys(tmux);
    tmux.Type("z");
    ASSERT_TRUE(tmux.WaitForRow(1, "Filename : z")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(1), "Filename : z");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForRow(25, " File not found...")) << tmux.Screen();
    tmux.Type(" ");
    ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen();
    tmux.Type("3");
    tmux.Keys({"Enter"});
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
}

// In a game Escape ends it: an unknown key must not, nor may a modified cursor key move the runner. A
// lone Escape still ends the game at once, within the escape delay.
TEST(KeysE2e, UnknownKeysDoNotEndAGameAndEscapeStillDoes) {
  for (const char* term : kTerms) {
    SCOPED_TRACE(term);
    e2e::TempDir dir;
    e2e::Tmux tmux(kGlumbert, dir.path(), 80, 25, {Env(term)});
    ASSERT_TRUE(tmux.WaitFor("Delaytime (0..100):")) << tmux.Screen();
    tmux.Type("0");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor("Punkte : 1")) << tmux.Screen();
    PressUnknownKeys(tmux);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a dozen ticks
    EXPECT_EQ(tmux.Screen().find("Wollen Sie nochmal spielen"), std::string::npos) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find("Punkte : 1 "), std::string::npos) << tmux.Screen();
    EXPECT_EQ(tmux.Row(5).rfind("▐██«≡»■ ■", 0), 0u) << "the runner stays: " << tmux.Row(5);

    const auto pressed = std::chrono::steady_clock::now();
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor("Wollen Sie nochmal spielen")) << tmux.Screen();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed);
    // The escape delay is 25 ms and a tick 30 ms; the rest is tmux and the polling of its screen.
    EXPECT_LT(took.count(), 700);
    tmux.Type("n");
    EXPECT_EQ(tmux.WaitExit(), 0);
  }
}

}  // namespace
