#pragma once
// The changes a test has asked for at a later virtual time: the ends of its pulses and its timed sets,
// in the order they fall due, those due at the same time in the order they were asked for. The test's run
// makes each one between two steps, as soon as its time has come (scenario_run.h says when exactly).
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "scenario/operand.h"

namespace scenario {

struct TimedChange {
  int64_t due = 0;  // in microseconds from the start of the test
  Operand operand;
  int64_t value = 0;
  int line = 0;            // the scenario line that asked for it
  bool pulse_end = false;  // else a timed set
};

// A test may ask for hundreds of thousands of changes, so that each costs a logarithm of their number:
// they wait in a heap, and the end of a pulse on a bit written anew is not searched for but left in
// place, known by its bit's later write, and passed over when it comes up.
class TimedChanges {
 public:
  void Add(const TimedChange& change);
  // Says that `operand` was written now: the end of every pulse due on a bit it writes is forgotten, since
  // a bit set again keeps what it was set to. Timed sets stay, since they were asked for at their time.
  void Written(const Operand& operand);
  // Not const: they pass over the ends of pulses forgotten since.
  bool empty();
  const TimedChange& next();
  TimedChange TakeNext();

 private:
  struct Waiting {
    TimedChange change;
    uint64_t order;  // of asking, which also tells whether the bit of a pulse was written since
  };
  static bool Later(const Waiting& a, const Waiting& b);
  bool Forgotten(const Waiting& w) const;
  void PassOverForgotten();

  std::vector<Waiting> heap_;  // the first due on top
  uint64_t asked_ = 0;         // Add and Written, counted
  size_t pulse_ends_ = 0;      // in the heap, forgotten ones too
  std::unordered_map<uint32_t, uint64_t> written_;  // a bit's last write while pulse ends wait
};

}  // namespace scenario
