#include "cli/run_record.h"

#include <algorithm>
#include <iterator>

namespace cli {

void RunRecord::Start(size_t keep_bytes) {
  std::fill(std::begin(inputs_), std::end(inputs_), Mark{});
  std::fill(std::begin(outputs_), std::end(outputs_), Mark{});
  std::fill(std::begin(markers_), std::end(markers_), Mark{});
  std::fill(std::begin(timers_), std::end(timers_), Mark{});
  std::fill(std::begin(counters_), std::end(counters_), Mark{});
  writes_ = 0;
  keep_bytes_ = keep_bytes;
  ForgetPrinterBytes();
}

RunRecord::Mark* RunRecord::CellMark(char area, int index) {
  switch (area) {
    case 'E': return &inputs_[index];
    case 'A': return &outputs_[index];
    case 'M': return &markers_[index];
    default: return nullptr;
  }
}

const RunRecord::Mark* RunRecord::CellMark(char area, int index) const {
  return const_cast<RunRecord*>(this)->CellMark(area, index);
}

void RunRecord::CellWritten(char area, int16_t segment, int16_t bit, bool, int16_t line) {
  if (Mark* mark = CellMark(area, segment * 8 + bit)) *mark = {line, ++writes_};
}

void RunRecord::TimerChanged(int16_t number, bool, int16_t line) { timers_[number] = {line, ++writes_}; }

void RunRecord::CounterChanged(int16_t number, bool, int16_t line) { counters_[number] = {line, ++writes_}; }

void RunRecord::PrinterByte(uint8_t byte) {
  if (bytes_.size() < keep_bytes_) bytes_.push_back(byte);
  ++byte_count_;
}

void RunRecord::ForgetPrinterBytes() {
  bytes_.clear();
  byte_count_ = 0;
}

void RunRecord::SetByScenario(const Operand& operand, int line) {
  const Mark mark{-line, ++writes_};
  switch (operand.kind) {
    case Operand::Kind::kBit: *CellMark(operand.area, operand.segment * 8 + operand.bit) = mark; break;
    case Operand::Kind::kByte:
      for (int b = 0; b < 8; ++b) *CellMark(operand.area, operand.segment * 8 + b) = mark;
      break;
    case Operand::Kind::kTimer: timers_[operand.segment] = mark; break;
    case Operand::Kind::kCounter: counters_[operand.segment] = mark; break;
  }
}

RunRecord::Writer RunRecord::WriterOf(const Mark& mark) {
  return {mark.line < 0 ? -mark.line : mark.line, mark.line < 0};
}

RunRecord::Writer RunRecord::LastWriter(const Operand& operand) const {
  switch (operand.kind) {
    case Operand::Kind::kBit: return WriterOf(*CellMark(operand.area, operand.segment * 8 + operand.bit));
    case Operand::Kind::kByte: {
      const Mark* last = CellMark(operand.area, operand.segment * 8);
      for (int b = 1; b < 8; ++b) {
        const Mark* m = CellMark(operand.area, operand.segment * 8 + b);
        if (m->when > last->when) last = m;
      }
      return WriterOf(*last);
    }
    case Operand::Kind::kTimer: return WriterOf(timers_[operand.segment]);
    case Operand::Kind::kCounter: return WriterOf(counters_[operand.segment]);
  }
  return {};
}

}  // namespace cli
