#include "trace/run_chart.h"

#include <algorithm>

#include "engine/memory.h"
#include "syntax/awl.h"

namespace trace {

using scenario::Operand, scenario::ParseOperand, scenario::ValueOf, scenario::NameOf, scenario::StepUnits;

namespace {

chart::Value RowValue(const engine::PlcMemory& memory, const ChartOperand& row) {
  return row.accumulator ? memory.AKKU.VALUE : ValueOf(memory, row.operand);
}

// The rows' values in `memory` now, as a sample of `unit` at `ticks`.
void Sample(chart::Chart& chart, const std::vector<ChartOperand>& rows, const engine::PlcMemory* memory, int64_t unit,
            int64_t ticks) {
  if (memory == nullptr) return;
  // One value a row, on the stack for the few rows a chart has: a sample allocates nothing.
  constexpr size_t kOnStack = 64;
  chart::Value on_stack[kOnStack];
  std::vector<chart::Value> on_heap;
  chart::Value* values = on_stack;
  if (rows.size() > kOnStack) {
    on_heap.resize(rows.size());
    values = on_heap.data();
  }
  for (size_t r = 0; r < rows.size(); ++r) values[r] = RowValue(*memory, rows[r]);
  chart.Sample(unit, ticks, {values, rows.size()});
}

std::vector<chart::Row> RowsOf(const std::vector<ChartOperand>& operands) {
  std::vector<chart::Row> rows;
  for (const ChartOperand& o : operands)
    rows.push_back({RowName(o), o.accumulator || o.operand.kind != Operand::Kind::kBit});
  return rows;
}

}  // namespace

std::string RowName(const ChartOperand& row) { return row.accumulator ? "AKKU" : NameOf(row.operand); }

bool ParseChartOperands(std::string_view list, std::vector<ChartOperand>& out, std::string& error) {
  out.clear();
  if (list.empty()) return true;
  for (size_t at = 0;;) {
    const size_t comma = std::min(list.find(',', at), list.size());
    const std::string_view word = list.substr(at, comma - at);
    ChartOperand row;
    if (word == "AKKU") {
      row.accumulator = true;
    } else if (!ParseOperand(word, row.operand, error)) {
      return false;
    }
    out.push_back(row);
    if (comma == list.size()) return true;
    at = comma + 1;
  }
}

std::vector<ChartOperand> WrittenOperands(const syntax::AWL_STORE& store) {
  std::vector<bool> written(engine::kCells, false);
  for (int i = 1; i <= store.ANZAW && i <= syntax::kAwlSize; ++i) {
    const syntax::AWL_ENTRY& e = store.AWL[i];
    const std::string_view op = e.OP.view(), kind = e.OPERAND.view();
    // "S" stands for every operation that sets: on a bit the timer starts are no operation of the list.
    const bool writes = op == "=" || op == "R" || (!op.empty() && op[0] == 'S');
    if (!writes || (kind != "A" && kind != "M")) continue;
    const int cell = engine::CellIndex(kind[0], e.SEGMENT, e.BITNO);
    if (cell >= 0) written[cell] = true;
  }
  // The flat index counts the outputs before the markers.
  std::vector<ChartOperand> rows;
  for (int cell = engine::kInputCells; cell < engine::kCells; ++cell) {
    if (!written[cell]) continue;
    const bool output = cell < engine::kInputCells + engine::kOutputCells;
    const int index = cell - (output ? engine::kInputCells : engine::kInputCells + engine::kOutputCells);
    ChartOperand row;
    row.operand = {Operand::Kind::kBit, output ? 'A' : 'M', index / 8, index % 8};
    rows.push_back(row);
  }
  return rows;
}

RunChart::RunChart(std::vector<ChartOperand> rows, chart::Axis::Unit unit, int speed, int64_t keep_last)
    : rows_(std::move(rows)),
      chart_(RowsOf(rows_), {unit, 100, -6}, keep_last),
      by_steps_(unit == chart::Axis::Unit::kStep),
      step_units_(StepUnits(speed)) {}

void RunChart::LineExecuted(int16_t, bool, bool) {
  ++steps_;
  if (by_steps_) {
    Sample(chart_, rows_, memory_, steps_, steps_ * step_units_);
  } else if (pass_ended_) {
    Sample(chart_, rows_, memory_, passes_, steps_ * step_units_);
  }
  pass_ended_ = false;
}

void RunChart::PassEnded() {
  ++passes_;
  pass_ended_ = true;
}

// The halt ends the last pass, and its step.
void RunChart::Halted() {
  ++steps_;
  ++passes_;
  halted_ = true;
  Sample(chart_, rows_, memory_, by_steps_ ? steps_ : passes_, steps_ * step_units_);
}

void RunChart::Stopped() {
  if (!pass_ended_ || by_steps_) return;
  Sample(chart_, rows_, memory_, passes_, (steps_ + 1) * step_units_);
  pass_ended_ = false;
}

std::optional<chart::Chart> RunChart::UpToNow(const std::vector<ChartOperand>& rows) const {
  if (steps_ == 0 && !pass_ended_) return std::nullopt;
  std::vector<ChartOperand> found;
  std::vector<size_t> picked;
  for (const ChartOperand& wanted : rows)
    for (size_t r = 0; r < rows_.size(); ++r)
      if (RowName(rows_[r]) == RowName(wanted)) {
        found.push_back(rows_[r]);
        picked.push_back(r);
        break;
      }
  chart::Chart now = chart_.Select(picked);
  // The moment is the last unit drawn: the pass that has just ended, or the one under way. A step is drawn
  // once it is over, and the halt is drawn already.
  if (by_steps_ || halted_) return now;
  if (pass_ended_)
    Sample(now, found, memory_, passes_, (steps_ + 1) * step_units_);
  else
    Sample(now, found, memory_, passes_ + 1, steps_ * step_units_);
  return now;
}

}  // namespace trace
