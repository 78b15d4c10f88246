#include "engine/step.h"

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/memory.h"
#include "engine/printer.h"
#include "engine/random.h"
#include "engine/timers.h"

namespace engine {

void StartSimulation() {
  PlcReset();
  CompileStore();
}

void ResetEngine() {
  ResetMemory();
  Compiled = CompiledList{};
  ResetPrinter();
  Random = RandomSource{};
  ResetClock();
}

namespace {

void WriteCell(const Instruction& in, bool state, StepObserver* to, int16_t line) {
  if (in.cell == nullptr) return;
  *in.cell = state;
  if (to) to->CellWritten(in.area, in.segment, in.bit, state, line);
}

void WriteMarker(int index, bool state, StepObserver* to, int16_t line) {
  Plc.M_[index] = state;
  if (to) to->CellWritten('M', static_cast<int16_t>(index / 8), static_cast<int16_t>(index % 8), state, line);
}

// The state an operand scans. Operands without a state of their own (constants, "DD", "IA" to "IF",
// "JX", "JY") scan 0, so a logic operation on them never picks up a stale earlier state.
bool Scan(const Instruction& in) {
  const int16_t n = in.segment;
  switch (in.operand) {
    case Operand::kCell: return in.cell != nullptr && *in.cell != 0;
    case Operand::kTimer: return n >= 0 && n < kTimers && Plc.T_[n].VALUE == 0;
    case Operand::kCounter: return n >= 0 && n < kCounters && Plc.Z_[n] == 0;
    case Operand::kClock: return n < *in.clock_field;
    default: return false;
  }
}

// An unbalanced list or a change from outside could leave the level anywhere: it starts again outside all
// brackets rather than reading beside the tables.
void KeepLevelInRange() {
  if (Plc.KLAMMERN < 1 || Plc.KLAMMERN > kLevels) Plc.KLAMMERN = 1;
}

// Joins a state to a level's result.
bool Join(bool level, bool state, Logic logic) {
  switch (logic) {
    case Logic::kAnd: return level && state;
    case Logic::kOr: return level || state;
    case Logic::kAndNot: return level && !state;
    case Logic::kOrNot: return level || !state;
    case Logic::kNone: break;
  }
  return level;
}

// The work of a block end that takes effect: the end of the pass.
StepEnd EndOfPass(int16_t line, StepObserver* to) {
  Plc.AKTAW = 1;
  Plc.LASTAUSGANG = false;
  Plc.KLAMMERN = 1;  // an unbalanced list starts every pass outside all brackets
  WriteMarker(M_PASS, !Plc.M_[M_PASS], to, line);
  WriteMarker(M_RANDOM, RandomBit(), to, line);
  if (Plc.M_[M_HALT]) {
    if (to) to->Halted();
    return StepEnd::kHalted;
  }
  if (Plc.M_[M_PRINT]) OUTLPR_UPD(to);
  if (Plc.M_[M_BEEP] && to) to->Alert();
  if (to) to->PassEnded();
  return StepEnd::kPassEnded;
}

// 1. The block end at AKTAW, with the level already in range. Line 1 is only ever reached as the first
// instruction of a pass, so a block end there never ends one, not even at the first step of a simulation.
inline StepEnd BlockEnd(StepObserver* to) {
  const int16_t line = Plc.AKTAW;
  const Instruction& in = Compiled.at[line];
  if (line <= 1 || (in.action != Action::kBlockEnd && in.action != Action::kConditionalBlockEnd))
    return StepEnd::kStepped;
  const bool takes_effect = in.action == Action::kBlockEnd || Plc.LASTAUSGANG || Plc.ODER_VON_UND[Plc.KLAMMERN];
  LogicReset();
  if (!takes_effect) return StepEnd::kStepped;
  return EndOfPass(line, to);
}

// 2 to 17. The instruction at AKTAW. Every operation on an operand counts a named timer down first and
// scans the operand into JA; then each kind of operation does its part of the logic and its action, on
// the level's result, the previous result or the pending or of a bare "O".
inline void RunInstruction(StepObserver* to) {
  const int16_t line = Plc.AKTAW;
  if (line == 1) TIME_UPD(to, line);  // the time base, at the start of every pass

  const engine::Instruction& in = Compiled.at[line];
  const int16_t n = in.segment;
  if (in.operand == Operand::kTimer) TI_UPD(n, -1, true, to, line);
  bool scan = false;
  if (in.operand != Operand::kNone) {
    Plc.JA = Scan(in);
    scan = Plc.JA;
  }

  int16_t& level = Plc.KLAMMERN;
  bool result;
  switch (in.action) {
    case Action::kLogic:
      Plc.AUSGANG[level] = Join(Plc.AUSGANG[level], Plc.JA, in.logic);
      result = Plc.AUSGANG[level];
      break;
    case Action::kBareOr:
      // Closes the and-group so far into the level's pending or and starts a new one.
      Plc.ODER_VON_UND[level] = Plc.ODER_VON_UND[level] || Plc.AUSGANG[level];
      Plc.AUSGANG[level] = true;
      result = Plc.ODER_VON_UND[level];
      break;
    case Action::kOpen:
      // A new level starts true; beyond the last level nothing opens.
      if (level < kLevels) {
        ++level;
        Plc.OPR[level] = in.logic;
        Plc.AUSGANG[level] = true;
        Plc.ODER_VON_UND[level] = false;
      }
      result = Plc.AUSGANG[level];
      break;
    case Action::kClose:
      // The inner result joins the level below by the operation that opened it; at level 1 nothing closes.
      if (level > 1) {
        Plc.JA = Plc.AUSGANG[level] || Plc.ODER_VON_UND[level];
        const Logic join = Plc.OPR[level];
        --level;
        Plc.AUSGANG[level] = Join(Plc.AUSGANG[level], Plc.JA, join);
      }
      result = Plc.AUSGANG[level];
      break;
    case Action::kAssign:
      scan = false;
      result = Plc.LASTAUSGANG || Plc.ODER_VON_UND[level];
      WriteCell(in, result, to, line);
      LogicReset();
      break;
    case Action::kSet:
    case Action::kReset:
      scan = false;
      result = Plc.LASTAUSGANG || Plc.ODER_VON_UND[level];
      if (result) {
        const bool set = in.action == Action::kSet;
        if (in.operand == Operand::kTimer) {
          if (set && n >= 0 && n < kTimers) Plc.T_[n].BASE = Plc.AKKU.BASE;
          TI_UPD(n, set ? Plc.AKKU.VALUE : int16_t{0}, false, to, line);
        } else if (in.operand == Operand::kCounter) {
          ZI_UPD(n, set ? Plc.AKKU.VALUE : int16_t{0}, false, to, line);
        } else {
          WriteCell(in, set, to, line);
        }
      }
      LogicReset();
      break;
    case Action::kLoad:
      result = Plc.AUSGANG[level];
      // Only a constant reaches the accumulator.
      if (in.operand == Operand::kConstant) {
        scan = false;
        result = result || Plc.LASTAUSGANG || Plc.ODER_VON_UND[level];
        if (result) AKKU_UPD(n, in.bit, to);
      }
      break;
    case Action::kCountUp:
    case Action::kCountDown:
      // The counter numbered by the segment, whatever the operand; no such counter, no count.
      scan = false;
      result = Plc.AUSGANG[level] || Plc.LASTAUSGANG || Plc.ODER_VON_UND[level];
      if (result) ZI_UPD(n, in.action == Action::kCountUp ? 1 : -1, true, to, line);
      LogicReset();
      break;
    default:  // a block end that did not end a pass runs as a plain step
      result = Plc.AUSGANG[level];
      break;
  }
  Plc.LASTAUSGANG = result;
  ++Plc.AKTAW;
  // The line's indicators and the current instruction are the listener's to show.
  if (to) to->LineExecuted(line, scan, result);
}

// Up to `limit` whole steps; `begun`: the first of them has had its block end already. The one place an
// instruction runs, so that a run of many steps is one tight loop.
Burst Steps(int64_t limit, StepObserver* to, bool begun) {
  int64_t done = 0;
  while (done < limit) {
    if (Plc.AKTAW < 1 || Plc.AKTAW > Compiled.count) return {done, StepEnd::kIdle};
    KeepLevelInRange();
    if (!begun) {
      const StepEnd end = BlockEnd(to);
      if (end != StepEnd::kStepped) return {done, end};
    }
    begun = false;
    RunInstruction(to);
    ++done;
  }
  return {done, StepEnd::kStepped};
}

}  // namespace

StepEnd StepBlockEnd(StepObserver* to) {
  KeepLevelInRange();
  return BlockEnd(to);
}

void StepInstruction(StepObserver* to) { Steps(1, to, true); }

Burst RunSteps(int64_t limit, StepObserver* to) { return Steps(limit, to, false); }

StepEnd SIM_ANWEISUNG(StepObserver* to) {
  const Burst first = Steps(1, to, false);
  if (first.end == StepEnd::kPassEnded) {
    Steps(1, to, true);
    return StepEnd::kPassEnded;
  }
  return first.steps == 1 ? StepEnd::kStepped : first.end;
}

}  // namespace engine
