/*
 * Evaluates a goal's atoms against controller memory: Holds fetches the atom's value with ValueOf
 * and has Compare set it against the atom's bound. Nothing here changes the memory.
 */
#include "prove/goal.h"

namespace prove {

int32_t ValueOf(const engine::PlcMemory& memory, const Atom& atom) {
  switch (atom.kind) {
    case Atom::Kind::kCell: return memory.Cell(atom.index);
    case Atom::Kind::kByte: {
      int32_t byte = 0;
      // The cell at atom.index is bit 0 and the seven after it follow upward: cells 1, 0, 1 and
      // then zeros give 1 + 4 = 5.
      for (int b = 0; b < 8; ++b) byte |= int32_t{memory.Cell(atom.index + b)} << b;
      return byte;
    }
    case Atom::Kind::kTimer: return memory.T_[atom.index].VALUE;
    case Atom::Kind::kCounter: return memory.Z_[atom.index];
  }
  return 0;
}

bool Compare(Comparison comparison, int64_t value, int64_t bound) {
  switch (comparison) {
    case Comparison::kEqual: return value == bound;
    case Comparison::kNotEqual: return value != bound;
    case Comparison::kLess: return value < bound;
    case Comparison::kLessOrEqual: return value <= bound;
    case Comparison::kGreater: return value > bound;
    case Comparison::kGreaterOrEqual: return value >= bound;
  }
  return false;
}

bool Holds(const engine::PlcMemory& memory, const Atom& atom) {
  return Compare(atom.comparison, ValueOf(memory, atom), atom.value);
}

}  // namespace prove
