// One step of the loaded list, and bursts of them. Every instruction was compiled into one handler, an
// action and where its operand lives (compiled.h); the step dispatches on it once, into code made for that
// pair, so that the operation and the operand are never looked at apart.
#include <cstdint>

#include "engine/controller.h"

namespace engine {
namespace {

// Joins a state to a level's result. Always inlined, as the other parts of a step are (see Stepper).
[[gnu::always_inline]] inline bool Join(bool level, bool state, Logic logic) {
  switch (logic) {
    case Logic::kAnd: return level && state;
    case Logic::kOr: return level || state;
    case Logic::kAndNot: return level && !state;
    case Logic::kOrNot: return level || !state;
    case Logic::kNone: break;
  }
  return level;
}

// What a handler leaves for the burst to do.
enum class Flow : uint8_t {
  kDone,       // the step is complete
  kPassEnded,  // a block end took effect; instruction 1 is next, within the same step
  kHalted,     // a block end took effect with the halt marker on
  kEnd,        // the line after the last: nothing ran
};

}  // namespace

// One burst. The state that every step reads and writes (AKTAW, KLAMMERN, LASTAUSGANG, JA) is held in
// locals for the whole burst and goes back into the memory before anybody is told anything, and at the
// end. With nobody listening (kListening false) nothing is told, and the locals go back at the end only.
// Counting (kCounting) adds each step to a tally as the step goes; without it nothing of that is built in.
//
// A stepper lives in Controller::Run (one that counts, in RunCounting), and all of it is inlined there: so
// it is a set of locals the compiler keeps in registers, which a write to a cell (a byte, which may alias
// anything reached through a pointer) cannot force back into memory. What is rare (the end of a pass, the
// clock, the printer) is the controller's own, out of line, and sees only the memory.
template <bool kListening, bool kCounting>
class Controller::Stepper {
 public:
  Stepper(Controller& controller, StepObserver* to, LineTally* tally)
      : c_(controller),
        m_(controller.memory),
        code_(&controller.list_->at(0)),
        to_(to),
        tally_(tally),
        line_(m_.AKTAW),
        level_(m_.KLAMMERN),
        last_(m_.LASTAUSGANG),
        ja_(m_.JA) {}

  // AKTAW lies in the list and KLAMMERN in the stack (Controller::Run sees to it); every handler keeps them
  // so, and the line after the last ends the list.
  [[gnu::always_inline]] Burst Run(int64_t max_steps, int64_t max_passes) {
    // Line 1 starts a pass: the first step of a simulation, or one whose block end ended the last burst.
    if (line_ == 1) ReadClock();
    for (;;) {
      const Instruction& in = code_[line_];
      Flow flow = Flow::kEnd;
      switch (in.handler) {
        // Every action with every addressing: the one dispatch of a step.
#define OMRIX_HANDLERS(action)                                                                             \
  case HandlerOf(action, Addressing::kNone): flow = Execute<action, Addressing::kNone>(in); break;         \
  case HandlerOf(action, Addressing::kCell): flow = Execute<action, Addressing::kCell>(in); break;         \
  case HandlerOf(action, Addressing::kTimer): flow = Execute<action, Addressing::kTimer>(in); break;       \
  case HandlerOf(action, Addressing::kCounter): flow = Execute<action, Addressing::kCounter>(in); break;   \
  case HandlerOf(action, Addressing::kClock): flow = Execute<action, Addressing::kClock>(in); break;       \
  case HandlerOf(action, Addressing::kConstant): flow = Execute<action, Addressing::kConstant>(in); break; \
  case HandlerOf(action, Addressing::kNoState): flow = Execute<action, Addressing::kNoState>(in); break;
        OMRIX_HANDLERS(Action::kEnd)
        OMRIX_HANDLERS(Action::kLogic)
        OMRIX_HANDLERS(Action::kBareOr)
        OMRIX_HANDLERS(Action::kOpen)
        OMRIX_HANDLERS(Action::kClose)
        OMRIX_HANDLERS(Action::kAssign)
        OMRIX_HANDLERS(Action::kSet)
        OMRIX_HANDLERS(Action::kReset)
        OMRIX_HANDLERS(Action::kLoad)
        OMRIX_HANDLERS(Action::kCountUp)
        OMRIX_HANDLERS(Action::kCountDown)
        OMRIX_HANDLERS(Action::kCountNone)
        OMRIX_HANDLERS(Action::kBlockEnd)
        OMRIX_HANDLERS(Action::kConditionalBlockEnd)
        OMRIX_HANDLERS(Action::kPlain)
#undef OMRIX_HANDLERS
        default: break;
      }
      switch (flow) {
        case Flow::kDone:
          if (++steps_ == max_steps) return Finish(StepEnd::kStepped);
          break;
        case Flow::kPassEnded:
          if (++passes_ == max_passes) return Finish(StepEnd::kPassEnded);
          ReadClock();  // the time base, at the start of the new pass; its instruction 1 is next
          break;
        case Flow::kHalted:
          ++passes_;
          ++steps_;  // the halting step is over: nothing more of it runs
          return Finish(StepEnd::kHalted);
        case Flow::kEnd:
          return Finish(StepEnd::kIdle);
      }
    }
  }

