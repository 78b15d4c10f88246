#include "trace/run_chart.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

namespace {

// The operation resets the logic after it: the outputs, the starts, the counts and the block ends.
bool ResetsLogic(std::string_view op) {
  return op == "=" || op == "R" || op == "ZV" || op == "ZR" || (!op.empty() && (op[0] == 'S' || op[0] == 'B'));
}

bool LogicOperation(std::string_view op) { return op == "U" || op == "O" || op == "UN" || op == "ON"; }

// The operand a line names, as a chart's row, when it is a cell, a timer or a counter.
std::optional<Operand> NamedBy(const syntax::AWL_ENTRY& e) {
  const std::string_view kind = e.OPERAND.view();
  if (kind == "T") return Operand{Operand::Kind::kTimer, 'T', e.SEGMENT, 0};
  if (kind == "Z") return Operand{Operand::Kind::kCounter, 'Z', e.SEGMENT, 0};
  if (kind == "E" || kind == "A" || kind == "M") return Operand{Operand::Kind::kBit, kind[0], e.SEGMENT, e.BITNO};
  return std::nullopt;
}

// One operand named twice: a timer or a counter by its number alone, a byte without a bit.
bool Same(const Operand& a, const Operand& b) {
  if (a.kind != b.kind || a.segment != b.segment) return false;
  if (a.kind == Operand::Kind::kTimer || a.kind == Operand::Kind::kCounter) return true;
  return a.area == b.area && (a.kind == Operand::Kind::kByte || a.bit == b.bit);
}

// Whether a line that names `named` writes `operand`: the same bit, a bit of the same byte, the same
// timer or counter.
bool Writes(const syntax::AWL_ENTRY& e, const std::optional<Operand>& named, const Operand& operand) {
  const std::string_view op = e.OP.view();
  // A count writes the counter its number names, whatever the letters before it.
  if (op == "ZV" || op == "ZR") return operand.kind == Operand::Kind::kCounter && operand.segment == e.SEGMENT;
  if (!named || !(op == "=" || op == "R" || (!op.empty() && op[0] == 'S'))) return false;
  if (operand.kind == Operand::Kind::kByte)
    return named->kind == Operand::Kind::kBit && named->area == operand.area && named->segment == operand.segment;
  return Same(*named, operand);
}

}  // namespace

std::vector<ChartOperand> DependenciesOf(const syntax::AWL_STORE& store, const Operand& operand) {
  std::vector<ChartOperand> found;
  const auto add = [&](const Operand& o) {
    if (Same(o, operand)) return;
    for (const ChartOperand& f : found)
      if (Same(f.operand, o)) return;
    found.push_back({false, o});
  };
  const int lines = std::min<int>(store.ANZAW, syntax::kAwlSize);
  for (int i = 1; i <= lines; ++i) {
    const syntax::AWL_ENTRY& e = store.AWL[i];
    if (!Writes(e, NamedBy(e), operand)) continue;
    // The logic this line acts on: back over the outputs right before it, which act on the same result, to
    // the logic reset before them.
    int first = i - 1;
    while (first >= 1 && ResetsLogic(store.AWL[first].OP.view()) && store.AWL[first].OP.view()[0] != 'B') --first;
    while (first >= 1 && !ResetsLogic(store.AWL[first].OP.view())) --first;
    for (int j = first + 1; j < i; ++j) {
      const std::optional<Operand> read = NamedBy(store.AWL[j]);
      if (read && LogicOperation(store.AWL[j].OP.view())) add(*read);
    }
  }
  return found;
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
    // The pass ended at the start of this step, when its block end began: the moment a message names.
    Sample(chart_, rows_, memory_, passes_, (steps_ - 1) * step_units_);
    pass_end_step_ = steps_;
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
  Sample(chart_, rows_, memory_, passes_, steps_ * step_units_);
  pass_ended_ = false;
  pass_end_step_ = steps_ + 1;  // the step under way, whose block end ended the pass
}

void RunChart::Ended() {
  Stopped();
  if (by_steps_ || halted_ || steps_ <= pass_end_step_) return;
  Sample(chart_, rows_, memory_, passes_ + 1, steps_ * step_units_);
  chart_.label_last = true;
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
  now.label_last = true;
  // The moment is the last unit drawn: the pass that has just ended, or the one under way. A step is drawn
  // once it is over, and the halt is drawn already.
  if (by_steps_ || halted_) return now;
  if (pass_ended_)
    Sample(now, found, memory_, passes_, steps_ * step_units_);
  else
    Sample(now, found, memory_, passes_ + 1, steps_ * step_units_);
  return now;
}

}  // namespace trace
