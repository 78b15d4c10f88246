#pragma once
// What a proof asks of a list: a conjunction of comparisons on the memory (an input, output or marker
// bit, a segment as a byte, a timer's or a counter's actual value), and whether it must always hold,
// never hold, or hold at least once. A goal is "hit" at a moment that answers the question: a moment where
// an always-condition fails or a never-conjunction holds (a counterexample), or where a reach-conjunction
// holds (a witness).
#include <cstdint>
#include <vector>

#include "engine/memory.h"

namespace prove {

enum class Comparison : uint8_t { kEqual, kNotEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };
// `value` compared with `bound`: value < bound for kLess.
bool Compare(Comparison comparison, int64_t value, int64_t bound);

struct Atom {
  enum class Kind : uint8_t { kCell, kByte, kTimer, kCounter };
  Kind kind = Kind::kCell;
  uint16_t index = 0;  // a bit's flat cell index (engine::CellIndex), a byte's bit 0, a timer's or counter's number
  Comparison comparison = Comparison::kEqual;
  int32_t value = 0;
};

int32_t ValueOf(const engine::PlcMemory& memory, const Atom& atom);
bool Holds(const engine::PlcMemory& memory, const Atom& atom);

enum class GoalKind : uint8_t { kAlways, kNever, kReach };

struct Goal {
  GoalKind kind = GoalKind::kAlways;
  std::vector<Atom> atoms;
  bool each_step = false;  // looked at after every step, not only at the end of every pass

  bool Hit(const engine::PlcMemory& memory) const {
    bool all = true;
    for (const Atom& atom : atoms) all = all && Holds(memory, atom);
    return kind == GoalKind::kAlways ? !all : all;
  }
};

}  // namespace prove
