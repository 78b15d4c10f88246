#include "trace/vcd_trace.h"

#include <algorithm>
#include <charconv>
#include <cstring>


namespace trace {

using scenario::Operand, scenario::ValueOf;

namespace {

// Identifiers of one or more printable characters, as short as they can be.
std::string IdOf(int n) {
  std::string id;
  do {
    id.push_back(static_cast<char>('!' + n % 94));
    n /= 94;
  } while (n > 0);
  return id;
}

// A scope name the common viewers take: letters, digits and underscores, not starting with a digit.
std::string ScopeName(const std::string& name) {
  std::string s;
  for (char c : name) s.push_back((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_');
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) s = "list_" + s;
  return s;
}

// The binary digits of the values 0 to 1023, which every traced integer keeps to (counts and line numbers
// below 1000), worked out once: a run writes the line about to execute after every step.
struct BinaryTexts {
  char text[1024][11];
  uint8_t length[1024];
};
const BinaryTexts& Binary() {
  static const BinaryTexts table = [] {
    BinaryTexts b{};
    for (int v = 0; v < 1024; ++v) {
      int top = 9;
      while (top > 0 && !((v >> top) & 1)) --top;
      int n = 0;
      for (int bit = top; bit >= 0; --bit) b.text[v][n++] = ((v >> bit) & 1) ? '1' : '0';
      b.length[v] = static_cast<uint8_t>(n);
    }
    return b;
  }();
  return table;
}

// The buffer is written out when a time stamp has brought it to this much. Within one, each write makes
// sure of the room for the most it touches: a stamp "#" and the 24 bytes of its digits' room, copied
// whole, then an integer's value, "b", 16 digits, a blank and the 4 bytes of its identifier, copied whole.
constexpr size_t kFlushAt = 1 << 20;
constexpr size_t kMostAWrite = (1 + 24) + (1 + 16 + 1 + 4);
constexpr size_t kRoom = 1 << 16;
static_assert(kRoom >= kMostAWrite);

}  // namespace

VcdTrace::VcdTrace(std::FILE* out, int64_t step_units, const std::string& scope, const syntax::AWL_STORE& store,
                   const std::vector<Operand>& extra)
    : out_(out),
      step_units_(step_units),
      scope_(ScopeName(scope)),
      of_input_(engine::kInputCells, -1),
      of_output_(engine::kOutputCells, -1),
      of_marker_(engine::kMarkerCells, -1),
      of_timer_(engine::kTimers, -1),
      of_counter_(engine::kCounters, -1) {
  std::vector<bool> timers(engine::kTimers), counters(engine::kCounters);
  for (int i = 1; i <= store.ANZAW && i <= syntax::kAwlSize; ++i) {
    const syntax::AWL_ENTRY& e = store.AWL[i];
    const char kind = e.OPERAND.empty() ? '\0' : e.OPERAND[0];
    if ((kind == 'E' || kind == 'A' || kind == 'M') && e.OPERAND.size() == 1) AddBit(kind, e.SEGMENT, e.BITNO);
    if (kind == 'T' && e.SEGMENT >= 0 && e.SEGMENT < engine::kTimers) timers[e.SEGMENT] = true;
    if (kind == 'Z' && e.SEGMENT >= 0 && e.SEGMENT < engine::kCounters) counters[e.SEGMENT] = true;
    // "ZV" and "ZR" count the counter their segment numbers, whatever the operand.
    if ((e.OP == "ZV" || e.OP == "ZR") && e.SEGMENT >= 0 && e.SEGMENT < engine::kCounters) counters[e.SEGMENT] = true;
  }
  for (const Operand& o : extra) {
    if (o.kind == Operand::Kind::kBit) AddBit(o.area, o.segment, o.bit);
    if (o.kind == Operand::Kind::kByte)
      for (int b = 0; b < 8; ++b) AddBit(o.area, o.segment, b);
    if (o.kind == Operand::Kind::kTimer) timers[o.segment] = true;
    if (o.kind == Operand::Kind::kCounter) counters[o.segment] = true;
  }
  // The markers that change by themselves: the random bit, the second and the pass.
  for (int bit : {5, 6, 7}) AddBit('M', 127, bit);
  // Bits in the order of their images, then timers, counters and the rest.
  std::stable_sort(signals_.begin(), signals_.end(), [](const Signal& a, const Signal& b) {
    auto rank = [](const Signal& s) { return s.name[0] == 'E' ? 0 : s.name[0] == 'A' ? 1 : 2; };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return a.index < b.index;
  });
  std::fill(of_input_.begin(), of_input_.end(), -1);
  std::fill(of_output_.begin(), of_output_.end(), -1);
  std::fill(of_marker_.begin(), of_marker_.end(), -1);
  constexpr int kOutputsAt = engine::kInputCells, kMarkersAt = engine::kInputCells + engine::kOutputCells;
  for (int i = 0; i < static_cast<int>(signals_.size()); ++i) {
    const int cell = signals_[i].index;
    if (cell < kOutputsAt) of_input_[cell] = i;
    else if (cell < kMarkersAt) of_output_[cell - kOutputsAt] = i;
    else of_marker_[cell - kMarkersAt] = i;
  }
  for (int n = 0; n < engine::kTimers; ++n)
    if (timers[n]) of_timer_[n] = Add("T" + std::to_string(n), true, Source::kTimer, n);
  for (int n = 0; n < engine::kCounters; ++n)
    if (counters[n]) of_counter_[n] = Add("Z" + std::to_string(n), true, Source::kCounter, n);
  akku_ = Add("AKKU", true, Source::kAccumulator);
  line_ = Add("line", true, Source::kLine);
  result_ = Add("result", false, Source::kResult);
  for (int i = 0; i < static_cast<int>(signals_.size()); ++i) {
    const std::string id = IdOf(i);
    std::memcpy(signals_[i].id, id.data(), id.size());
    signals_[i].id[id.size()] = '\n';
    signals_[i].id_length = static_cast<uint8_t>(id.size() + 1);
  }
  is_dirty_.assign(signals_.size(), 0);
  is_pending_.assign(signals_.size(), 0);
  buffer_.resize(kFlushAt + kRoom);
}

int VcdTrace::Add(std::string name, bool integer, Source source, int index) {
  signals_.push_back({.name = std::move(name), .integer = integer, .source = source, .index = static_cast<uint16_t>(index)});
  return static_cast<int>(signals_.size()) - 1;
}

void VcdTrace::AddBit(char area, int segment, int bit) {
  const int cell = engine::CellIndex(area, segment, bit);
  if (cell < 0) return;
  for (const Signal& s : signals_)
    if (s.index == cell) return;  // only cells have been added so far
  Add(std::string(1, area) + std::to_string(segment) + "_" + std::to_string(bit), false, Source::kCell, cell);
}

void VcdTrace::Bind(Signal& s, const engine::PlcMemory& memory) {
  switch (s.source) {
    case Source::kCell: s.bit = &memory.Cell(s.index); break;
    case Source::kTimer: s.value = &memory.T_[s.index].VALUE; break;
    case Source::kCounter: s.value = &memory.Z_[s.index]; break;
    case Source::kAccumulator: s.value = &memory.AKKU.VALUE; break;
    case Source::kLine: s.value = &memory.AKTAW; break;
    case Source::kResult: s.bit = reinterpret_cast<const uint8_t*>(&memory.LASTAUSGANG); break;
  }
}

void VcdTrace::Put(std::string_view text) {
  // The header can be longer than the room kept for a step.
  if (used_ + text.size() > buffer_.size()) Flush();
  if (text.size() > buffer_.size()) buffer_.resize(text.size());
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void VcdTrace::Begin(const engine::PlcMemory& memory, const std::string& comment) {
  for (Signal& s : signals_) Bind(s, memory);
  begun_ = true;
  // A "$" in a file or test name could end the comment early.
  std::string text = comment;
  std::replace(text.begin(), text.end(), '$', '_');
  std::string header = "$comment " + text + " $end\n";
  header += "$timescale 100 us $end\n";
  header += "$scope module " + scope_ + " $end\n";
  for (const Signal& s : signals_)
    header += (s.integer ? "$var integer 16 " : "$var wire 1 ") + std::string(s.id, s.id_length - 1) + " " + s.name +
              " $end\n";
  header += "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  Put(header);
  for (Signal& s : signals_) {
    if (buffer_.size() - used_ < kMostAWrite) Flush();
    WriteValue(s, ValueOf(s));
  }
  Put("$end\n");
  last_time_ = 0;
  time_text_[0] = '0';
  time_digits_ = 1;
  Flush();
}

// A bit as "0" or "1" and its identifier; an integer as "b" and its binary digits, a blank and the
// identifier.
void VcdTrace::WriteValue(Signal& s, int64_t value) {
  s.shown = value;
  char* p = buffer_.data() + used_;
  if (!s.integer) {
    *p++ = value ? '1' : '0';
  } else {
    *p++ = 'b';
    const auto v = static_cast<uint16_t>(value);
    if (v < 1024) {
      const BinaryTexts& binary = Binary();
      std::memcpy(p, binary.text[v], 10);
      p += binary.length[v];
    } else {
      int top = 15;
      while (top > 0 && !((v >> top) & 1)) --top;
      for (int b = top; b >= 0; --b) *p++ = ((v >> b) & 1) ? '1' : '0';
    }
    *p++ = ' ';
  }
  std::memcpy(p, s.id, sizeof s.id);  // in one move: the buffer keeps room beyond every write
  p += s.id_length;
  used_ = static_cast<size_t>(p - buffer_.data());
}

// "#" and the time. Times only grow, mostly by one step at a time, so the digits of the last one are kept
// and counted up; a jump is written afresh.
void VcdTrace::Stamp(int64_t time) {
  const int64_t by = time - last_time_;
  if (last_time_ >= 0 && by > 0 && by <= 9) {
    int i = time_digits_ - 1;
    int carry = static_cast<int>(by);
    while (carry > 0 && i >= 0) {
      const int d = time_text_[i] - '0' + carry;
      time_text_[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
      --i;
    }
    if (carry > 0) {
      std::memmove(time_text_ + 1, time_text_, time_digits_);
      time_text_[0] = static_cast<char>('0' + carry);
      ++time_digits_;
    }
  } else {
    time_digits_ = static_cast<int>(std::to_chars(time_text_, time_text_ + sizeof time_text_, time).ptr - time_text_);
  }
  char* p = buffer_.data() + used_;
  *p++ = '#';
  std::memcpy(p, time_text_, sizeof time_text_);
  p += time_digits_;
  *p++ = '\n';
  used_ = static_cast<size_t>(p - buffer_.data());
  last_time_ = time;
}

[[gnu::always_inline]] inline void VcdTrace::Write(Signal& s, int64_t value, int64_t time) {
  if (value == s.shown) return;
  if (buffer_.size() - used_ < kMostAWrite) Flush();
  if (time != last_time_) Stamp(time);
  WriteValue(s, value);
}

[[gnu::always_inline]] inline void VcdTrace::Touch(int signal) {
  if (signal < 0 || is_dirty_[signal]) return;
  is_dirty_[signal] = 1;
  dirty_.push_back(signal);
}

[[gnu::always_inline]] inline void VcdTrace::Capture(int signal) {
  Signal& s = signals_[signal];
  s.pending = ValueOf(s);
  if (is_pending_[signal]) return;
  is_pending_[signal] = 1;
  pending_.push_back(signal);
}

// A step's first report: what the step before it and the values set after that left is final, and is
// written under its time stamp.
[[gnu::always_inline]] inline void VcdTrace::StepBegins() {
  if (in_step_) return;
  WritePending();
  in_step_ = true;
}

// The values the step changed, as they are when it ends, held for its time stamp until the next step
// begins: values set from outside before then still join them, so that no signal changes twice under
// one stamp. The line and the result are looked at after every step; the others only when a step
// reported them.
[[gnu::always_inline]] inline void VcdTrace::StepEnds(int64_t time) {
  if (!begun_) return;  // nothing is written before Begin
  Hold(time);
  for (int i : dirty_) {
    is_dirty_[i] = 0;
    Capture(i);
  }
  dirty_.clear();
  in_step_ = false;
}

[[gnu::always_inline]] inline void VcdTrace::Hold(int64_t time) {
  has_pending_ = true;
  pending_time_ = time;
  pending_line_ = ValueOf(signals_[line_]);
  pending_result_ = ValueOf(signals_[result_]);
}

void VcdTrace::WritePending() {
  if (!has_pending_) return;
  has_pending_ = false;
  for (int i : pending_) {
    is_pending_[i] = 0;
    Write(signals_[i], signals_[i].pending, pending_time_);
  }
  pending_.clear();
  Write(signals_[line_], pending_line_, pending_time_);
  Write(signals_[result_], pending_result_, pending_time_);
  if (used_ >= kFlushAt) Flush();
}

int VcdTrace::SignalOfCell(char area, int index) const {
  switch (area) {
    case 'E': return of_input_[index];
    case 'A': return of_output_[index];
    case 'M': return of_marker_[index];
    default: return -1;
  }
}

void VcdTrace::CellWritten(char area, int16_t segment, int16_t bit, bool, int16_t) {
  StepBegins();
  Touch(SignalOfCell(area, segment * 8 + bit));
}

void VcdTrace::SetFromOutside(const Operand& operand, int64_t steps) {
  if (!begun_) return;
  std::vector<int> set;
  switch (operand.kind) {
    case Operand::Kind::kBit: set.push_back(SignalOfCell(operand.area, operand.segment * 8 + operand.bit)); break;
    case Operand::Kind::kByte:
      for (int b = 0; b < 8; ++b) set.push_back(SignalOfCell(operand.area, operand.segment * 8 + b));
      break;
    case Operand::Kind::kTimer: set.push_back(of_timer_[operand.segment]); break;
    case Operand::Kind::kCounter: set.push_back(of_counter_[operand.segment]); break;
  }
  // At the end of a pass the step under way has begun: the values join its changes. Otherwise they join
  // those of the step before them, which are not written yet.
  for (int i : set) {
    if (i < 0) continue;
    if (in_step_) {
      Touch(i);
    } else {
      if (!has_pending_) Hold(steps * step_units_);
      Capture(i);
    }
  }
}

void VcdTrace::TimerChanged(int16_t number, bool, int16_t) {
  StepBegins();
  Touch(of_timer_[number]);
}
void VcdTrace::CounterChanged(int16_t number, bool, int16_t) {
  StepBegins();
  Touch(of_counter_[number]);
}
void VcdTrace::AccumulatorChanged() {
  StepBegins();
  Touch(akku_);
}

void VcdTrace::LineExecuted(int16_t, bool, bool) {
  StepBegins();
  StepEnds(++steps_ * step_units_);
}
void VcdTrace::Halted() {
  StepBegins();
  StepEnds(++steps_ * step_units_);
}

void VcdTrace::Finish(int64_t steps) {
  // A run that stops at the end of a pass stops inside the step whose block end ended it: what the block
  // end changed shows at that step's time, as it would had the run gone on.
  if (in_step_) StepEnds((steps + 1) * step_units_);
  WritePending();
  Flush();
}

void VcdTrace::Flush() {
  if (used_ > 0 && std::fwrite(buffer_.data(), 1, used_, out_) != used_) failed_ = true;
  used_ = 0;
}

}  // namespace trace
