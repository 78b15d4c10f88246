#pragma once
// The loaded list as the step runs it. Each entry of the store is worked out once, when a simulation
// starts, into what its operation does and where its operand lives, so that a step looks at no text.
#include <cstdint>

#include "engine/memory.h"
#include "syntax/store.h"

namespace engine {

enum class Action : uint8_t {
  kLogic,      // "U", "O", "UN", "ON" on an operand: joins the operand by `logic`
  kBareOr,     // "O" alone
  kOpen,       // "U(", "O(", "UN(", "ON(": a new level, joined by `logic` when it closes
  kClose,      // ")"
  kAssign,     // "="
  kSet,        // "S", and the timer starts "SI", "SV", "SE", "SS", "SA", which act alike
  kReset,      // "R"
  kLoad,       // "L"
  kCountUp,    // "ZV"
  kCountDown,  // "ZR"
  kBlockEnd,   // "BE"
  kConditionalBlockEnd,  // "BEB"
};

// What the operand is, by its first letter.
enum class Operand : uint8_t {
  kNone,      // the operation takes none
  kCell,      // "E", "A", "M"
  kTimer,     // "T"
  kCounter,   // "Z"
  kClock,     // "Y" and "D" with a second letter that names a clock field
  kConstant,  // "KT", "KZ"
  kNoState,   // the other kinds the check lets through ("DD", "IA" to "IF", "JX", "JY"): nothing to scan
};

struct Instruction {
  Action action = Action::kBlockEnd;
  Logic logic = Logic::kNone;
  Operand operand = Operand::kNone;
  char area = '\0';  // the operand's first letter
  int16_t segment = -1;
  int16_t bit = -1;
  uint8_t* cell = nullptr;                 // a cell operand's cell; none outside the image
  const uint16_t* clock_field = nullptr;  // the field a clock operand compares with
};

struct CompiledList {
  Instruction at[syntax::kAwlSize + 1];  // lines 1 to count; entry 0 is unused
  int16_t count = 0;
};
extern CompiledList Compiled;

Instruction Compile(const syntax::AWL_ENTRY& entry);
// The list of the store, lines 1 to ANZAW.
void CompileStore();

}  // namespace engine
