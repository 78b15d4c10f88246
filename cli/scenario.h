#pragma once
// A scenario file: tests of a statement list, each on a fresh controller, that set values, run passes or
// steps and check outputs, markers, timers, counters and the printer bytes on virtual time. The reader
// turns the text into tests whose every command is checked already, so that running them can only fail
// by what the list does; every mistake is reported with its line.
//
//   list latch.awl                  the list under test, relative to the scenario file
//   speed 100 | clock ... | seed 1  for every test, or at the start of one test for that test
//   test "NAME"                     a test runs up to the next one
//   set E0.0=1 EB1=129 T1=5 Z2=7    values changed before the next step
//   pass [N] | step [N]             run to the end of the next N passes, or N steps
//   expect A0.0=1 T1<5 ...          check now
//   expect printer 129 1            the printer bytes since the test began or since the last printer check
//   expect halted                   the halt marker ended the list
//   hold COND... for N passes [each step] | for N steps
//   until COND... within N passes | within N steps
//   prove "NAME"                    a question about every input sequence instead (prove_block.h)
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/headless_run.h"
#include "cli/operand.h"
#include "prove/goal.h"

namespace cli {

// The comparisons of conditions, the same in a test's checks and in a proof's goal.
using Comparison = prove::Comparison;

// OPERAND OP NUMBER, as "A0.0=1" or "T1<5".
struct Condition {
  Operand operand;
  Comparison comparison = Comparison::kEqual;
  int64_t value = 0;
};
bool Holds(const Condition& condition, int64_t value);
// A condition of the command `command`; a mistake comes back whole, as "expect A0.0: the value ...".
bool ParseCondition(std::string_view word, std::string_view command, Condition& out, std::string& error);

struct Command {
  enum class Kind : uint8_t { kSet, kPass, kStep, kExpect, kExpectPrinter, kExpectHalted, kHold, kUntil };
  Kind kind = Kind::kPass;
  int line = 0;
  // The command as failure messages name it: "pass 3", "expect A0.0=1 T1<5", "hold A0.0=1".
  std::string text;
  std::vector<std::pair<Operand, int64_t>> sets;
  std::vector<Condition> conditions;
  std::vector<uint8_t> bytes;  // expect printer
  int64_t count = 1;           // passes or steps to run
  // hold and until: counted in steps rather than passes; checked after every step and at every pass end
  // on the way, rather than at pass ends alone (a hold in passes "each step" is checked so too).
  bool in_steps = false;
  bool every_step = false;
};

struct ProveBlock;

struct ScenarioTest {
  std::string name;
  int line = 0;
  RunSettings settings;  // the file's, with the test's own in place; max_steps is the command's
  std::vector<Command> commands;
  // A prove block: its question, which is answered by a proof (prove_run.h); its commands are the sets
  // it starts from.
  std::shared_ptr<const ProveBlock> prove;
};

struct ScenarioFault {
  int line;  // from 1; 0: the file itself
  std::string what;
};

struct Scenario {
  std::string path;  // as given, for messages; empty for one made from the command line, which has no lines
  std::string list;  // as written in the file; empty when it names none
  int list_line = 0;
  std::vector<ScenarioTest> tests;
  std::vector<ScenarioFault> faults;  // in the order of their lines
  bool usable() const { return faults.empty(); }
};

// Reads the text of a scenario file. `list_given`: the list comes from elsewhere (--list), so a file
// that names none is no mistake.
Scenario ParseScenario(std::string_view text, const std::string& path, bool list_given);

// Reads the file; one that cannot be read is a fault of line 0 with the reason in plain words.
Scenario ReadScenarioFile(const std::string& path, bool list_given);

// "FILE:LINE: what is wrong", or "FILE: reason" for the file itself.
std::string FaultMessage(const Scenario& scenario, const ScenarioFault& fault);

// The largest count a command takes: a step limit cuts every run long before it.
inline constexpr int64_t kMaxCount = int64_t{1} << 62;

}  // namespace cli