 private:
  static_assert(kActions * kAddressings <= 256, "a handler fits its byte");

  template <Action kAction, Addressing kOperand>
  [[gnu::always_inline]] Flow Execute(const Instruction& in) {
    if constexpr (kAction == Action::kEnd) {
      return Flow::kEnd;
    } else if constexpr (kAction == Action::kBlockEnd) {
      m_.LogicReset();
      return EndOfPass();
    } else if constexpr (kAction == Action::kConditionalBlockEnd) {
      // Whether or not it takes effect, the block end makes a logic reset; when it does not, it runs as a
      // plain step.
      const bool takes_effect = last_ || m_.ODER_VON_UND[level_];
      m_.LogicReset();
      if (takes_effect) return EndOfPass();
      return RunInstruction<Action::kPlain, kOperand>(in);
    } else {
      return RunInstruction<kAction, kOperand>(in);
    }
  }

  // A block end that takes effect: back to line 1 on level 1, then the end-of-pass work.
  [[gnu::always_inline]] Flow EndOfPass() {
    const int16_t line = line_;
    if constexpr (kCounting) ++tally_->at[line].block_ends;
    line_ = 1;
    last_ = false;
    level_ = 1;  // an unbalanced list starts every pass outside all brackets
    return c_.EndOfPass(line, Listener()) == StepEnd::kHalted ? Flow::kHalted : Flow::kPassEnded;
  }

