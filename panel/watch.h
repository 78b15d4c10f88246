#pragma once
// A watch of the debugger: conditions in the scenario language's form (A0.0=1, T1<3, Z2>=4), all of which
// are to hold, and operands whose change is watched (A0.0 changes). A run stops at the first step after
// which a watch holds: its operands changed in the step and its conditions hold after it. A watch of
// conditions alone stops a run at the step that makes them hold, so that a run started while they hold
// goes on until they have stopped holding and hold again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/memory.h"
#include "scenario/operand.h"
#include "scenario/scenario.h"

namespace panel {

struct Watch {
  std::vector<scenario::Condition> conditions;
  std::vector<scenario::Operand> changes;
  std::string text;  // as its values write it: "A0.0=1 T1<3", "A0.0 changes"

  // What the watch saw before the step under way: whether its conditions held, its operands' values.
  bool held = false;
  std::vector<int64_t> values;

  // Notes what the watch looks at, before a step.
  void Before(const engine::PlcMemory& memory);
  // After the step: whether it stops the run.
  bool Stops(const engine::PlcMemory& memory) const;
  bool ConditionsHold(const engine::PlcMemory& memory) const;
};

// A watch as typed at the panel: words, each a condition as `expect` reads them, or an operand followed
// by the word "changes". On a mistake false, with it in `error` as `expect` says it.
bool ParseWatch(std::string_view typed, Watch& out, std::string& error);

}  // namespace panel
