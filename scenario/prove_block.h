#pragma once
// A prove block of a scenario file, beside its tests: a question about every input sequence, answered by
// exploring them all (prove_run.h).
//
//   prove "NAME"
//     set M0.0=1                       the start, as in a test (before the goal)
//     free E0.0 EB1                    the inputs that take either value in every pass; default: every
//                                      input the list names that is neither held nor set
//     fix E0.2=1                       held at that value for the whole run
//     always COND... [each step]       holds at the end of every pass, or after every step
//     never COND... [each step]        never all hold together
//     reach COND... [each step]        some run makes them all hold together
//     within N passes | within TIME    how deep to look (default 10000 passes), or how long a time
//
// The reader of scenario files hands a block's own lines here; the command line builds a block from its
// options with the same checks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/operand.h"
#include "scenario/scenario.h"

namespace scenario {

struct ProveBlock {
  enum class Goal : uint8_t { kNone, kAlways, kNever, kReach };
  Goal goal = Goal::kNone;
  std::vector<Condition> conditions;
  bool each_step = false;
  std::string goal_text;  // as messages name it: "always AB0!=5 AB0!=7 each step"
  int goal_line = 0;
  struct Input {
    Operand operand;  // a bit or a byte of the inputs
    int line;
  };
  std::vector<Input> free;  // none given: every input the list names but the held and the set ones
  int free_line = 0;        // the first line that gives one
  struct Held {
    Operand operand;
    int64_t value;
    int line;
  };
  std::vector<Held> fix;
  // How deep to look: runs of up to `within` passes; or, when within_micros is more than 0, runs of whole
  // passes until at least that much virtual time has passed (within_text as written, "10s").
  int64_t within = 10000;
  int64_t within_micros = 0;
  std::string within_text;
  int within_line = 0;
};

// The lines of a block, a reader for each of its commands, which the reader of scenario files finds in its
// table of commands: `words` are those after the command. On a mistake each returns false with the reason
// in `error`.
using BlockLine = bool (*)(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadFree(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadFix(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadAlways(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadNever(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadReach(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);
bool ReadWithin(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error);

// The goal from its conditions, as a line "always A0.0=1" gives it: `words` are the conditions, with
// "each step" after them or not.
bool ReadGoal(ProveBlock& block, ProveBlock::Goal goal, const std::vector<std::string_view>& words, int line,
              std::string& error);
bool AddFree(ProveBlock& block, std::string_view word, int line, std::string& error);
bool AddFix(ProveBlock& block, std::string_view word, int line, std::string& error);
// The bound of a block from a number of passes ("100") or a time ("10s"), as --within gives it.
bool SetWithin(ProveBlock& block, std::string_view word, std::string& error);

// What is wrong with a whole block once it is read: it has no goal.
inline constexpr std::string_view kNoGoal = "the prove block has no goal: always, never or reach, with its conditions";
// What is wrong with one of a block's `set` commands: it gives a free or a held input a value. The line and
// the reason; an empty reason when nothing is. A block made from the command line has lines 0, which its
// messages leave out.
ScenarioFault CheckSet(const ProveBlock& block, const Command& set);

}  // namespace scenario
