#include "panel/pace.h"

#include "console/console.h"
#include "panel/session.h"

namespace panel {
namespace {

// Pauses that start later than this after the last deadline start afresh (the run had stopped).
constexpr int64_t kPauseSlackMicros = 2000;

}  // namespace

void Pause(Session& s) {
  const int16_t speed = s.SPEED;
  if (speed > 100) return;
  const int64_t now = s.console.Clock();
  int64_t& deadline = s.pace.deadline;
  if (deadline < now - kPauseSlackMicros) deadline = now;
  deadline += static_cast<int64_t>(101 - speed) * kPauseUnitMicros;
  s.console.SleepUntil(deadline);
}

}  // namespace panel
