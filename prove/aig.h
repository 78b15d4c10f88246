#pragma once
// Boolean circuits as an and-inverter graph: every gate an "and" of two literals, a literal a gate or its
// negation. Gates are hashed, and an and of a constant or of a literal with itself or its negation folds,
// so that a pass unrolled from a known state shrinks to what still depends on the inputs, and the same
// expression built twice is one gate. Counts are words of literals, least significant bit first.
#include <cstdint>
#include <vector>

namespace prove {

// A literal: twice the node's number, plus one when negated. Node 0 is the constant false.
using Lit = uint32_t;
inline constexpr Lit kFalse = 0;
inline constexpr Lit kTrue = 1;
inline constexpr Lit Not(Lit a) { return a ^ 1; }
inline constexpr uint32_t NodeOf(Lit a) { return a >> 1; }
inline constexpr bool Negated(Lit a) { return (a & 1) != 0; }

using Word = std::vector<Lit>;

class Aig {
 public:
  Aig();

  // A new free variable.
  Lit Input();
  Lit And(Lit a, Lit b);
  Lit Or(Lit a, Lit b) { return Not(And(Not(a), Not(b))); }
  Lit Xor(Lit a, Lit b) { return Or(And(a, Not(b)), And(Not(a), b)); }
  Lit Equal(Lit a, Lit b) { return Not(Xor(a, b)); }
  Lit Ite(Lit c, Lit t, Lit e);
  Lit Any(const std::vector<Lit>& lits);

  // A word of `bits` bits holding `value`.
  static Word Constant(int64_t value, int bits);
  Word Ite(Lit c, const Word& t, const Word& e);
  Lit IsZero(const Word& w);
  Lit Same(const Word& a, const Word& b);
  // The word compared with a number: w < value, w == value.
  Lit Less(const Word& w, int64_t value);
  Lit EqualTo(const Word& w, int64_t value);
  // w + 1 or w - 1 (wrapping).
  Word Count(const Word& w, bool up);

  bool IsInput(uint32_t node) const { return nodes_[node].left == kInputMark; }
  bool IsAnd(uint32_t node) const { return node != 0 && !IsInput(node); }
  Lit Left(uint32_t node) const { return nodes_[node].left; }
  Lit Right(uint32_t node) const { return nodes_[node].right; }
  uint32_t size() const { return static_cast<uint32_t>(nodes_.size()); }

 private:
  static constexpr Lit kInputMark = UINT32_MAX;
  struct Node {
    Lit left, right;
  };
  void Grow();
  std::vector<Node> nodes_;
  // The and-gates by their inputs: node numbers in a table at most half full, 0 for none; 8 bytes a gate.
  std::vector<uint32_t> hashed_;
  uint32_t gates_ = 0;
};

}  // namespace prove
