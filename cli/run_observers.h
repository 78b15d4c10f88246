/*
 * Passes each event of a run on to a list of observers, in the order they were added. A caller
 * adds its observers first and then asks for the listener to hand over, since the answer depends
 * on how many there are at that moment. The pointers are kept as given and never deleted here.
 */
#pragma once
// Several listeners to one run, each told everything in turn.
#include <vector>

#include "scenario/headless_run.h"

namespace cli {

class RunObservers final : public scenario::RunObserver {
 public:
  // The pointer must not be null, as the loops below call through it. An observer added twice is
  // told twice.
  void Add(scenario::RunObserver* observer) { observers_.push_back(observer); }
  // The one listener to hand a run: none, the only one, or this.
  scenario::RunObserver* Listener() {
    // A lone observer is called directly by the run, so one added later would hear nothing of it.
    return observers_.empty() ? nullptr : observers_.size() == 1 ? observers_[0] : this;
  }

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override {
    for (auto* o : observers_) o->CellWritten(area, segment, bit, state, line);
  }
  void TimerChanged(int16_t number, bool set, int16_t line) override {
    for (auto* o : observers_) o->TimerChanged(number, set, line);
  }
  void CounterChanged(int16_t number, bool set, int16_t line) override {
    for (auto* o : observers_) o->CounterChanged(number, set, line);
  }
  void AccumulatorChanged() override {
    for (auto* o : observers_) o->AccumulatorChanged();
  }
  void ClockRead() override {
    for (auto* o : observers_) o->ClockRead();
  }
  void LineExecuted(int16_t line, bool scan, bool result) override {
    for (auto* o : observers_) o->LineExecuted(line, scan, result);
  }
  void PrinterByte(uint8_t byte) override {
    for (auto* o : observers_) o->PrinterByte(byte);
  }
  void Alert() override {
    for (auto* o : observers_) o->Alert();
  }
  void PassEnded() override {
    for (auto* o : observers_) o->PassEnded();
  }
  void Halted() override {
    for (auto* o : observers_) o->Halted();
  }

 private:
  std::vector<scenario::RunObserver*> observers_;
};

}  // namespace cli
