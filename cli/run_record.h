#pragma once
// What a test's run leaves for its checks: who last wrote each input, output, marker, timer and counter
// (a line of the list, or a line of the scenario that set it), and the printer bytes sent since the last
// look at them. A failed check names the writer, so that a failure points at the line that caused it.
#include <cstdint>
#include <vector>

#include "cli/headless_run.h"
#include "cli/operand.h"
#include "engine/memory.h"

namespace cli {

class RunRecord final : public RunObserver {
 public:
  struct Writer {
    int line = 0;  // 0: nobody since the test began
    bool scenario = false;  // the line is the scenario's (a set), not the list's
  };

  // Forgets everything, for a new test. `keep_bytes`: how many printer bytes to keep between two looks;
  // any beyond are only counted.
  void Start(size_t keep_bytes);

  void SetByScenario(const Operand& operand, int line);
  // For a segment as a byte: the last writer of any of its bits.
  Writer LastWriter(const Operand& operand) const;

  const std::vector<uint8_t>& printer_bytes() const { return bytes_; }
  int64_t printer_count() const { return byte_count_; }
  void ForgetPrinterBytes();

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override;
  void TimerChanged(int16_t number, bool set, int16_t line) override;
  void CounterChanged(int16_t number, bool set, int16_t line) override;
  void PrinterByte(uint8_t byte) override;

 private:
  // A write: its line (above 0 the list's, below 0 the scenario's) and when it came, to tell which of a
  // byte's bits was written last.
  struct Mark {
    int32_t line = 0;
    int64_t when = 0;
  };
  Mark* CellMark(char area, int index);
  const Mark* CellMark(char area, int index) const;
  static Writer WriterOf(const Mark& mark);

  Mark inputs_[engine::kInputCells];
  Mark outputs_[engine::kOutputCells];
  Mark markers_[engine::kMarkerCells];
  Mark timers_[engine::kTimers];
  Mark counters_[engine::kCounters];
  int64_t writes_ = 0;
  std::vector<uint8_t> bytes_;
  int64_t byte_count_ = 0;
  size_t keep_bytes_ = 0;
};

}  // namespace cli
