#pragma once
// A headless run drawn as it goes: the chart of some operands over the run's passes (or steps), sampled
// from the run's memory as its steps report, in memory that does not grow with the run. omrix run --chart
// draws a whole run with it; omrix test records the operands of a test's checks with it, so that a check
// that fails can be drawn over the passes before it; and whoever replays a run of their own (a prove
// block's counterexample) draws it so too: listen to the replay, call Stopped before setting inputs at a
// pass end, then take UpToNow at the failure.
//
// When a pass is sampled: at the end of the step in which it ended. That step runs the block end's work
// and then instruction 1 of the next pass. Where the run stands at a pass end (it stopped there, or a
// check looks there), the pass is sampled as it stands. A step is at the time it ends, step k at k x
// (101 - speed) x 100 us; a pass at the moment a failure's message names its end, the time of the steps
// before the one whose block end ended it, and a pass that ended in the halt at the end of the halting
// step, as the message has it too. `omrix chart` labels the passes of omrix's own traces so, and the chart
// of a run is the chart it draws of that run's trace.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "engine/memory.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"
#include "syntax/store.h"

namespace trace {

// What a row of a run's chart shows: an operand as a scenario names it, or the accumulator, which only a
// chart names ("AKKU").
struct ChartOperand {
  bool accumulator = false;
  scenario::Operand operand;  // when not the accumulator
};

// "A0.0", "AB0", "T1", "AKKU".
std::string RowName(const ChartOperand& row);

// A comma-separated list of operands, "A0.0,AB0,T1,Z2,AKKU", in its order. On a mistake returns false with
// the reason in `error`.
bool ParseChartOperands(std::string_view list, std::vector<ChartOperand>& out, std::string& error);

// Every output and marker the list writes (with "=", "S" or "R"), outputs first, each by its number: what
// omrix run --chart draws when it is given no operands.
std::vector<ChartOperand> WrittenOperands(const syntax::AWL_STORE& store);

// What `operand` depends on in the list, one level down: the operands read by the lines that write it
// (with "=", "S", "R", a timer's start or a count), each with the logic before it back to the last logic
// reset, inputs, outputs, markers, timers and counters alike. Each once, in the order of the list, the
// operand itself left out: what a failure's chart draws above the operand that failed, to show why it has
// the value it has.
std::vector<ChartOperand> DependenciesOf(const syntax::AWL_STORE& store, const scenario::Operand& operand);

// How many passes a failure's chart shows at most: the last ones, up to the failure.
inline constexpr int64_t kFailurePasses = 60;

class RunChart final : public scenario::RunObserver {
 public:
  // `unit`: kPass or kStep. `speed`: the run's, for the time of a step. `keep_last` > 0 keeps only the
  // last that many passes or steps (a failure's), 0 the whole run.
  RunChart(std::vector<ChartOperand> rows, chart::Axis::Unit unit, int speed, int64_t keep_last = 0);

  // The memory of the run's controller, read at every sample from now on: given before the run's first
  // step.
  void Read(const engine::PlcMemory& memory) { memory_ = &memory; }

  // The run stands still (at its end, or where a scenario is about to set values): a pass that ended in a
  // step not yet over is drawn as it stands, before anything changes it.
  void Stopped();
  // The run is over. As Stopped, and a run that ended inside a pass, after steps of that pass's own (by
  // --until, --steps or the step limit), draws that pass as far as it ran, at the time of its last step,
  // and labels that moment. The step in which a pass ended also ran line 1 of the next, which the pass
  // that ended shows: a run that stops right after it has no pass under way to draw, as its trace has
  // none.
  void Ended();
  chart::Chart& chart() { return chart_; }
  const chart::Chart& chart() const { return chart_; }

  // The chart of `rows` (each one of this chart's) up to the moment the run stands at now, as a failure
  // there is drawn: the passes sampled so far, the pass that has just ended as it stands, or the pass under
  // way as it stands inside it. Nothing before the first step: there is no pass to draw.
  std::optional<chart::Chart> UpToNow(const std::vector<ChartOperand>& rows) const;

  void LineExecuted(int16_t line, bool scan, bool result) override;
  void PassEnded() override;
  void Halted() override;

 private:
  std::vector<ChartOperand> rows_;
  chart::Chart chart_;
  const engine::PlcMemory* memory_ = nullptr;
  bool by_steps_;
  int64_t step_units_;
  int64_t steps_ = 0;   // completed
  int64_t passes_ = 0;  // ended
  int64_t pass_end_step_ = 0;  // the step in which the last pass ended
  bool pass_ended_ = false;  // in the step under way, which has not ended yet
  bool halted_ = false;
};

}  // namespace trace