  // The instruction at AKTAW. Every operation on an operand counts a named timer down first and scans the
  // operand into JA; then each kind of operation does its part of the logic and its action, on the
  // level's result, the previous result or the pending or of a bare "O".
  template <Action kAction, Addressing kOperand>
  [[gnu::always_inline]] Flow RunInstruction(const Instruction& in) {
    const int16_t line = line_;
    if constexpr (kOperand == Addressing::kTimer) c_.TI_UPD(static_cast<int16_t>(in.index), -1, true, Listener(), line);
    bool scan = false;
    if constexpr (kOperand != Addressing::kNone) {
      ja_ = Scan<kOperand>(in);
      scan = ja_;
    }

    bool result;
    bool* const level = m_.AUSGANG;
    bool* const pending = m_.ODER_VON_UND;
    if constexpr (kAction == Action::kLogic) {
      level[level_] = Join(level[level_], ja_, in.logic);
      result = level[level_];
    } else if constexpr (kAction == Action::kBareOr) {
      // Closes the and-group so far into the level's pending or and starts a new one.
      pending[level_] = pending[level_] || level[level_];
      level[level_] = true;
      result = pending[level_];
    } else if constexpr (kAction == Action::kOpen) {
      // A new level starts true; beyond the last level nothing opens.
      if (level_ < kLevels) {
        ++level_;
        m_.OPR[level_] = in.logic;
        level[level_] = true;
        pending[level_] = false;
      }
      result = level[level_];
    } else if constexpr (kAction == Action::kClose) {
      // The inner result joins the level below by the operation that opened it; at level 1 nothing closes.
      if (level_ > 1) {
        ja_ = level[level_] || pending[level_];
        const Logic join = m_.OPR[level_];
        --level_;
        level[level_] = Join(level[level_], ja_, join);
      }
      result = level[level_];
    } else if constexpr (kAction == Action::kAssign) {
      scan = false;
      result = last_ || pending[level_];
      if constexpr (kOperand == Addressing::kCell) WriteCell(in, result, line);
      m_.LogicReset();
    } else if constexpr (kAction == Action::kSet || kAction == Action::kReset) {
      scan = false;
      result = last_ || pending[level_];
      if (result) {
        constexpr bool kSet = kAction == Action::kSet;
        const auto n = static_cast<int16_t>(in.index);
        if constexpr (kOperand == Addressing::kTimer) {
          if constexpr (kSet) m_.T_[n].BASE = m_.AKKU.BASE;
          c_.TI_UPD(n, kSet ? m_.AKKU.VALUE : int16_t{0}, false, Listener(), line);
        } else if constexpr (kOperand == Addressing::kCounter) {
          c_.ZI_UPD(n, kSet ? m_.AKKU.VALUE : int16_t{0}, false, Listener(), line);
        } else if constexpr (kOperand == Addressing::kCell) {
          WriteCell(in, kSet, line);
        }
      }
      m_.LogicReset();
    } else if constexpr (kAction == Action::kLoad) {
      result = level[level_];
      // Only a constant reaches the accumulator.
      if constexpr (kOperand == Addressing::kConstant) {
        scan = false;
        result = result || last_ || pending[level_];
        if (result) c_.AKKU_UPD(in.segment, in.bit, Listener());
      }
    } else if constexpr (kAction == Action::kCountUp || kAction == Action::kCountDown ||
                         kAction == Action::kCountNone) {
      scan = false;
      result = level[level_] || last_ || pending[level_];
      if constexpr (kAction != Action::kCountNone)
        if (result) c_.ZI_UPD(in.segment, kAction == Action::kCountUp ? 1 : -1, true, Listener(), line);
      m_.LogicReset();
    } else {
      static_assert(kAction == Action::kPlain);
      result = level[level_];
    }
    last_ = result;
    ++line_;
    if constexpr (kCounting) {
      LineCounts& counts = tally_->at[line];
      ++counts.executed;
      counts.scanned += scan;
      counts.results += result;
    }
    // The line's indicators and the current instruction are the listener's to show.
    if (StepObserver* to = Listener()) to->LineExecuted(line, scan, result);
    return Flow::kDone;
  }

  // The state an operand scans. Operands without a state of their own (constants, "DD", "IA" to "IF",
  // "JX", "JY") scan 0, so a logic operation on them never picks up a stale earlier state.
  template <Addressing kOperand>
  [[gnu::always_inline]] bool Scan(const Instruction& in) const {
    if constexpr (kOperand == Addressing::kCell) return m_.Cell(in.index) != 0;
    if constexpr (kOperand == Addressing::kTimer) return m_.T_[in.index].VALUE == 0;
    if constexpr (kOperand == Addressing::kCounter) return m_.Z_[in.index] == 0;
    if constexpr (kOperand == Addressing::kClock) return in.segment < m_.*kClockFields[in.index];
    return false;
  }

  [[gnu::always_inline]] void WriteCell(const Instruction& in, bool state, int16_t line) {
    // Against what the cell holds, whoever put it there: a host may have set it between bursts.
    if constexpr (kCounting) tally_->at[line].changes += (m_.Cell(in.index) != 0) != state;
    m_.Cell(in.index) = state;
    if (StepObserver* to = Listener()) to->CellWritten(AreaOf(in.index), in.segment, in.bit, state, line);
  }

  // The clock at the start of the step now running, which begins after the steps completed so far.
  [[gnu::always_inline]] void ReadClock() { c_.ReadClock(c_.micros_ + steps_ * c_.step_micros_, Listener()); }

