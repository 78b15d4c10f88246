#pragma once
// What a test's run leaves for its checks: who last wrote each input, output, marker, timer and counter
// (a line of the list, a line of the scenario that set it, at once, at its time or by a pulse, the clock
// read at the start of a pass, or the block end of a pass), and the printer bytes sent since the last look
// at them. A failed check names the writer, so that a failure points at what caused it.
#include <cstdint>
#include <vector>

#include "engine/memory.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"
#include "syntax/store.h"

namespace cli {

class RunRecord final : public scenario::RunObserver {
 public:
  struct Writer {
    enum class Kind : uint8_t {
      kNobody,    // since the test began
      kList,      // the instruction of list line `at`
      kScenario,  // the set of scenario line `at`
      kTimedSet,  // the set of scenario line `at`, made at `micros`
      kPulse,     // the start of the pulse of scenario line `at`
      kPulseEnd,  // the end of the pulse of scenario line `at`, at `micros`
      kClock,     // the clock read at the start of pass `at` (the second marker)
      kBlockEnd,  // the block end of pass `at` (the pass and random markers)
    };
    Kind kind = Kind::kNobody;
    int64_t at = 0;
    int64_t micros = 0;  // of the virtual time, from the start of the test
  };

  // `store`: the list the run runs, by which a block end's writes are told from an instruction's.
  explicit RunRecord(const syntax::AWL_STORE& store) : store_(store) {}

  // Forgets everything, for a new test. `keep_bytes`: how many printer bytes to keep between two looks;
  // any beyond are only counted.
  void Start(size_t keep_bytes);

  // A value the scenario set: `writer` is one of the scenario's kinds.
  void SetByScenario(const scenario::Operand& operand, Writer writer);
  // For a segment as a byte: the last writer of any of its bits.
  Writer LastWriter(const scenario::Operand& operand) const;

  const std::vector<uint8_t>& printer_bytes() const { return bytes_; }
  int64_t printer_count() const { return byte_count_; }
  void ForgetPrinterBytes();

  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override;
  void TimerChanged(int16_t number, bool set, int16_t line) override;
  void CounterChanged(int16_t number, bool set, int16_t line) override;
  void PrinterByte(uint8_t byte) override;
  void PassEnded() override { ++passes_; }
  void Halted() override { ++passes_; }

 private:
  // A write: its writer, and when it came, to tell which of a byte's bits was written last.
  struct Mark {
    Writer writer;
    int64_t when = 0;
  };
  Mark* CellMark(char area, int index);
  const Mark* CellMark(char area, int index) const;
  void Note(Mark& mark, Writer writer) { mark = {writer, ++writes_}; }
  // The writer of a change that a step reports with its line.
  Writer ByLine(int16_t line) const;

  const syntax::AWL_STORE& store_;
  Mark inputs_[engine::kInputCells];
  Mark outputs_[engine::kOutputCells];
  Mark markers_[engine::kMarkerCells];
  Mark timers_[engine::kTimers];
  Mark counters_[engine::kCounters];
  int64_t writes_ = 0;
  int64_t passes_ = 0;  // block ends that took effect so far
  std::vector<uint8_t> bytes_;
  int64_t byte_count_ = 0;
  size_t keep_bytes_ = 0;
};

}  // namespace cli
