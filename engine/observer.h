#pragma once
// What a step reports. The controller draws nothing and writes nowhere: a host that wants to show or
// record what a step did listens, and a step with nobody listening only computes. Every call comes at
// the moment its change is made, so a listener sees them in the order they happen.
#include <cstdint>

namespace engine {

// The line a report names when no instruction made the change: the clock, read at the start of a pass,
// writes the second marker.
inline constexpr int16_t kNoLine = 0;

class StepObserver {
 public:
  virtual ~StepObserver() = default;

  // A cell of the process image was written (with its new state, which may equal the old one), by the
  // instruction of list line `line` (a block end's among them), or by the clock (kNoLine). Area "E", "A"
  // or "M".
  virtual void CellWritten(char /*area*/, int16_t /*segment*/, int16_t /*bit*/, bool /*state*/, int16_t /*line*/) {}
  // A timer's value changed; `set`: it was started or reset, so the value it starts from changed too.
  virtual void TimerChanged(int16_t /*number*/, bool /*set*/, int16_t /*line*/) {}
  // The same for a counter; `set`: it was set or reset.
  virtual void CounterChanged(int16_t /*number*/, bool /*set*/, int16_t /*line*/) {}
  virtual void AccumulatorChanged() {}
  // The clock fields were read at the start of a pass.
  virtual void ClockRead() {}
  // The instruction of list line `line` ran, the last report of its step: the state its operand scanned
  // and its result. AKTAW names the next line already.
  virtual void LineExecuted(int16_t /*line*/, bool /*scan*/, bool /*result*/) {}
  // A byte for the printer channel.
  virtual void PrinterByte(uint8_t /*byte*/) {}
  // The alert character, while the beep marker is on.
  virtual void Alert() {}
  // A block end took effect and its work is done; instruction 1 has not run yet.
  virtual void PassEnded() {}
  // A block end took effect while the halt marker was on: the list ends here.
  virtual void Halted() {}
};

}  // namespace engine
