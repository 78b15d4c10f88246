#include "prove/footprint.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstring>

namespace prove {
namespace {

using engine::Action;
using engine::Addressing;
using engine::Instruction;
using engine::PlcMemory;
using Cells = std::bitset<engine::kCells>;

constexpr int kMarkers = engine::kInputCells + engine::kOutputCells;  // where the markers begin, as flat cells
constexpr int kRandomCell = kMarkers + engine::M_RANDOM;
constexpr int kSecondCell = kMarkers + engine::M_SECOND;
constexpr int kPassCell = kMarkers + engine::M_PASS;
constexpr int kHaltCell = kMarkers + engine::M_HALT;

uint16_t CellOffset(int cell) { return static_cast<uint16_t>(offsetof(PlcMemory, E_) + cell); }

// What is live at a place of a pass: the cells, and the last scanned state. Timers, counters, the
// accumulator and the clock are never written without their old value mattering, so they are live
// everywhere or nowhere and are worked out apart.
struct Live {
  Cells cells;
  bool ja = false;
  Live& operator|=(const Live& other) {
    cells |= other.cells;
    ja = ja || other.ja;
    return *this;
  }
  friend bool operator==(const Live&, const Live&) = default;
};

// What reads of the state the lines make, whatever the position: the timers, counters and clock fields
// whose scanned state some line uses.
struct Reads {
  bool timer[engine::kTimers] = {};
  bool counter[engine::kCounters] = {};
  int16_t clock_line = 0;
};

// The goal's operands.
struct GoalReads {
  Cells cells;
  bool timer[engine::kTimers] = {};
  bool counter[engine::kCounters] = {};
};

GoalReads ReadsOf(const Goal& goal) {
  GoalReads g;
  for (const Atom& atom : goal.atoms) {
    switch (atom.kind) {
      case Atom::Kind::kCell: g.cells.set(atom.index); break;
      case Atom::Kind::kByte:
        for (int b = 0; b < 8; ++b) g.cells.set(atom.index + b);
        break;
      case Atom::Kind::kTimer: g.timer[atom.index] = true; break;
      case Atom::Kind::kCounter: g.counter[atom.index] = true; break;
    }
  }
  return g;
}

// A line as an instruction: it scans its operand into JA whenever it has one (whatever its operation),
// and a logic operation uses what it scanned, or JA itself when it has no operand.
bool Scans(const Instruction& in) { return in.addressing() != Addressing::kNone; }

// The line's use of the state it scans, given what is live after it.
bool UsesScan(const Instruction& in, const Live& after) {
  return Scans(in) && (in.action() == Action::kLogic || after.ja);
}

// Live before the line from live after it: what it writes whatever its old value is no longer live, what
// it reads is.
Live Transfer(const Instruction& in, int line, int level, const Live& after, Reads& reads) {
  Live before = after;
  const bool used = UsesScan(in, after);
  if (Scans(in)) before.ja = false;
  if (in.action() == Action::kClose && level > 1) before.ja = false;
  if (in.action() == Action::kAssign && in.addressing() == Addressing::kCell) before.cells.reset(in.index);
  if (in.action() == Action::kLogic && in.addressing() == Addressing::kNone) before.ja = true;
  if (used) {
    switch (in.addressing()) {
      case Addressing::kCell: before.cells.set(in.index); break;
      case Addressing::kTimer: reads.timer[in.index] = true; break;
      case Addressing::kCounter: reads.counter[in.index] = true; break;
      case Addressing::kClock:
        if (reads.clock_line == 0 || line < reads.clock_line) reads.clock_line = static_cast<int16_t>(line);
        break;
      default: break;
    }
  }
  return before;
}

// The cells a line writes, with the old value kept where it does not: "=", "S" and "R" on a cell.
bool WritesCell(const Instruction& in) {
  const Action a = in.action();
  return in.addressing() == Addressing::kCell && (a == Action::kAssign || a == Action::kSet || a == Action::kReset);
}

}  // namespace

void KeyLayout::Finish() {
  const size_t bits_used = (micros ? 64 : 0) + 16 * counts.size() + bits.size() + (end ? 2 : 0);
  words = std::max<int>(1, static_cast<int>((bits_used + 63) / 64));
}

namespace {

// Packs values of up to 64 bits into a row of words.
class Packer {
 public:
  explicit Packer(uint64_t* out) : out_(out) {}
  void Put(uint64_t value, int width) {
    acc_ |= value << fill_;
    if (fill_ + width >= 64) {
      *out_++ = acc_;
      acc_ = fill_ + width > 64 ? value >> (64 - fill_) : 0;
      fill_ = fill_ + width - 64;
    } else {
      fill_ += width;
    }
  }
  uint64_t* Flush() {
    if (fill_ > 0) *out_++ = acc_;
    return out_;
  }

