#include "engine/compiled.h"

namespace engine {

CompiledList Compiled;

namespace {

const uint16_t* ClockField(char kind, char field) {
  if (kind == 'Y') {
    switch (field) {
      case 'Y': return &Plc.YY;
      case 'M': return &Plc.YM;
      case 'D': return &Plc.YD;
      case 'W': return &Plc.YW;
      default: return nullptr;
    }
  }
  switch (field) {
    case 'H': return &Plc.DH;
    case 'M': return &Plc.DM;
    case 'S': return &Plc.DS;
    case 'N': return &Plc.DN;
    case 'W': return &Plc.DW;
    default: return nullptr;
  }
}

Logic LogicOf(std::string_view op) {
  if (op == "U") return Logic::kAnd;
  if (op == "O") return Logic::kOr;
  if (op == "UN") return Logic::kAndNot;
  if (op == "ON") return Logic::kOrNot;
  return Logic::kNone;
}

}  // namespace

Instruction Compile(const syntax::AWL_ENTRY& entry) {
  Instruction in;
  const std::string_view op = entry.OP;
  const char kind = entry.OPERAND.empty() ? '\0' : entry.OPERAND[0];
  const char field = entry.OPERAND.size() > 1 ? entry.OPERAND[1] : '\0';
  in.area = kind;
  in.segment = entry.SEGMENT;
  in.bit = entry.BITNO;

  switch (kind) {
    case '\0': in.operand = Operand::kNone; break;
    case 'E': case 'A': case 'M':
      in.operand = Operand::kCell;
      in.cell = CellOf(kind, entry.SEGMENT, entry.BITNO);
      break;
    case 'T': in.operand = Operand::kTimer; break;
    case 'Z': in.operand = Operand::kCounter; break;
    case 'K': in.operand = Operand::kConstant; break;
    case 'Y': case 'D':
      in.clock_field = ClockField(kind, field);
      in.operand = in.clock_field ? Operand::kClock : Operand::kNoState;
      break;
    default: in.operand = Operand::kNoState; break;
  }

  if (op == "O" && kind == '\0') {
    in.action = Action::kBareOr;
  } else if (op.size() >= 2 && op.back() == '(') {
    in.action = Action::kOpen;
    in.logic = LogicOf(op.substr(0, op.size() - 1));
  } else if (op == ")") {
    in.action = Action::kClose;
  } else if (op == "=") {
    in.action = Action::kAssign;
  } else if (op == "R") {
    in.action = Action::kReset;
  } else if (!op.empty() && op[0] == 'S') {
    in.action = Action::kSet;
  } else if (op == "L") {
    in.action = Action::kLoad;
  } else if (op == "ZV") {
    in.action = Action::kCountUp;
  } else if (op == "ZR") {
    in.action = Action::kCountDown;
  } else if (op == "BE") {
    in.action = Action::kBlockEnd;
  } else if (op == "BEB") {
    in.action = Action::kConditionalBlockEnd;
  } else {
    in.action = Action::kLogic;
    in.logic = LogicOf(op);
  }
  return in;
}

void CompileStore() {
  const syntax::AWL_STORE& store = syntax::Store;
  const int count = store.ANZAW < 0 ? 0 : store.ANZAW > syntax::kAwlSize ? syntax::kAwlSize : store.ANZAW;
  Compiled.count = static_cast<int16_t>(count);
  for (int line = 1; line <= count; ++line) Compiled.at[line] = Compile(store.AWL[line]);
}

}  // namespace engine
