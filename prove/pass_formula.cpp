#include "prove/pass_formula.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace prove {
namespace {

using engine::Action;
using engine::Addressing;
using engine::Instruction;
using engine::Logic;
using engine::PlcMemory;

constexpr int kMarkers = engine::kInputCells + engine::kOutputCells;
constexpr size_t kCellsAt = offsetof(PlcMemory, E_);
constexpr size_t kTimersAt = offsetof(PlcMemory, T_);
constexpr size_t kCountersAt = offsetof(PlcMemory, Z_);

bool InCounts(int value) { return value >= 0 && value <= 999; }

// The memory of a pass as it runs, every value a literal or a word of them.
struct Memory {
  std::vector<Lit> cells;
  std::vector<Word> timers, counters;
  Word akku;
  Lit ja = kFalse;
};

// The value of the memory a part of the key stands for, by its byte offset in PlcMemory: a count, or a
// bit (a cell, or the last scanned state).
Word& CountAt(Memory& m, uint16_t offset) {
  if (offset >= kTimersAt && offset < kCountersAt) return m.timers[(offset - kTimersAt) / sizeof(engine::TIME_VALUE)];
  if (offset >= kCountersAt && offset < offsetof(PlcMemory, AKKU)) return m.counters[(offset - kCountersAt) / 2];
  return m.akku;
}
Lit& BitAt(Memory& m, uint16_t offset) { return offset == offsetof(PlcMemory, JA) ? m.ja : m.cells[offset - kCellsAt]; }

Lit Join(Aig& aig, Lit level, Lit state, Logic logic) {
  switch (logic) {
    case Logic::kAnd: return aig.And(level, state);
    case Logic::kOr: return aig.Or(level, state);
    case Logic::kAndNot: return aig.And(level, Not(state));
    case Logic::kOrNot: return aig.Or(level, Not(state));
    case Logic::kNone: break;
  }
  return level;
}

// A count clamped as every change of one is: one up, but not above 999; one down, but not below 0.
Word CountUp(Aig& aig, const Word& w) { return aig.Ite(aig.EqualTo(w, 999), w, aig.Count(w, true)); }
Word CountDown(Aig& aig, const Word& w) { return aig.Ite(aig.IsZero(w), w, aig.Count(w, false)); }

Lit CompareWord(Aig& aig, const Word& w, Comparison c, int64_t value) {
  switch (c) {
    case Comparison::kEqual: return aig.EqualTo(w, value);
    case Comparison::kNotEqual: return Not(aig.EqualTo(w, value));
    case Comparison::kLess: return aig.Less(w, value);
    case Comparison::kLessOrEqual: return aig.Less(w, value + 1);
    case Comparison::kGreater: return Not(aig.Less(w, value + 1));
    case Comparison::kGreaterOrEqual: return Not(aig.Less(w, value));
  }
  return kFalse;
}

Lit GoalHit(Aig& aig, const Goal& goal, const Memory& m) {
  Lit all = kTrue;
  for (const Atom& atom : goal.atoms) {
    Word w;
    switch (atom.kind) {
      case Atom::Kind::kCell: w = {m.cells[atom.index]}; break;
      case Atom::Kind::kByte:
        for (int b = 0; b < 8; ++b) w.push_back(m.cells[static_cast<size_t>(atom.index + b)]);
        break;
      case Atom::Kind::kTimer: w = m.timers[atom.index]; break;
      case Atom::Kind::kCounter: w = m.counters[atom.index]; break;
    }
    all = aig.And(all, CompareWord(aig, w, atom.comparison, atom.value));
  }
  return goal.kind == GoalKind::kAlways ? Not(all) : all;
}

}  // namespace

