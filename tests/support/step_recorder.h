#pragma once
// A listener to the controller's steps that records what it hears, for the tests of the core: every report
// in order as a short word, and what a host would show of it (the two indicator states of each line, the
// printer bytes, the alerts). Header only, on the engine alone.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/controller.h"

namespace testing_support {

class StepRecorder : public engine::StepObserver {
 public:
  // `controller`, when given, is the one whose steps are heard: a pass end records its AKTAW.
  explicit StepRecorder(const engine::Controller* controller = nullptr) : controller_(controller) {}

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override {
    Hear(std::string(1, area) + std::to_string(segment) + "." + std::to_string(bit) + "=" + (state ? "1" : "0") +
         "@" + std::to_string(line));
  }
  void TimerChanged(int16_t number, bool set, int16_t line) override {
    Hear("T" + std::to_string(number) + (set ? " set" : "") + "@" + std::to_string(line));
  }
  void CounterChanged(int16_t number, bool set, int16_t line) override {
    Hear("Z" + std::to_string(number) + (set ? " set" : "") + "@" + std::to_string(line));
  }
  void AccumulatorChanged() override { Hear("AKKU"); }
  void ClockRead() override { Hear("clock"); }
  void LineExecuted(int16_t line, bool scan, bool result) override {
    Hear("line " + std::to_string(line) + " " + (scan ? "1" : "0") + (result ? "1" : "0"));
    shown[line] = {scan, result};
  }
  void PrinterByte(uint8_t byte) override {
    Hear("printer " + std::to_string(byte));
    bytes.push_back(static_cast<char>(byte));
  }
  void Alert() override {
    Hear("alert");
    ++alerts;
  }
  void PassEnded() override {
    Hear("pass end");
    ++passes;
    if (controller_) pass_end_aktaw = controller_->memory.AKTAW;
  }
  void Halted() override {
    Hear("halt");
    halted = true;
  }

  void Hear(std::string what) { heard.push_back(std::move(what)); }
  // The scan (or the result) that list line `line` last reported: 1 or 0, -1 when it has not run.
  int Scan(int line) const { return shown.count(line) ? shown.at(line).scan : -1; }
  int Result(int line) const { return shown.count(line) ? shown.at(line).result : -1; }
  // Everything heard so far; ForgetShown only what a fresh panel clears, the indicators.
  void Forget() { *this = StepRecorder(controller_); }
  void ForgetShown() { shown.clear(); }

  struct Indicators {
    bool scan, result;
  };
  std::vector<std::string> heard;
  std::map<int, Indicators> shown;
  std::string bytes;
  int alerts = 0;
  int passes = 0;
  int pass_end_aktaw = 0;
  bool halted = false;

 private:
  const engine::Controller* controller_;
};

}  // namespace testing_support
