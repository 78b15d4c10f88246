/*
 * Builds circuits node by node, with And as the one place where gates are made: Or, Xor, Ite and
 * the word operations come down to it and share its folding and its table. Nodes are only
 * appended, so a gate's inputs have lower numbers than the gate, and a literal stays valid as the
 * graph grows.
 */
#include "prove/aig.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "base/hash_step.h"

namespace prove {

Aig::Aig() { nodes_.push_back({0, 0}); }

Lit Aig::Input() {
  nodes_.push_back({kInputMark, kInputMark});
  return static_cast<Lit>(nodes_.size() - 1) << 1;
}

namespace {

// Masking works as a remainder because the table's size is a power of two, 1024 doubled at each
// further growth.
size_t PlaceOf(Lit a, Lit b, size_t mask) {
  return static_cast<size_t>(base::Fold(uint64_t{a} << 32 | b, base::kHashStep)) & mask;
}

}  // namespace

void Aig::Grow() {
  hashed_.assign(std::max<size_t>(1024, hashed_.size() * 2), 0);
  const size_t mask = hashed_.size() - 1;
  for (uint32_t n = 1; n < nodes_.size(); ++n) {
    if (IsInput(n)) continue;
    size_t i = PlaceOf(nodes_[n].left, nodes_[n].right, mask);
    while (hashed_[i] != 0) i = (i + 1) & mask;
    hashed_[i] = n;
  }
}

Lit Aig::And(Lit a, Lit b) {
  // Ordering the pair makes And(a, b) and And(b, a) one gate, and brings a constant to the front,
  // where the next two tests look for it.
  if (a > b) std::swap(a, b);
  if (a == kFalse) return kFalse;
  if (a == kTrue) return b;
  if (a == b) return a;
  if (a == Not(b)) return kFalse;
  // Growing comes before the search because it places the gates anew; a table at most half full
  // also ensures that the probing ends.
  if ((gates_ + 1) * 2 > hashed_.size()) Grow();
  const size_t mask = hashed_.size() - 1;
  size_t i = PlaceOf(a, b, mask);
  for (; hashed_[i] != 0; i = (i + 1) & mask) {
    const Node& n = nodes_[hashed_[i]];
    if (n.left == a && n.right == b) return hashed_[i] << 1;
  }
  hashed_[i] = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({a, b});
  ++gates_;
  return hashed_[i] << 1;
}

Lit Aig::Ite(Lit c, Lit t, Lit e) {
  if (c == kTrue || t == e) return t;
  if (c == kFalse) return e;
  if (t == kTrue) return Or(c, e);
  if (t == kFalse) return And(Not(c), e);
  if (e == kTrue) return Or(Not(c), t);
  if (e == kFalse) return And(c, t);
  return Or(And(c, t), And(Not(c), e));
}

Lit Aig::Any(const std::vector<Lit>& lits) {
  Lit any = kFalse;
  for (const Lit l : lits) any = Or(any, l);
  return any;
}

Word Aig::Constant(int64_t value, int bits) {
  Word w(static_cast<size_t>(bits));
  for (int b = 0; b < bits; ++b) w[static_cast<size_t>(b)] = (value >> b) & 1 ? kTrue : kFalse;
  return w;
}

Word Aig::Ite(Lit c, const Word& t, const Word& e) {
  Word w(t.size());
  for (size_t b = 0; b < t.size(); ++b) w[b] = Ite(c, t[b], e[b]);
  return w;
}

Lit Aig::IsZero(const Word& w) {
  Lit zero = kTrue;
  for (const Lit b : w) zero = And(zero, Not(b));
  return zero;
}

Lit Aig::Same(const Word& a, const Word& b) {
  Lit same = kTrue;
  for (size_t i = 0; i < a.size(); ++i) same = And(same, Equal(a[i], b[i]));
  return same;
}

Lit Aig::Less(const Word& w, int64_t value) {
  if (value <= 0) return kFalse;
  // The shift needs a word of fewer than 63 bits.
  if (value >= (int64_t{1} << w.size())) return kTrue;
  // From the most significant bit down: less where the first bit that differs is 0 in w.
  Lit less = kFalse, equal = kTrue;
  // For value 5 in three bits, w is less if bit 2 is 0, or if bit 2 is 1 and bits 1 and 0 are both
  // 0.
  for (size_t i = w.size(); i-- > 0;) {
    const bool one = (value >> i) & 1;
    if (one) {
      less = Or(less, And(equal, Not(w[i])));
      equal = And(equal, w[i]);
    } else {
      equal = And(equal, Not(w[i]));
    }
  }
  return less;
}

Lit Aig::EqualTo(const Word& w, int64_t value) {
  if (value < 0 || value >= (int64_t{1} << w.size())) return kFalse;
  Lit equal = kTrue;
  for (size_t i = 0; i < w.size(); ++i) equal = And(equal, (value >> i) & 1 ? w[i] : Not(w[i]));
  return equal;
}

// Going up, 3 (011) flips bits 0, 1 and 2 and gives 4; 7 in three bits wraps to 0.
Word Aig::Count(const Word& w, bool up) {
  // A carry through the ones going up, a borrow through the zeros going down.
  Word out(w.size());
  Lit carry = kTrue;
  for (size_t i = 0; i < w.size(); ++i) {
    out[i] = Xor(w[i], carry);
    carry = And(up ? w[i] : Not(w[i]), carry);
  }
  return out;
}

}  // namespace prove
