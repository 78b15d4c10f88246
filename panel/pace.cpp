#include "panel/pace.h"

#include "console/console.h"
#include "shell/settings.h"

namespace panel {

Pacing Pace;

void ResetPace() { Pace = Pacing{}; }

namespace {

// Pauses that start later than this after the last deadline start afresh (the run had stopped).
constexpr int64_t kPauseSlackMicros = 2000;

}  // namespace

void Pause() {
  const int16_t speed = shell::Settings.SPEED;
  if (speed > 100) return;
  const int64_t now = con::Clock();
  if (Pace.deadline < now - kPauseSlackMicros) Pace.deadline = now;
  Pace.deadline += static_cast<int64_t>(101 - speed) * kPauseUnitMicros;
  con::SleepUntil(Pace.deadline);
}

}  // namespace panel