std::optional<PassFormula> PassFormula::Of(const engine::Controller& start, const Footprint& footprint,
                                           const Goal& goal, const std::vector<uint16_t>& free_inputs) {
  if (footprint.clock || footprint.end_line > start.list().count()) return std::nullopt;
  const PlcMemory& m = start.memory;
  for (int n = 0; n < engine::kTimers; ++n)
    if (!InCounts(m.T_[n].VALUE)) return std::nullopt;
  for (int n = 0; n < engine::kCounters; ++n)
    if (!InCounts(m.Z_[n])) return std::nullopt;
  if (!InCounts(m.AKKU.VALUE)) return std::nullopt;

  PassFormula f;
  f.start_ = &start;
  f.footprint_ = &footprint;
  f.goal_ = &goal;
  f.free_inputs_ = &free_inputs;
  f.count_offsets_ = footprint.state.counts;
  f.bit_offsets_ = footprint.state.bits;
  f.bits_ = static_cast<int>(f.count_offsets_.size()) * kCountBits + static_cast<int>(f.bit_offsets_.size()) + 1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&m);
  for (const uint16_t at : f.count_offsets_) {
    int16_t v;
    std::memcpy(&v, bytes + at, sizeof v);
    for (int b = 0; b < kCountBits; ++b) f.initial_.push_back((v >> b) & 1);
  }
  for (const uint16_t at : f.bit_offsets_) f.initial_.push_back(bytes[at] != 0);
  // The most each count can hold. The accumulator holds a constant a line loads, or the start's value; a
  // timer is set from it, reset to 0 or counted down; so is a counter, unless a line counts it up.
  const engine::CompiledList& list = start.list();
  int akku = m.AKKU.VALUE;
  bool counted_up[engine::kCounters] = {};
  for (int line = 1; line <= list.count(); ++line) {
    const engine::Instruction& in = list.at(line);
    if (in.action() == engine::Action::kLoad && in.addressing() == engine::Addressing::kConstant)
      akku = std::max<int>(akku, in.segment);
    if (in.action() == engine::Action::kCountUp) counted_up[in.segment] = true;
  }
  for (const uint16_t offset : f.count_offsets_) {
    int bound = 999;
    if (offset >= kTimersAt && offset < kCountersAt) {
      bound = std::max<int>(akku, m.T_[(offset - kTimersAt) / sizeof(engine::TIME_VALUE)].VALUE);
    } else if (offset >= kCountersAt && offset < offsetof(PlcMemory, AKKU)) {
      const size_t n = (offset - kCountersAt) / 2;
      if (!counted_up[n]) bound = std::max<int>(akku, m.Z_[n]);
    } else {
      bound = akku;
    }
    f.count_bounds_.push_back(std::min(bound, 999));
  }
  f.initial_.push_back(false);  // the start is no halt
  return f;
}

Lit PassFormula::Domain(Aig& aig, const Word& state) const {
  Lit in = kTrue;
  for (size_t i = 0; i < count_offsets_.size(); ++i) {
    const Word w(state.begin() + static_cast<long>(i * kCountBits), state.begin() + static_cast<long>((i + 1) * kCountBits));
    in = aig.And(in, aig.Less(w, count_bounds_[i] + 1));
  }
  return in;
}

