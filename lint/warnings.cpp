#include "lint/warnings.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "syntax/awl.h"

namespace lint {

namespace {

// The logic operations, which read their operand's state; a timer's or a counter's is 1 at 0.
bool Reads(std::string_view op) { return op == "U" || op == "O" || op == "UN" || op == "ON"; }

std::string OperandOf(const syntax::AWL_ENTRY& e) {
  std::string name(e.OPERAND.view());
  if (e.SEGMENT >= 0) name += std::to_string(e.SEGMENT);
  if (e.BITNO >= 0) name += "." + std::to_string(e.BITNO);
  return name;
}

// What the lines do to one timer or counter: the first line that starts or counts it, and whether one
// reads it, and where first.
struct Use {
  int first_start = 0;  // or first count
  int first_read = 0;
};

}  // namespace

std::vector<Warning> WarningsOf(const syntax::AWL_STORE& store) {
  std::vector<Warning> warnings;
  const int lines = std::min<int>(store.ANZAW, syntax::kAwlSize);
  // A BE below line 1 always ends the pass: the lines after it never run. (On line 1 it runs as a plain
  // step, since a pass begins there.)
  int last = lines;
  for (int i = 2; i <= lines; ++i)
    if (store.AWL[i].OP == "BE") {
      last = i;
      break;
    }
  std::map<std::string, int> assigned;  // an output's or marker's first "=", by its name
  std::map<int, Use> timers, counters;
  for (int i = 1; i <= last; ++i) {
    const syntax::AWL_ENTRY& e = store.AWL[i];
    const std::string_view op = e.OP.view(), kind = e.OPERAND.view();
    // A pass that ends at a BEB keeps what was assigned before it: an assignment after it is no second one
    // in every pass, and may well be meant.
    if (op == "BEB") assigned.clear();
    if (op == "=" && (kind == "A" || kind == "M")) {
      const auto [first, fresh] = assigned.emplace(OperandOf(e), i);
      if (!fresh) warnings.push_back({Warning::Kind::kAssignedAgain, i, first->first, first->second});
    }
    if (kind == "T") {
      Use& use = timers[e.SEGMENT];
      const bool starts = !op.empty() && op[0] == 'S';
      if (starts && use.first_start == 0) use.first_start = i;
      if (Reads(op) && use.first_read == 0) use.first_read = i;
    }
    // A count counts the counter its number names, whatever the letters before it.
    if ((op == "ZV" || op == "ZR") && e.SEGMENT >= 0) {
      Use& use = counters[e.SEGMENT];
      if (use.first_start == 0) use.first_start = i;
    }
    if (kind == "Z" && Reads(op)) {
      Use& use = counters[e.SEGMENT];
      if (use.first_read == 0) use.first_read = i;
    }
  }
  for (const auto& [number, use] : timers) {
    const std::string name = "T" + std::to_string(number);
    if (use.first_start != 0 && use.first_read == 0)
      warnings.push_back({Warning::Kind::kTimerNeverRead, use.first_start, name});
    if (use.first_read != 0 && use.first_start == 0)
      warnings.push_back({Warning::Kind::kTimerNeverStarted, use.first_read, name});
  }
  for (const auto& [number, use] : counters) {
    if (use.first_start != 0 && use.first_read == 0)
      warnings.push_back({Warning::Kind::kCounterNeverRead, use.first_start, "Z" + std::to_string(number)});
  }
  std::stable_sort(warnings.begin(), warnings.end(), [](const Warning& a, const Warning& b) { return a.line < b.line; });
  return warnings;
}

std::string WarningText(const Warning& w) {
  switch (w.kind) {
    case Warning::Kind::kAssignedAgain:
      return w.operand + " is also assigned at line " + std::to_string(w.other) + "; the last assignment wins";
    case Warning::Kind::kTimerNeverRead: return w.operand + " is started but never read";
    case Warning::Kind::kTimerNeverStarted: return w.operand + " is read but never started, so it always reads 1";
    case Warning::Kind::kCounterNeverRead: return w.operand + " is counted but never read";
  }
  return "";
}

}  // namespace lint
