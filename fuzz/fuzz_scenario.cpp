// Arbitrary bytes as a scenario file against a fixed list: read, and when they read as a scenario, every
// test run and every prove block proved. Nothing may crash or hang (each test is bounded by a small step limit, as --max-steps bounds
// it), and every mistake and every failure must name its line. The same bytes go through the readers of
// operands, of times and of the clock, which the command line and the scenario files share.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/number.h"
#include "cli/prove_run.h"
#include "cli/scenario_run.h"
#include "scenario/duration.h"
#include "scenario/operand.h"
#include "scenario/prove_block.h"
#include "scenario/scenario.h"
#include "syntax/check.h"
#include "syntax/store.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// A list with something for every kind of check: the printer echo, a timer, a counter, brackets, the second
// marker, and the halt when E0.4 is on.
syntax::AWL_STORE LoadList() {
  const char* lines[] = {"ONE0.0", "SM127.0", "UE0.0", "=A0.0", "UE0.1",  "LKT3.1", "SIT1", "UT1",    "=A0.1",
                         "UE0.2",  "ZVZ2",    "U(",    "UE0.3", "OM127.6", ")",     "=A0.7", "UE0.4", "SM127.2", "BE"};
  syntax::AWL_STORE store;
  syntax::CheckState state;
  for (const char* line : lines) {
    const syntax::LineOutcome checked = syntax::CheckLine(syntax::AWTYP(line), state);
    Require(checked.stored());
    state = checked.after;
    store.AWL[++store.ANZAW] = checked.entry;
  }
  return store;
}

// "fuzz.test:LINE: " with LINE a line of the file.
void RequireLine(const std::string& message, int lines) {
  constexpr std::string_view kFile = "fuzz.test:";
  Require(message.compare(0, kFile.size(), kFile) == 0);
  const size_t at = message.find(':', kFile.size());
  uint64_t line = 0;
  const std::string_view digits = std::string_view(message).substr(kFile.size(), at - kFile.size());
  Require(at != std::string::npos &&
          base::ReadDecimal(digits, static_cast<uint64_t>(lines), line) == base::Decimal::kNumber);
  Require(line >= 1 && message.compare(at, 2, ": ") == 0);
}

void Scenario(const syntax::AWL_STORE& store, std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const scenario::Scenario s = scenario::ParseScenario(text, "fuzz.test", true);
  for (const scenario::ScenarioFault& fault : s.faults) RequireLine(scenario::FaultMessage(s, fault), lines);
  if (!s.usable()) return;
  for (const scenario::ScenarioTest& test : s.tests) {
    if (test.prove) {
      // A proof bounded as the step limit bounds a test: a few passes, a few states.
      scenario::ScenarioTest bounded = test;
      scenario::ProveBlock block = *test.prove;
      block.within = std::min<int64_t>(block.within, 20);
      bounded.prove = &block;
      cli::ProveSettings settings;
      settings.max_states = 2000;
      const cli::ProveOutcome proved = cli::RunProveBlock(store, s, bounded, settings, {});
      Require(!proved.outcome.interrupted);
      // Every answer, failing or not, names the line of the block's goal.
      Require(!proved.outcome.failures.empty() || !proved.outcome.notes.empty());
      for (const std::string& failure : proved.outcome.failures) RequireLine(failure, lines);
      for (const std::string& note : proved.outcome.notes) RequireLine(note, lines);
      continue;
    }
    const cli::TestOutcome outcome = cli::RunTest(store, s, test, 2000, {});
    Require(!outcome.interrupted);
    for (const std::string& failure : outcome.failures) RequireLine(failure, lines);
  }
}

// An operand that reads names itself the same way, and its value is in its range.
void OperandAndClock(std::string_view text) {
  scenario::Operand operand;
  std::string error;
  if (scenario::ParseOperand(text, operand, error)) {
    scenario::Operand again;
    Require(scenario::ParseOperand(scenario::NameOf(operand), again, error));
    Require(scenario::NameOf(again) == scenario::NameOf(operand));
    const engine::PlcMemory memory;
    const int64_t value = scenario::ValueOf(memory, operand);
    Require(value >= 0 && value <= scenario::MaxValue(operand));
  } else {
    Require(!error.empty());
  }
  // A time that reads is exact and in range, and reads back as the same time in microseconds.
  int64_t micros = -1;
  if (scenario::ParseDuration(text, micros, error)) {
    Require(micros >= 0 && micros <= scenario::kMostMicros);
    int64_t again = -1;
    const std::string in_ms = std::to_string(micros / 1000) + "." + std::to_string(1000 + micros % 1000).substr(1) + "ms";
    Require(scenario::ParseDuration(in_ms, again, error) && again == micros);
    Require(scenario::ParseDuration(scenario::DurationText(micros), again, error) && again == micros);
  } else {
    Require(!error.empty());
  }
  int64_t seconds = 0;
  if (scenario::ParseClock(text, seconds, error)) {
    Require(seconds >= -30610224000 && seconds < 253402300800);  // 1000-01-01 to 9999-12-31
  } else {
    Require(!error.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const syntax::AWL_STORE store = LoadList();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Scenario(store, text);
  OperandAndClock(text);
  return 0;
}