PassFormula::Pass PassFormula::Build(Aig& aig, const Word& state) const {
  const PlcMemory& base = start_->memory;
  const engine::CompiledList& list = start_->list();
  Memory m;
  m.cells.resize(engine::kCells);
  for (int c = 0; c < engine::kCells; ++c) m.cells[static_cast<size_t>(c)] = base.Cell(c) ? kTrue : kFalse;
  for (int n = 0; n < engine::kTimers; ++n) m.timers.push_back(Aig::Constant(base.T_[n].VALUE, kCountBits));
  for (int n = 0; n < engine::kCounters; ++n) m.counters.push_back(Aig::Constant(base.Z_[n], kCountBits));
  m.akku = Aig::Constant(base.AKKU.VALUE, kCountBits);
  m.ja = base.JA ? kTrue : kFalse;

  // The key's values in their places.
  size_t at = 0;
  for (const uint16_t offset : count_offsets_) {
    CountAt(m, offset).assign(state.begin() + static_cast<long>(at), state.begin() + static_cast<long>(at + kCountBits));
    at += kCountBits;
  }
  for (const uint16_t offset : bit_offsets_) BitAt(m, offset) = state[at++];

  Pass p;
  p.step_hits.assign(static_cast<size_t>(end_line()) + 1, kFalse);
  // The logic state at the start of every pass: line 1 on level 1, every level true, no pending or, the
  // previous result false.
  Lit level[engine::kLevels + 1], pending[engine::kLevels + 1];
  Logic opr[engine::kLevels + 1] = {};
  for (int l = 0; l <= engine::kLevels; ++l) {
    level[l] = kTrue;
    pending[l] = kFalse;
  }
  Lit last = kFalse;
  int lv = 1;
  Lit running = kTrue;  // no block end has ended the pass yet
  const auto logic_reset = [&](Lit when) {
    for (int l = 1; l <= engine::kLevels; ++l) {
      level[l] = aig.Or(level[l], when);
      pending[l] = aig.And(pending[l], Not(when));
    }
  };
  const auto& forks = footprint_->forks;
  size_t next_fork = 0;
  for (int line = 1; line <= end_line(); ++line) {
    while (next_fork < forks.size() && forks[next_fork].line == line) {
      const Lit v = aig.Input();
      p.forks.push_back(v);
      p.reached.push_back(running);
      m.cells[(*free_inputs_)[forks[next_fork].input]] = v;
      ++next_fork;
    }
    const Instruction& in = list.at(line);
    Action action = in.action();
    if (action == Action::kBlockEnd) {
      // The block end that ends every pass still running.
      running = kFalse;
      break;
    }
    Lit on = running;  // this line's step runs
    if (action == Action::kConditionalBlockEnd) {
      const Lit takes = aig.And(running, aig.Or(last, pending[lv]));
      logic_reset(running);
      running = aig.And(running, Not(takes));
      on = running;
      action = Action::kPlain;
    }
    // Every value this line changes, changed where it runs.
    const auto set = [&](Lit& target, Lit value) { target = aig.Ite(on, value, target); };
    const auto set_word = [&](Word& target, const Word& value) { target = aig.Ite(on, value, target); };
    const Addressing addressing = in.addressing();
    if (addressing == Addressing::kTimer) set_word(m.timers[in.index], CountDown(aig, m.timers[in.index]));
    if (addressing != Addressing::kNone) {
      Lit scanned = kFalse;
      switch (addressing) {
        case Addressing::kCell: scanned = m.cells[in.index]; break;
        case Addressing::kTimer: scanned = aig.IsZero(m.timers[in.index]); break;
        case Addressing::kCounter: scanned = aig.IsZero(m.counters[in.index]); break;
        default: break;  // constants and operands without a state scan 0; the clock is never here
      }
      set(m.ja, scanned);
    }
    Lit result = kFalse;
    switch (action) {
      case Action::kLogic:
        set(level[lv], Join(aig, level[lv], m.ja, in.logic));
        result = level[lv];
        break;
      case Action::kBareOr:
        set(pending[lv], aig.Or(pending[lv], level[lv]));
        set(level[lv], kTrue);
        result = pending[lv];
        break;
      case Action::kOpen:
        // The level is the same in every run: brackets open and close whatever the logic.
        if (lv < engine::kLevels) {
          ++lv;
          opr[lv] = in.logic;
          set(level[lv], kTrue);
          set(pending[lv], kFalse);
        }
        result = level[lv];
        break;
      case Action::kClose:
        if (lv > 1) {
          set(m.ja, aig.Or(level[lv], pending[lv]));
          const Logic join = opr[lv];
          --lv;
          set(level[lv], Join(aig, level[lv], m.ja, join));
        }
        result = level[lv];
        break;
      case Action::kAssign:
        result = aig.Or(last, pending[lv]);
        if (addressing == Addressing::kCell) set(m.cells[in.index], result);
        logic_reset(on);
        break;
      case Action::kSet:
      case Action::kReset: {
        result = aig.Or(last, pending[lv]);
        const Lit acts = aig.And(on, result);
        const bool is_set = action == Action::kSet;
        const auto change_word = [&](Word& target, const Word& value) { target = aig.Ite(acts, value, target); };
        if (addressing == Addressing::kTimer) change_word(m.timers[in.index], is_set ? m.akku : Aig::Constant(0, kCountBits));
        if (addressing == Addressing::kCounter)
          change_word(m.counters[in.index], is_set ? m.akku : Aig::Constant(0, kCountBits));
        if (addressing == Addressing::kCell) m.cells[in.index] = aig.Ite(acts, is_set ? kTrue : kFalse, m.cells[in.index]);
        logic_reset(on);
        break;
      }
      case Action::kLoad:
        result = level[lv];
        if (addressing == Addressing::kConstant) {
          result = aig.Or(result, aig.Or(last, pending[lv]));
          m.akku = aig.Ite(aig.And(on, result), Aig::Constant(in.segment, kCountBits), m.akku);
        }
        break;
      case Action::kCountUp:
      case Action::kCountDown:
      case Action::kCountNone: {
        result = aig.Or(level[lv], aig.Or(last, pending[lv]));
        if (action != Action::kCountNone) {
          Word& z = m.counters[static_cast<size_t>(in.segment)];
          z = aig.Ite(aig.And(on, result), action == Action::kCountUp ? CountUp(aig, z) : CountDown(aig, z), z);
        }
        logic_reset(on);
        break;
      }
      default:  // a plain step: the level's result
        result = level[lv];
        break;
    }
    set(last, result);
    if (goal_->each_step) p.step_hits[static_cast<size_t>(line)] = aig.And(on, GoalHit(aig, *goal_, m));
  }

  // Every run has come to a block end: the pass marker turns, the random marker takes its value, and the
  // halt marker tells whether the list goes on.
  Lit& pass_marker = m.cells[kMarkers + engine::M_PASS];
  pass_marker = Not(pass_marker);
  Lit& random = m.cells[kMarkers + engine::M_RANDOM];
  if (random_choice()) {
    p.random = aig.Input();
    random = p.random;
  } else {
    random = kFalse;  // read by nothing
  }
  const Lit halted = m.cells[kMarkers + engine::M_HALT];
  p.end_hit = GoalHit(aig, *goal_, m);
  std::vector<Lit> hits = p.step_hits;
  hits.push_back(p.end_hit);
  p.hit = aig.Any(hits);

  for (const uint16_t offset : count_offsets_) {
    const Word& w = CountAt(m, offset);
    p.next.insert(p.next.end(), w.begin(), w.end());
  }
  for (const uint16_t offset : bit_offsets_) p.next.push_back(BitAt(m, offset));
  p.next.push_back(halted);
  return p;
}

}  // namespace prove
