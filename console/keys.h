#pragma once
// Keys without a character reach the programs as the PC keyboard delivers them: a 0, then the scan code.
#include <cstdint>

namespace con {

enum class Key : uint8_t {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};

struct KeyScan {
  Key key;
  uint8_t scan;
  const char* name;
};

// Every key the console knows beyond the characters, with its scan code.
inline constexpr KeyScan kKeyScans[] = {
    {Key::Up, 72, "Up"},       {Key::Down, 80, "Down"},         {Key::Left, 75, "Left"},
    {Key::Right, 77, "Right"}, {Key::Home, 71, "Home"},         {Key::End, 79, "End"},
    {Key::PageUp, 73, "PgUp"}, {Key::PageDown, 81, "PgDn"},     {Key::Insert, 82, "Ins"},
    {Key::Delete, 83, "Del"},  {Key::F1, 59, "F1"},             {Key::F2, 60, "F2"},
    {Key::F3, 61, "F3"},       {Key::F4, 62, "F4"},             {Key::F5, 63, "F5"},
    {Key::F6, 64, "F6"},       {Key::F7, 65, "F7"},             {Key::F8, 66, "F8"},
    {Key::F9, 67, "F9"},       {Key::F10, 68, "F10"},
};

constexpr uint8_t ScanCode(Key key) {
  for (const auto& k : kKeyScans)
    if (k.key == key) return k.scan;
  return 0;
}

// Character codes the programs see for the keys that do have one.
inline constexpr uint8_t kBackspaceCode = 8;
inline constexpr uint8_t kEnterCode = 13;
inline constexpr uint8_t kEscapeCode = 27;
inline constexpr uint8_t kBreakCode = 3;     // Ctrl-C: ends the program at once
inline constexpr uint8_t kSuspendCode = 26;  // Ctrl-Z: suspends it until the shell continues it

// Escape sequences that terminals and multiplexers send for these keys although their terminal
// description names other ones (tmux and screen send Home as ESC [1~, some terminals F1 as ESC [11~).
struct KeySequence {
  const char* sequence;
  Key key;
};

inline constexpr KeySequence kExtraSequences[] = {
    {"\033[1~", Key::Home},  {"\033[7~", Key::Home},  {"\033[H", Key::Home},   {"\033OH", Key::Home},
    {"\033[4~", Key::End},   {"\033[8~", Key::End},   {"\033[F", Key::End},    {"\033OF", Key::End},
    {"\033[2~", Key::Insert}, {"\033[3~", Key::Delete}, {"\033[5~", Key::PageUp}, {"\033[6~", Key::PageDown},
    {"\033[A", Key::Up},     {"\033[B", Key::Down},   {"\033[C", Key::Right},  {"\033[D", Key::Left},
    {"\033OA", Key::Up},     {"\033OB", Key::Down},   {"\033OC", Key::Right},  {"\033OD", Key::Left},
    {"\033OP", Key::F1},     {"\033OQ", Key::F2},     {"\033OR", Key::F3},     {"\033OS", Key::F4},
    {"\033[11~", Key::F1},   {"\033[12~", Key::F2},   {"\033[13~", Key::F3},   {"\033[14~", Key::F4},
    {"\033[[A", Key::F1},    {"\033[[B", Key::F2},    {"\033[[C", Key::F3},    {"\033[[D", Key::F4},
    {"\033[[E", Key::F5},    {"\033[15~", Key::F5},   {"\033[17~", Key::F6},   {"\033[18~", Key::F7},
    {"\033[19~", Key::F8},   {"\033[20~", Key::F9},   {"\033[21~", Key::F10},
};

}  // namespace con
