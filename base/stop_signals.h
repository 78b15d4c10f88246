#pragma once
// The stop signals during a command: SIGINT, SIGTERM, SIGHUP and SIGQUIT ask a run in progress to stop, so
// that it can remove what it was writing; the command then ends by the same signal, with the status the
// shell expects of it (128 plus its number).
#include "cli/exit_status.h"

namespace cli {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Ends the process by the signal that arrived; returns 128 plus its number should it not end.
  ExitStatus EndByStopSignal();
};

}  // namespace cli
