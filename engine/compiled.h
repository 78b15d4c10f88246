#pragma once
// The loaded list as the step runs it. Each entry of the store is worked out once, when a simulation
// starts, into one handler: what its operation does together with where its operand lives. A step then
// looks at no text and dispatches once.
//
// A compiled list is made only from a store and never changes afterwards, so that every controller that
// runs it may point at it from any thread. Whatever a store holds, its instructions stay inside the
// controller's tables: an operand outside its table compiles to one with nothing to scan or write, and the
// line after the last one ends the list.
#include <cstdint>

#include "engine/memory.h"
#include "syntax/store.h"

namespace engine {

// What an operation does.
enum class Action : uint8_t {
  kEnd,        // beyond the last line: the list has nothing more to execute
  kLogic,      // "U", "O", "UN", "ON" on an operand: joins the operand by `logic`
  kBareOr,     // "O" alone
  kOpen,       // "U(", "O(", "UN(", "ON(": a new level, joined by `logic` when it closes
  kClose,      // ")"
  kAssign,     // "="
  kSet,        // "S", and the timer starts "SI", "SV", "SE", "SS", "SA", which act alike
  kReset,      // "R"
  kLoad,       // "L"
  kCountUp,    // "ZV" on a counter of the table
  kCountDown,  // "ZR" on a counter of the table
  kCountNone,  // "ZV" or "ZR" whose number names no counter: the condition, and no count
  kBlockEnd,   // "BE" after line 1
  kConditionalBlockEnd,  // "BEB" after line 1
  kPlain,      // a block end on line 1, or an operation that joins nothing: the level's result
};
inline constexpr int kActions = 15;

// Where the operand lives, by its first letter.
enum class Addressing : uint8_t {
  kNone,      // the operation takes none
  kCell,      // "E", "A", "M" on a cell of the image
  kTimer,     // "T" on a timer of the table
  kCounter,   // "Z" on a counter of the table
  kClock,     // "Y" and "D" with a second letter that names a clock field
  kConstant,  // "KT", "KZ"
  kNoState,   // everything else the check lets through ("DD", "IA" to "IF", "JX", "JY"), and an operand
              // outside its table: nothing to scan, nothing to write
};
inline constexpr int kAddressings = 7;

// The clock fields a clock operand compares with, by the index it compiles to.
inline constexpr uint16_t PlcMemory::*kClockFields[] = {
    &PlcMemory::YY, &PlcMemory::YM, &PlcMemory::YD, &PlcMemory::YW, &PlcMemory::DH,
    &PlcMemory::DM, &PlcMemory::DS, &PlcMemory::DN, &PlcMemory::DW,
};

// An action and an addressing as one number: the case of the step that runs them.
constexpr uint8_t HandlerOf(Action action, Addressing addressing) {
  return static_cast<uint8_t>(static_cast<int>(action) * kAddressings + static_cast<int>(addressing));
}

// Offsets, never pointers: a copy of a controller runs the same list on memory of its own.
struct Instruction {
  uint8_t handler = HandlerOf(Action::kEnd, Addressing::kNone);
  Logic logic = Logic::kNone;
  uint16_t index = 0;    // a cell's flat index (CellIndex), a timer's or counter's number, a clock field's index
  int16_t segment = -1;  // as the entry has them: the counter of "ZV" and "ZR", the value of a constant
  int16_t bit = -1;      // or a clock comparison, and what a report names
  Action action() const { return static_cast<Action>(handler / kAddressings); }
  Addressing addressing() const { return static_cast<Addressing>(handler % kAddressings); }
};
static_assert(sizeof(Instruction) == 8, "an instruction is one load");

class CompiledList {
 public:
  // Nothing to run.
  CompiledList() = default;
  // Lines 1 to ANZAW of the store (ANZAW taken into 0 to 512).
  explicit CompiledList(const syntax::AWL_STORE& store);

  int16_t count() const { return count_; }
  // Lines 1 to count, and count + 1, which ends the list.
  const Instruction& at(int line) const { return at_[line]; }

 private:
  Instruction at_[syntax::kAwlSize + 2];  // entry 0 is unused
  int16_t count_ = 0;
};

// One entry as it runs on its line; a block end on line 1 never ends a pass.
Instruction Compile(const syntax::AWL_ENTRY& entry, int line);

}  // namespace engine
