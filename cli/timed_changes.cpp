/*
 * Insertion keeps one vector sorted by due time and erasing preserves that order, so the front is
 * always next.
 */
#include "cli/timed_changes.h"

#include <algorithm>

namespace cli {

bool Overlaps(const Operand& a, const Operand& b) {
  using Kind = Operand::Kind;
  const bool a_cells = a.kind == Kind::kBit || a.kind == Kind::kByte;
  const bool b_cells = b.kind == Kind::kBit || b.kind == Kind::kByte;
  if (a_cells != b_cells) return false;
  if (!a_cells) return a.kind == b.kind && a.segment == b.segment;
  if (a.area != b.area || a.segment != b.segment) return false;
  // In one segment, bits 3 and 4 stay apart, but a byte on either side overlaps both.
  return a.kind == Kind::kByte || b.kind == Kind::kByte || a.bit == b.bit;
}

void TimedChanges::Add(const TimedChange& change) {
  // Finds the first strictly later entry: a new 5 among 5, 5, 9 goes to index 2.
  const auto after = std::upper_bound(changes_.begin(), changes_.end(), change.due,
                                      [](int64_t due, const TimedChange& c) { return due < c.due; });
  changes_.insert(after, change);
}

void TimedChanges::ForgetPulseEnds(const Operand& operand) {
  std::erase_if(changes_, [&](const TimedChange& c) { return c.pulse_end && Overlaps(operand, c.operand); });
}

TimedChange TimedChanges::TakeNext() {
  // Needs a non-empty list; copied first because erasing invalidates the front.
  TimedChange change = changes_.front();
  changes_.erase(changes_.begin());
  return change;
}

}  // namespace cli
