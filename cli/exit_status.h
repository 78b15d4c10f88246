#pragma once
// The exit statuses of omrix's commands: one set for all of them, so that a script or a CI job reads a
// status the same way whichever command it ran.
#include "base/stop_signals.h"

namespace cli {

enum class ExitStatus : int {
  kOk = 0,
  kFailed = 1,         // a list is faulty, a test failed, a run did not reach what was asked
  kUsage = 2,          // a mistake in the arguments or in a scenario file
  kListNotUsable = 3,  // a list to run or to test is not usable
  kCannotWrite = 4,    // a file or the output cannot be written
  kBySignal = 128,     // plus the number of the signal that ended the command
};

// When several apply, the highest: it says the worst.
constexpr ExitStatus Worse(ExitStatus a, ExitStatus b) { return a < b ? b : a; }

constexpr ExitStatus BySignal(int signal) {
  return static_cast<ExitStatus>(static_cast<int>(ExitStatus::kBySignal) + signal);
}
static_assert(static_cast<int>(ExitStatus::kBySignal) == base::kStatusBySignal, "the status of an end by a signal");

// Ends the command by the stop signal that arrived, once it has removed what it was writing; the status of
// that end should the process live on.
inline ExitStatus EndByStopSignal(base::StopSignals& signals) { return static_cast<ExitStatus>(signals.EndBySignal()); }

}  // namespace cli