  // The listener to tell or to hand a routine that reports, with the memory up to date; null with nobody
  // to tell, which takes every report out of the burst.
  [[gnu::always_inline]] StepObserver* Listener() {
    if constexpr (kListening) {
      Flush();
      return to_;
    }
    return nullptr;
  }

  [[gnu::always_inline]] void Flush() {
    m_.AKTAW = line_;
    m_.KLAMMERN = level_;
    m_.LASTAUSGANG = last_;
    m_.JA = ja_;
  }

  [[gnu::always_inline]] Burst Finish(StepEnd end) {
    Flush();
    c_.micros_ += steps_ * c_.step_micros_;
    return {steps_, passes_, end};
  }

  Controller& c_;
  PlcMemory& m_;
  const Instruction* const code_;
  StepObserver* const to_;
  LineTally* const tally_;
  int16_t line_;
  int16_t level_;
  bool last_;
  bool ja_;
  int64_t steps_ = 0;
  int64_t passes_ = 0;
};

StepEnd Controller::EndOfPass(int16_t line, StepObserver* to) {
  auto write_marker = [&](int index, bool state) {
    memory.M_[index] = state;
    if (to) to->CellWritten('M', static_cast<int16_t>(index / 8), static_cast<int16_t>(index % 8), state, line);
  };
  write_marker(M_PASS, !memory.M_[M_PASS]);
  write_marker(M_RANDOM, random.Bit());
  if (memory.M_[M_HALT]) {
    if (to) to->Halted();
    return StepEnd::kHalted;
  }
  if (memory.M_[M_PRINT]) OUTLPR_UPD(to);
  if (memory.M_[M_BEEP] && to) to->Alert();
  if (to) to->PassEnded();
  return StepEnd::kPassEnded;
}

Burst Controller::Run(int64_t max_steps, int64_t max_passes, StepObserver* to, LineTally* tally) {
  if (max_steps <= 0) return {0, 0, StepEnd::kStepped};
  if (memory.AKTAW < 1 || memory.AKTAW > list_->count()) return {0, 0, StepEnd::kIdle};
  // No list leaves the stack of levels, but a host that sets KLAMMERN could: then the burst starts outside
  // all brackets rather than reading beside the tables.
  if (memory.KLAMMERN < 1 || memory.KLAMMERN > kLevels) memory.KLAMMERN = 1;
  if (tally) return RunCounting(max_steps, max_passes, to, tally);
  if (to) return Stepper<true, false>(*this, to, nullptr).Run(max_steps, max_passes);
  return Stepper<false, false>(*this, nullptr, nullptr).Run(max_steps, max_passes);
}

// Apart from Run, so that the bursts that count leave the code of those that do not as it was.
[[gnu::noinline]] Burst Controller::RunCounting(int64_t max_steps, int64_t max_passes, StepObserver* to,
                                                LineTally* tally) {
  if (to) return Stepper<true, true>(*this, to, tally).Run(max_steps, max_passes);
  return Stepper<false, true>(*this, nullptr, tally).Run(max_steps, max_passes);
}

bool Controller::PassEndsNext() const {
  if (memory.AKTAW < 1 || memory.AKTAW > list_->count()) return false;
  switch (list_->at(memory.AKTAW).action()) {
    case Action::kBlockEnd: return true;
    case Action::kConditionalBlockEnd: {
      const int level = memory.KLAMMERN < 1 || memory.KLAMMERN > kLevels ? 1 : memory.KLAMMERN;
      return memory.LASTAUSGANG || memory.ODER_VON_UND[level];
    }
    default: return false;
  }
}

StepEnd Controller::SIM_ANWEISUNG(StepObserver* to) {
  const Burst step = Run(1, INT64_MAX, to);
  if (step.end == StepEnd::kIdle || step.end == StepEnd::kHalted) return step.end;
  return step.passes > 0 ? StepEnd::kPassEnded : StepEnd::kStepped;
}

}  // namespace engine
