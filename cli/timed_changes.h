#pragma once
// The changes a test has asked for at a later virtual time: the ends of its pulses and its timed sets,
// in the order they fall due, those due at the same time in the order they were asked for. The test's run
// makes each one between two steps, as soon as its time has come (scenario_run.h says when exactly).
#include <cstdint>
#include <vector>

#include "cli/operand.h"

namespace cli {

struct TimedChange {
  int64_t due = 0;  // in microseconds from the start of the test
  Operand operand;
  int64_t value = 0;
  int line = 0;            // the scenario line that asked for it
  bool pulse_end = false;  // else a timed set
};

class TimedChanges {
 public:
  void Add(const TimedChange& change);
  // Forgets the end of every pulse on a bit that `operand` writes, when it is set anew before that end: a
  // bit set again keeps what it was set to. Timed sets stay, since they were asked for at their time.
  void ForgetPulseEnds(const Operand& operand);
  bool empty() const { return changes_.empty(); }
  const TimedChange& next() const { return changes_.front(); }
  TimedChange TakeNext();

 private:
  std::vector<TimedChange> changes_;  // by due time; a test has few
};

// Whether writing `a` writes (some of) the bits or the value of `b`: a segment as a byte writes its bits.
bool Overlaps(const Operand& a, const Operand& b);

}  // namespace cli
