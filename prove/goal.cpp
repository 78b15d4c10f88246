#include "prove/goal.h"

namespace prove {

int32_t ValueOf(const engine::PlcMemory& memory, const Atom& atom) {
  switch (atom.kind) {
    case Atom::Kind::kCell: return memory.Cell(atom.index);
    case Atom::Kind::kByte: {
      int32_t byte = 0;
      for (int b = 0; b < 8; ++b) byte |= int32_t{memory.Cell(atom.index + b)} << b;
      return byte;
    }
    case Atom::Kind::kTimer: return memory.T_[atom.index].VALUE;
    case Atom::Kind::kCounter: return memory.Z_[atom.index];
  }
  return 0;
}

bool Holds(const engine::PlcMemory& memory, const Atom& atom) {
  const int32_t v = ValueOf(memory, atom);
  switch (atom.comparison) {
    case Comparison::kEqual: return v == atom.value;
    case Comparison::kNotEqual: return v != atom.value;
    case Comparison::kLess: return v < atom.value;
    case Comparison::kLessOrEqual: return v <= atom.value;
    case Comparison::kGreater: return v > atom.value;
    case Comparison::kGreaterOrEqual: return v >= atom.value;
  }
  return false;
}

}  // namespace prove
