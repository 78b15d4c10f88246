/*
 * Turns the entries of a statement list into instructions that can be dispatched on without
 * reading text. Compile derives an addressing from the operand and an action from the operation,
 * and HandlerOf folds the two into one number. The CompiledList constructor does this for the
 * lines in use; the entry after them keeps the default instruction, whose action is kEnd, and so
 * ends the list.
 */
#include "engine/compiled.h"

#include <string_view>

namespace engine {
namespace {

// The index in kClockFields of the field a clock operand compares with; -1 when the letters name none.
int ClockField(char kind, char field) {
  // A kind other than 'Y' is taken as 'D', so the caller must let only these two through. "M" and
  // "W" occur in both: "YM" gives 1, "DM" gives 5.
  if (kind == 'Y') {
    switch (field) {
      case 'Y': return 0;
      case 'M': return 1;
      case 'D': return 2;
      case 'W': return 3;
      default: return -1;
    }
  }
  switch (field) {
    case 'H': return 4;
    case 'M': return 5;
    case 'S': return 6;
    case 'N': return 7;
    case 'W': return 8;
    default: return -1;
  }
}

Logic LogicOf(std::string_view op) {
  if (op == "U") return Logic::kAnd;
  if (op == "O") return Logic::kOr;
  if (op == "UN") return Logic::kAndNot;
  if (op == "ON") return Logic::kOrNot;
  return Logic::kNone;
}

bool InTable(int number, int size) { return number >= 0 && number < size; }

}  // namespace

Instruction Compile(const syntax::AWL_ENTRY& entry, int line) {
  Instruction in;
  const std::string_view op = entry.OP;
  const char kind = entry.OPERAND.empty() ? '\0' : entry.OPERAND[0];
  const char field = entry.OPERAND.size() > 1 ? entry.OPERAND[1] : '\0';
  in.segment = entry.SEGMENT;
  in.bit = entry.BITNO;

  // Stays in force unless a case below has checked the operand: a timer number outside its table
  // keeps kNoState and index 0.
  Addressing addressing = Addressing::kNoState;
  switch (kind) {
    case '\0': addressing = Addressing::kNone; break;
    case 'E': case 'A': case 'M':
      if (const int cell = CellIndex(kind, entry.SEGMENT, entry.BITNO); cell >= 0) {
        addressing = Addressing::kCell;
        in.index = static_cast<uint16_t>(cell);
      }
      break;
    case 'T': case 'Z':
      if (InTable(entry.SEGMENT, kind == 'T' ? kTimers : kCounters)) {
        addressing = kind == 'T' ? Addressing::kTimer : Addressing::kCounter;
        in.index = static_cast<uint16_t>(entry.SEGMENT);
      }
      break;
    case 'K': addressing = Addressing::kConstant; break;
    case 'Y': case 'D':
      if (const int clock = ClockField(kind, field); clock >= 0) {
        addressing = Addressing::kClock;
        in.index = static_cast<uint16_t>(clock);
      }
      break;
    default: break;
  }

  Action action;
  // Has to be tested before the last branch, where LogicOf would make a lone "O" a kLogic with no
  // operand to join.
  if (op == "O" && kind == '\0') {
    action = Action::kBareOr;
  } else if (op.size() >= 2 && op.back() == '(') {
    action = Action::kOpen;
    // "UN(" is looked up as "UN" and gives kAndNot; an unknown prefix still opens a level, with
    // kNone.
    in.logic = LogicOf(op.substr(0, op.size() - 1));
  } else if (op == ")") {
    action = Action::kClose;
  } else if (op == "=") {
    action = Action::kAssign;
  } else if (op == "R") {
    action = Action::kReset;
  } else if (!op.empty() && op[0] == 'S') {
    action = Action::kSet;
  } else if (op == "L") {
    action = Action::kLoad;
  } else if (op == "ZV" || op == "ZR") {
    // The counter numbered by the segment, whatever the operand.
    action = !InTable(entry.SEGMENT, kCounters) ? Action::kCountNone
             : op == "ZV"                       ? Action::kCountUp
                                                : Action::kCountDown;
  } else if (op == "BE" || op == "BEB") {
    // Line 1 is only ever reached as the first instruction of a pass, so a block end there never ends one.
    action = line <= 1 ? Action::kPlain : op == "BE" ? Action::kBlockEnd : Action::kConditionalBlockEnd;
  } else {
    in.logic = LogicOf(op);
    action = in.logic == Logic::kNone ? Action::kPlain : Action::kLogic;
  }
  // "U" on a cell gives 1 * 7 + 1 = 8, from which action() and addressing() get both parts back.
  in.handler = HandlerOf(action, addressing);
  return in;
}

CompiledList::CompiledList(const syntax::AWL_STORE& store) {
  // The limits keep the loop inside at_: with 512 lines, entry 513 is still there to end the list.
  const int count = store.ANZAW < 0 ? 0 : store.ANZAW > syntax::kAwlSize ? syntax::kAwlSize : store.ANZAW;
  count_ = static_cast<int16_t>(count);
  for (int line = 1; line <= count; ++line) at_[line] = Compile(store.AWL[line], line);
}

}  // namespace engine
