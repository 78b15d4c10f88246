/*
 * Reads a typed watch into conditions and changing operands, then tests it around a step of a run.
 * Before has to see the memory ahead of the step, since Stops compares with the values and the
 * held flag stored there and reads one stored value for each operand.
 */
#include "panel/watch.h"

namespace panel {
namespace {

// The command whose words a watch reads, and whose words its mistakes are said in.
constexpr std::string_view kReadAs = "expect";

}  // namespace

void Watch::Before(const engine::PlcMemory& memory) {
  held = ConditionsHold(memory);
  values.resize(changes.size());
  for (size_t i = 0; i < changes.size(); ++i) values[i] = scenario::ValueOf(memory, changes[i]);
}

bool Watch::ConditionsHold(const engine::PlcMemory& memory) const {
  // With no conditions this is true, so a watch of changes alone depends on its operands.
  for (const scenario::Condition& c : conditions)
    if (!scenario::Holds(c, scenario::ValueOf(memory, c.operand))) return false;
  return true;
}

bool Watch::Stops(const engine::PlcMemory& memory) const {
  // One operand that ends the step with its old value is enough to say no, even if it changed and
  // came back in between.
  for (size_t i = 0; i < changes.size(); ++i)
    if (scenario::ValueOf(memory, changes[i]) == values[i]) return false;
  if (!ConditionsHold(memory)) return false;
  // Where changes are watched, it doesn't matter whether the conditions held before. With
  // conditions alone they must have just become true, so an empty watch, held as of Before, stops
  // nothing.
  return !changes.empty() || !held;
}

bool ParseWatch(std::string_view typed, Watch& out, std::string& error) {
  const std::vector<std::string_view> words = scenario::WordsOf(typed);
  Watch watch;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word == "changes") {
      error = std::string(kReadAs) + ": 'changes' follows the operand that changes, as in A0.0 changes";
      return false;
    }
    if (i + 1 < words.size() && words[i + 1] == "changes") {
      // "A0.0=1 changes" means a change to 1, which is A0.0=1 alone: say so rather than read "0=1" as a bit.
      const size_t comparison = word.find_first_of("=!<>");
      if (comparison != std::string_view::npos && comparison > 0) {
        const std::string_view name = word.substr(0, comparison);
        error = std::string(kReadAs) + ": 'changes' follows an operand: " + std::string(name) + " changes, or " +
                std::string(word) + " alone";
        return false;
      }
      scenario::Operand operand;
      std::string why;
      if (!scenario::ParseOperand(word, operand, why)) {
        error = std::string(kReadAs) + ": " + why;
        return false;
      }
      watch.changes.push_back(operand);
      watch.text += (watch.text.empty() ? "" : " ") + scenario::NameOf(operand) + " changes";
      // Steps over the word "changes", which the test at the top of the loop would reject.
      ++i;
      continue;
    }
    scenario::Condition condition;
    if (!scenario::ParseCondition(word, kReadAs, condition, error)) return false;
    watch.conditions.push_back(condition);
    watch.text += (watch.text.empty() ? "" : " ") + scenario::ConditionText(condition);
  }
  out = std::move(watch);
  return true;
}

}  // namespace panel
