#pragma once
// The front panel as it follows the controller: each change a step reports is drawn into its field, in
// the order the step makes them, with the screen helpers, and noted in the session's view of the panel.
#include <cstdint>

#include "engine/observer.h"

namespace panel {

struct Session;

// The view of one session's panel: it reads the values from the session's controller and the lines from
// its store.
class StepView final : public engine::StepObserver {
 public:
  explicit StepView(Session& session) : s_(session) {}

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override;
  void TimerChanged(int16_t number, bool set, int16_t line) override;
  void CounterChanged(int16_t number, bool set, int16_t line) override;
  void AccumulatorChanged() override;
  void ClockRead() override;
  void LineExecuted(int16_t line, bool scan, bool result) override;
  void PrinterByte(uint8_t byte) override;
  void Alert() override;

  // The step is one of the history that runs again: what it sent to the printer went out the first time.
  bool replaying = false;

 private:
  Session& s_;
};

}  // namespace panel