 private:
  uint64_t* out_;
  uint64_t acc_ = 0;
  int fill_ = 0;
};

class Unpacker {
 public:
  explicit Unpacker(const uint64_t* in) : in_(in) {}
  uint64_t Get(int width) {
    uint64_t value = in_[0] >> fill_;
    if (fill_ + width > 64) value |= in_[1] << (64 - fill_);
    fill_ += width;
    if (fill_ >= 64) {
      ++in_;
      fill_ -= 64;
    }
    return width == 64 ? value : value & ((uint64_t{1} << width) - 1);
  }

 private:
  const uint64_t* in_;
  int fill_ = 0;
};

}  // namespace

void Gather(const KeyLayout& layout, const engine::Controller& c, PassEnd end, uint64_t* key) {
  const auto* m = reinterpret_cast<const uint8_t*>(&c.memory);
  Packer p(key);
  if (layout.micros) p.Put(static_cast<uint64_t>(c.virtual_micros()), 64);
  for (const uint16_t at : layout.counts) {
    uint16_t v;
    std::memcpy(&v, m + at, sizeof v);
    p.Put(v, 16);
  }
  for (const uint16_t at : layout.bits) p.Put(m[at] != 0, 1);
  if (layout.end) p.Put(static_cast<uint64_t>(end), 2);
  for (uint64_t* rest = p.Flush(); rest < key + layout.words; ++rest) *rest = 0;
}

PassEnd Scatter(const KeyLayout& layout, const uint64_t* key, engine::Controller& c) {
  auto* m = reinterpret_cast<uint8_t*>(&c.memory);
  Unpacker u(key);
  if (layout.micros) c.SetVirtualMicros(static_cast<int64_t>(u.Get(64)));
  for (const uint16_t at : layout.counts) {
    const auto v = static_cast<uint16_t>(u.Get(16));
    std::memcpy(m + at, &v, sizeof v);
  }
  for (const uint16_t at : layout.bits) m[at] = static_cast<uint8_t>(u.Get(1));
  return layout.end ? static_cast<PassEnd>(u.Get(2)) : PassEnd::kEnded;
}

PassEnd EndOf(const KeyLayout& layout, const uint64_t* key) {
  const size_t at = (layout.micros ? 64 : 0) + 16 * layout.counts.size() + layout.bits.size();
  uint64_t v = key[at / 64] >> (at % 64);
  if (at % 64 == 63) v |= key[at / 64 + 1] << 1;
  return static_cast<PassEnd>(v & 3);
}

std::vector<uint16_t> InputsNamed(const engine::CompiledList& list) {
  std::bitset<engine::kInputCells> named;
  for (int line = 1; line <= list.count(); ++line) {
    const Instruction& in = list.at(line);
    if (line > 1 && in.action() == Action::kBlockEnd) break;
    if (in.addressing() == Addressing::kCell && in.index < engine::kInputCells) named.set(in.index);
  }
  std::vector<uint16_t> inputs;
  for (int i = 0; i < engine::kInputCells; ++i)
    if (named[i]) inputs.push_back(static_cast<uint16_t>(i));
  return inputs;
}

Footprint FootprintOf(const engine::CompiledList& list, const Goal& goal, const std::vector<uint16_t>& free_inputs,
                      const std::vector<uint16_t>& fixed_inputs) {
  Footprint f;
  // The pass: lines 1 to the first "BE" after line 1, which always takes effect; nothing after it runs.
  int end = list.count() + 1;
  for (int line = 2; line <= list.count(); ++line) {
    if (list.at(line).action() == Action::kBlockEnd) {
      end = line;
      break;
    }
  }
  f.end_line = static_cast<int16_t>(end);
  const bool ends = end <= list.count();

  // The bracket level before each line, the same in every run, since brackets open and close whatever
  // the logic.
  std::vector<int> level(end + 1, 1);
  for (int line = 1; line < end; ++line) {
    const Action a = list.at(line).action();
    level[line + 1] = level[line] + (a == Action::kOpen && level[line] < engine::kLevels) -
                      (a == Action::kClose && level[line] > 1);
  }

  Cells chosen;  // set at every pass start: free and fixed inputs
  for (const uint16_t cell : free_inputs) chosen.set(cell);
  for (const uint16_t cell : fixed_inputs) chosen.set(cell);
  const GoalReads g = ReadsOf(goal);

  // Backwards over the pass, from what the next pass and the goal need at its end, round again until
  // what is live at the start of a pass no longer grows.
  Reads reads;
  std::vector<Live> before(end + 1);
  Live start;
  for (;;) {
    // At a block end that takes effect the goal looks (after the random marker's new value, which no
    // earlier value of it decides), the halt marker decides whether the list goes on, and then the next
    // pass begins.
    Live at_end = start;
    at_end.cells |= g.cells;
    at_end.cells.set(kHaltCell);
    at_end.cells.reset(kRandomCell);
    before[end] = ends ? at_end : Live{};
    for (int line = end - 1; line >= 1; --line) {
      Live after = before[line + 1];
      if (goal.each_step) after.cells |= g.cells;
      const Instruction& in = list.at(line);
      before[line] = Transfer(in, line, level[line], after, reads);
      if (in.action() == Action::kConditionalBlockEnd) before[line] |= at_end;
    }
    Live next = before[1];
    next.cells &= ~chosen;
    if (next == start) break;
    start = next;
  }

  // What the list writes, what the block ends and the clock write, and the inputs given from outside:
  // the cells that can differ from one state to another.
  Cells written;
  bool timer_named[engine::kTimers] = {}, counter_written[engine::kCounters] = {};
  bool akku_written = false;
  for (int line = 1; line < end; ++line) {
    const Instruction& in = list.at(line);
    if (WritesCell(in)) written.set(in.index);
    if (in.addressing() == Addressing::kTimer) timer_named[in.index] = true;
    const Action a = in.action();
    if (in.addressing() == Addressing::kCounter && (a == Action::kSet || a == Action::kReset))
      counter_written[in.index] = true;
    if (a == Action::kCountUp || a == Action::kCountDown) counter_written[in.segment] = true;
    if (a == Action::kLoad && in.addressing() == Addressing::kConstant) akku_written = true;
  }
  f.random_choice = ends && (start.cells[kRandomCell] || g.cells[kRandomCell]);
  f.clock_line = reads.clock_line;
  f.clock = reads.clock_line != 0 || start.cells[kSecondCell] || g.cells[kSecondCell];
  if (ends) written.set(kPassCell);
  if (f.clock) written.set(kSecondCell);
  if (f.random_choice) written.set(kRandomCell);
  Cells varying = written;
  for (const uint16_t cell : free_inputs) varying.set(cell);

  // Timers, counters and the accumulator: in the key where something reads them and they can change.
  KeyLayout counts;
  bool timer_kept[engine::kTimers] = {}, counter_kept[engine::kCounters] = {};
  for (int n = 0; n < engine::kTimers; ++n) {
    timer_kept[n] = timer_named[n] && (reads.timer[n] || g.timer[n]);
    if (timer_kept[n]) counts.counts.push_back(static_cast<uint16_t>(offsetof(PlcMemory, T_) + n * 4));
  }
  for (int n = 0; n < engine::kCounters; ++n) {
    counter_kept[n] = counter_written[n] && (reads.counter[n] || g.counter[n]);
    if (counter_kept[n]) counts.counts.push_back(static_cast<uint16_t>(offsetof(PlcMemory, Z_) + n * 2));
  }
  bool akku_read = false;
  for (int line = 1; line < end; ++line) {
    const Instruction& in = list.at(line);
    if (in.action() != Action::kSet) continue;
    if ((in.addressing() == Addressing::kTimer && timer_kept[in.index]) ||
        (in.addressing() == Addressing::kCounter && counter_kept[in.index]))
      akku_read = true;
  }
  if (akku_written && akku_read) counts.counts.push_back(static_cast<uint16_t>(offsetof(PlcMemory, AKKU)));

  // The state at the end of a pass.
  f.state.counts = counts.counts;
  if (f.clock) {
    f.state.micros = true;
    f.state.counts.push_back(static_cast<uint16_t>(offsetof(PlcMemory, OLD_DS)));
  }
  const Cells kept = start.cells & varying;
  for (int cell = 0; cell < engine::kCells; ++cell)
    if (kept[cell]) f.state.bits.push_back(CellOffset(cell));
  if (start.ja) f.state.bits.push_back(static_cast<uint16_t>(offsetof(PlcMemory, JA)));
  f.state.end = true;
  f.state.Finish();

  // Where each free input is first looked at: by a line that reads it or may leave it as it was ("S",
  // "R"), or by the goal (from the start of the pass when it looks after every step, else at the first
  // block end that may end the pass). An input that a "=" writes before anything reads it takes no value
  // from outside in that pass; from that line on it holds what the list wrote.
  int first_end = end;
  for (int line = 1; line < end; ++line) {
    if (list.at(line).action() == Action::kConditionalBlockEnd) {
      first_end = line;
      break;
    }
  }
  Cells free_cells;
  for (const uint16_t cell : free_inputs) free_cells.set(cell);
  std::vector<int> defined_at(free_inputs.size(), 0);  // the line after which a written input holds the list's value
  for (size_t i = 0; i < free_inputs.size(); ++i) {
    const uint16_t cell = free_inputs[i];
    int at = 0;
    if (g.cells[cell] && (goal.each_step || ends)) at = goal.each_step ? 1 : first_end;
    for (int line = 1; line < end && (at == 0 || line < at); ++line) {
      const Instruction& in = list.at(line);
      if (in.addressing() != Addressing::kCell || in.index != cell) continue;
      const Action a = in.action();
      if (UsesScan(in, before[line + 1]) || a == Action::kSet || a == Action::kReset) {
        at = line;
        break;
      }
      if (a == Action::kAssign) {
        // Before every moment the goal looks at it: it takes no value from outside in this pass.
        defined_at[i] = line;
        at = 0;
        break;
      }
    }
    if (at != 0) f.forks.push_back({static_cast<int16_t>(at), static_cast<uint16_t>(i), false, {}});
  }
  std::stable_sort(f.forks.begin(), f.forks.end(), [](const Fork& a, const Fork& b) { return a.line < b.line; });

  // What is live where each input takes its value: the live cells that can vary (of the free inputs only
  // those given or written already), JA where it is live, the previous result and the levels up to the
  // current one.
  Cells given;
  for (size_t j = 0; j < f.forks.size(); ++j) {
    Fork& fork = f.forks[j];
    const Live& live = before[fork.line];
    Cells defined = given;
    for (size_t i = 0; i < free_inputs.size(); ++i)
      if (defined_at[i] != 0 && defined_at[i] < fork.line) defined.set(free_inputs[i]);
    const Cells cells = live.cells & ((written & ~free_cells) | defined);
    KeyLayout& k = fork.live;
    k.counts = counts.counts;
    for (int cell = 0; cell < engine::kCells; ++cell)
      if (cells[cell]) k.bits.push_back(CellOffset(cell));
    if (live.ja) k.bits.push_back(static_cast<uint16_t>(offsetof(PlcMemory, JA)));
    k.bits.push_back(static_cast<uint16_t>(offsetof(PlcMemory, LASTAUSGANG)));
    for (int l = 1; l <= level[fork.line]; ++l) {
      k.bits.push_back(static_cast<uint16_t>(offsetof(PlcMemory, AUSGANG) + l));
      k.bits.push_back(static_cast<uint16_t>(offsetof(PlcMemory, ODER_VON_UND) + l));
    }
    k.Finish();
    // Only runs that have stepped since the last fork can have come together.
    fork.merge = j > 0 && fork.line > f.forks[j - 1].line;
    given.set(free_inputs[fork.input]);
  }
  return f;
}

}  // namespace prove
