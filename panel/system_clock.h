#pragma once
// The system's local date and time, the clock the controller reads while it runs on the panel.
#include "engine/clock.h"

namespace panel {

class SystemClock final : public engine::ClockSource {
 public:
  engine::LocalTime Now() override;

 private:
  // A pass starts thousands of times a second, and the local time changes only with the second: the
  // conversion, which costs more than a whole step, is done once a second.
  long shown_second_ = -1;
  engine::LocalTime shown_{};
};

}  // namespace panel
