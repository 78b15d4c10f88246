/*
 * Stamps each reported change with its writer and a running write number, and answers later who
 * wrote an operand last. The run's own changes come in through the observer calls, where ByLine
 * turns a line into a writer; the scenario's come in through SetByScenario. Both end in Note, so
 * one count orders them against each other.
 */
#include "cli/run_record.h"

#include <algorithm>
#include <iterator>

#include "engine/observer.h"

namespace cli {

using scenario::Operand;

void RunRecord::Start(size_t keep_bytes) {
  std::fill(std::begin(inputs_), std::end(inputs_), Mark{});
  std::fill(std::begin(outputs_), std::end(outputs_), Mark{});
  std::fill(std::begin(markers_), std::end(markers_), Mark{});
  std::fill(std::begin(timers_), std::end(timers_), Mark{});
  std::fill(std::begin(counters_), std::end(counters_), Mark{});
  // The first write gets number 1, above the 0 of the marks cleared here.
  writes_ = 0;
  passes_ = 0;
  keep_bytes_ = keep_bytes;
  ForgetPrinterBytes();
}

// The index is segment * 8 + bit, so segment 2 bit 3 is 19. It is not checked against the array's
// size.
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

// A block end writes only in the pass it ends, and a block end that does not take effect writes nothing:
// a write reported with the line of one is the end of the pass under way.
RunRecord::Writer RunRecord::ByLine(int16_t line) const {
  using Kind = Writer::Kind;
  // passes_ counts ended passes: after 2 of them, the clock read belongs to pass 3.
  if (line == engine::kNoLine) return {Kind::kClock, passes_ + 1};
  if (store_.AWL[line].OP.view().substr(0, 1) == "B") return {Kind::kBlockEnd, passes_ + 1};
  return {Kind::kList, line};
}

void RunRecord::CellWritten(char area, int16_t segment, int16_t bit, bool, int16_t line) {
  // A write to an area without marks is dropped.
  if (Mark* mark = CellMark(area, segment * 8 + bit)) Note(*mark, ByLine(line));
}

void RunRecord::TimerChanged(int16_t number, bool, int16_t line) { Note(timers_[number], ByLine(line)); }

void RunRecord::CounterChanged(int16_t number, bool, int16_t line) { Note(counters_[number], ByLine(line)); }

void RunRecord::PrinterByte(uint8_t byte) {
  // With 4 to keep and 6 sent, the first 4 are held and the count says 6.
  if (bytes_.size() < keep_bytes_) bytes_.push_back(byte);
  ++byte_count_;
}

void RunRecord::ForgetPrinterBytes() {
  bytes_.clear();
  byte_count_ = 0;
}

void RunRecord::SetByScenario(const Operand& operand, Writer set) {
  switch (operand.kind) {
    case Operand::Kind::kBit: Note(*CellMark(operand.area, operand.segment * 8 + operand.bit), set); break;
    case Operand::Kind::kByte:
      for (int b = 0; b < 8; ++b) Note(*CellMark(operand.area, operand.segment * 8 + b), set);
      break;
    case Operand::Kind::kTimer: Note(timers_[operand.segment], set); break;
    case Operand::Kind::kCounter: Note(counters_[operand.segment], set); break;
  }
}

RunRecord::Writer RunRecord::LastWriter(const Operand& operand) const {
  switch (operand.kind) {
    case Operand::Kind::kBit: return CellMark(operand.area, operand.segment * 8 + operand.bit)->writer;
    case Operand::Kind::kByte: {
      const Mark* last = CellMark(operand.area, operand.segment * 8);
      for (int b = 1; b < 8; ++b) {
        const Mark* m = CellMark(operand.area, operand.segment * 8 + b);
        // Write numbers differ, so a tie means that neither bit was written.
        if (m->when > last->when) last = m;
      }
      return last->writer;
    }
    case Operand::Kind::kTimer: return timers_[operand.segment].writer;
    case Operand::Kind::kCounter: return counters_[operand.segment].writer;
  }
  return {};
}

}  // namespace cli
