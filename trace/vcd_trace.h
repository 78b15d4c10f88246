#pragma once
// A run written as a Value Change Dump (IEEE 1364), in virtual time with a timescale of 100 us: the bits,
// timers and counters the list names, the bits set from outside and the system markers that change, the
// accumulator's value, the line about to execute and the result of the last step. Every signal has its
// value at time 0; after that a step's changes (its block end's included) show at the end of the step,
// step k at k times its length, also when the run stops at the end of a pass inside step k. A value set
// between steps shows with the changes of the step before it, or at the end of a pass with those of the
// step under way; no signal changes twice under one time stamp.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"
#include "syntax/store.h"

namespace trace {

class VcdTrace final : public scenario::RunObserver {
 public:
  // `step_units`: the length of a step in units of 100 us. `scope`: the name of the list, for the one
  // scope the signals stand under; `store`: the list, whose operands are traced. `extra`: operands set
  // from outside, traced although the list may not name them.
  VcdTrace(std::FILE* out, int64_t step_units, const std::string& scope, const syntax::AWL_STORE& store,
           const std::vector<scenario::Operand>& extra);

  // The header and every signal's value at time 0, read from `memory`, the memory of the run's
  // controller, which the trace reads from then on. Called once the run's start values are in place.
  void Begin(const engine::PlcMemory& memory, const std::string& comment);
  // What is still pending at the time of `steps` completed steps, and the rest of the buffer.
  void Finish(int64_t steps);
  // A value set from outside between steps (a scenario's "set"), written at the time of `steps` completed
  // steps. A signal that a step has changed and not yet shown is left for the end of that step, where it
  // shows with the step's other changes. Before Begin nothing is written: Begin shows the values then.
  void SetFromOutside(const scenario::Operand& operand, int64_t steps);
  bool failed() const { return failed_; }

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override;
  void TimerChanged(int16_t number, bool set, int16_t line) override;
  void CounterChanged(int16_t number, bool set, int16_t line) override;
  void AccumulatorChanged() override;
  // The end of a step: its instruction has run, or the halt ended it.
  void LineExecuted(int16_t line, bool scan, bool result) override;
  void Halted() override;

 private:
  // Where in a memory a signal's value lies.
  enum class Source : uint8_t { kCell, kTimer, kCounter, kAccumulator, kLine, kResult };
  struct Signal {
    std::string name;
    bool integer;
    Source source;
    uint16_t index;                  // a cell's flat index, a timer's or a counter's number
    const uint8_t* bit = nullptr;    // from Begin on: a bit's byte in the run's memory
    const int16_t* value = nullptr;  // or an integer's value
    int64_t shown = -1;              // the value last written
    int64_t pending = 0;             // the value held for the time stamp to come
    char id[4] = {};                 // its identifier, and a line end behind it
    uint8_t id_length = 0;           // with the line end
  };
  int Add(std::string name, bool integer, Source source, int index = 0);
  // Where the signal's value lies in `memory`.
  static void Bind(Signal& s, const engine::PlcMemory& memory);
  static int64_t ValueOf(const Signal& s) { return s.integer ? *s.value : (*s.bit != 0); }
  int SignalOfCell(char area, int index) const;
  void AddBit(char area, int segment, int bit);
  // A signal a step has changed, to be looked at when the step ends.
  void Touch(int signal);
  // A signal's value now, for the time stamp held.
  void Capture(int signal);
  void StepBegins();
  void StepEnds(int64_t time);
  // Holds the values of a time stamp, the line and the result among them, until the next step begins.
  void Hold(int64_t time);
  void WritePending();
  // Writes the signal's value if it differs from the one written last.
  void Write(Signal& s, int64_t value, int64_t time);
  void Stamp(int64_t time);
  void WriteValue(Signal& s, int64_t value);
  void Put(std::string_view text);
  void Flush();

  std::FILE* out_;
  bool begun_ = false;  // the signals are bound to the run's memory
  int64_t step_units_;
  std::string scope_;
  std::vector<Signal> signals_;
  // The signal of each cell, timer and counter, -1 for none.
  std::vector<int> of_input_, of_output_, of_marker_, of_timer_, of_counter_;
  int akku_ = -1, line_ = -1, result_ = -1;
  std::vector<int> dirty_;  // changed by the step under way
  std::vector<uint8_t> is_dirty_;
  bool in_step_ = false;    // a step has reported and not yet ended
  // The values of the last time stamp, written when the next step begins or the trace ends.
  bool has_pending_ = false;
  int64_t pending_time_ = 0;
  int64_t pending_line_ = 0, pending_result_ = 0;
  std::vector<int> pending_;
  std::vector<uint8_t> is_pending_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  int64_t steps_ = 0;
  int64_t last_time_ = -1;
  char time_text_[24] = {};  // 24: the room a stamp copies whole (vcd_trace.cpp)
  int time_digits_ = 0;
  bool failed_ = false;
};

}  // namespace trace
