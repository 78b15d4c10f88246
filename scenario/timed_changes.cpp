/*
 * Keeps pending changes in a heap and removes cancelled pulse ends lazily. Add and Written draw
 * stamps from one counter, so comparing two stamps tells which call came first. The reading
 * methods first drop forgotten entries from the top, which leaves a live change in front or an
 * empty heap.
 */
#include "scenario/timed_changes.h"

#include <algorithm>

namespace scenario {
namespace {

// The bit number fills the low three bits: segment 2, bit 5 gives 2 * 8 + 5 = 21 below the area's
// byte.
uint32_t BitKey(char area, int segment, int bit) {
  return static_cast<uint32_t>(static_cast<unsigned char>(area)) << 24 | static_cast<uint32_t>(segment) << 3 |
         static_cast<uint32_t>(bit);
}

}  // namespace

// The standard heap keeps its greatest element in front, so ordering by "later" brings the
// earliest there.
bool TimedChanges::Later(const Waiting& a, const Waiting& b) {
  return a.change.due != b.change.due ? a.change.due > b.change.due : a.order > b.order;
}

void TimedChanges::Add(const TimedChange& change) {
  heap_.push_back({change, ++asked_});
  std::push_heap(heap_.begin(), heap_.end(), Later);
  if (change.pulse_end) ++pulse_ends_;
}

void TimedChanges::Written(const Operand& operand) {
  ++asked_;
  // With no pulse end waiting nothing can be forgotten: a pulse asked for later is asked after this.
  if (pulse_ends_ == 0) return;
  if (operand.kind == Operand::Kind::kBit) written_[BitKey(operand.area, operand.segment, operand.bit)] = asked_;
  if (operand.kind == Operand::Kind::kByte)
    for (int bit = 0; bit < 8; ++bit) written_[BitKey(operand.area, operand.segment, bit)] = asked_;
}

bool TimedChanges::Forgotten(const Waiting& w) const {
  if (!w.change.pulse_end) return false;
  const auto at = written_.find(BitKey(w.change.operand.area, w.change.operand.segment, w.change.operand.bit));
  return at != written_.end() && at->second > w.order;
}

void TimedChanges::PassOverForgotten() {
  while (!heap_.empty() && Forgotten(heap_.front())) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    heap_.pop_back();
    --pulse_ends_;
  }
  // Only waiting pulse ends consult these stamps, so with none left all can go.
  if (pulse_ends_ == 0 && !written_.empty()) written_.clear();  // clear() sweeps every bucket, empty or not
}

bool TimedChanges::empty() {
  PassOverForgotten();
  return heap_.empty();
}

// Needs empty() to be false first, since front() of an empty heap is undefined.
const TimedChange& TimedChanges::next() {
  PassOverForgotten();
  return heap_.front().change;
}

TimedChange TimedChanges::TakeNext() {
  PassOverForgotten();
  std::pop_heap(heap_.begin(), heap_.end(), Later);
  const TimedChange change = heap_.back().change;
  heap_.pop_back();
  if (change.pulse_end) --pulse_ends_;
  return change;
}

}  // namespace scenario
