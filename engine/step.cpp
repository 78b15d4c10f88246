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

}  // namespace

StepEnd StepBlockEnd(StepObserver* to) {
  KeepLevelInRange();
  const int16_t line = Plc.AKTAW;
  const Instruction& in = Compiled.at[line];
  // Line 1 is only ever reached as the first instruction of a pass, so a block end there never ends one,
  // not even at the first step of a simulation.
  if (line <= 1 || (in.action != Action::kBlockEnd && in.action != Action::kConditionalBlockEnd))
    return StepEnd::kStepped;
  const bool takes_effect = in.action == Action::kBlockEnd || Plc.LASTAUSGANG || Plc.ODER_VON_UND[Plc.KLAMMERN];
  LogicReset();
  if (!takes_effect) return StepEnd::kStepped;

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

void StepInstruction(StepObserver* to) {
  KeepLevelInRange();
  const int16_t line = Plc.AKTAW;
  // 2. Time base, at the start of every pass.
  if (line == 1) TIME_UPD(to, line);

  // 3. Fetch.
  const Instruction& in = Compiled.at[line];
  const int16_t n = in.segment;
  bool scan = false;
  bool result = false;

  // 4. Every instruction that names a timer counts it down first.
  if (in.operand == Operand::kTimer) TI_UPD(n, -1, true, to, line);
  // 5. Operand scan.
  if (in.operand != Operand::kNone) {
    Plc.JA = Scan(in);
    scan = Plc.JA;
  }
  int16_t& level = Plc.KLAMMERN;
  // 6. Bracket close: the inner result is joined to the level below by the operation that opened it. At
  // level 1 there is nothing to close.
  Logic join = in.action == Action::kLogic ? in.logic : Logic::kNone;
  if (in.action == Action::kClose && level > 1) {
    Plc.JA = Plc.AUSGANG[level] || Plc.ODER_VON_UND[level];
    join = Plc.OPR[level];
    --level;
  }
  // 7. Logic. The bare "O" closes the and-group so far into the level's pending or and starts a new one.
  bool& l = Plc.AUSGANG[level];
  const bool bare_or = in.action == Action::kBareOr;
  if (bare_or) {
    Plc.ODER_VON_UND[level] = Plc.ODER_VON_UND[level] || l;
    l = true;
  } else {
    switch (join) {
      case Logic::kAnd: l = l && Plc.JA; break;
      case Logic::kOr: l = l || Plc.JA; break;
      case Logic::kAndNot: l = l && !Plc.JA; break;
      case Logic::kOrNot: l = l || !Plc.JA; break;
      case Logic::kNone: break;
    }
  }
  // 8. Bracket open: a new level starts true; beyond the last level nothing opens.
  if (in.action == Action::kOpen && level < kLevels) {
    ++level;
    Plc.OPR[level] = in.logic;
    Plc.AUSGANG[level] = true;
    Plc.ODER_VON_UND[level] = false;
  }
  // 9. Level result.
  const bool writes = in.action == Action::kAssign || in.action == Action::kSet || in.action == Action::kReset;
  if (!writes) result = bare_or ? Plc.ODER_VON_UND[level] : Plc.AUSGANG[level];

  // 10 to 13. The actions, on the previous result or the pending or.
  const bool previous = Plc.LASTAUSGANG || Plc.ODER_VON_UND[level];
  switch (in.action) {
    case Action::kAssign:
      scan = false;
      result = previous;
      WriteCell(in, result, to, line);
      LogicReset();
      break;
    case Action::kSet:
    case Action::kReset: {
      scan = false;
      result = previous;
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
    }
    case Action::kLoad:
      // Only a constant reaches the accumulator.
      if (in.operand == Operand::kConstant) {
        scan = false;
        result = result || previous;
        if (result) AKKU_UPD(n, in.bit, to);
      }
      break;
    case Action::kCountUp:
    case Action::kCountDown:
      // The counter numbered by the segment, whatever the operand; no such counter, no count.
      scan = false;
      result = result || previous;
      if (result) ZI_UPD(n, in.action == Action::kCountUp ? 1 : -1, true, to, line);
      LogicReset();
      break;
    default:
      break;
  }
  // 14. Result.
  Plc.LASTAUSGANG = result;
  // 15 and 16. The line's indicators and the current instruction are the listener's to show.
  if (to) to->LineExecuted(line, scan, result);
  // 17. Advance.
  ++Plc.AKTAW;
}

StepEnd SIM_ANWEISUNG(StepObserver* to) {
  if (Plc.AKTAW < 1 || Plc.AKTAW > Compiled.count) return StepEnd::kIdle;
  const StepEnd end = StepBlockEnd(to);
  if (end == StepEnd::kHalted) return end;
  StepInstruction(to);
  return end;
}

}  // namespace engine
