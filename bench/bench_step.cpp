// One step of a statement list: with nobody listening, as a headless run takes it, and with the panel
// drawing into the screen model, as a run on the panel takes it, without its pause. The "step" counter of
// each is the time of one step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/clock.h"
#include "engine/memory.h"
#include "engine/step.h"
#include "panel/frame.h"
#include "panel/program_reset.h"
#include "panel/step_view.h"
#include "syntax/check.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace {

const std::vector<std::string> kLogic = {"UE0.0", "UNE0.1", "OM3.4",  "=A0.0", "UA0.0",  "ONE1.7",
                                         "SM2.2", "UM2.2",  "RA1.1",  "UNE0.2", "=M9.7", "BE"};
const std::vector<std::string> kTimerCounter = {"UE0.0", "LKT50.2", "SIT1",  "UT1",   "=A0.0",
                                                "LKZ500", "UNE0.3", "SZ2",   "UE0.0", "ZVZ2",
                                                "UE0.2",  "ZRZ3",   "UZ2",   "=A0.1", "BE"};
const std::vector<std::string> kBrackets = {"UE0.0", "U(",  "UE0.1", "OE0.2", ")",     "O(",    "UNE0.3", "ON(",
                                            "UM1.1", ")",   ")",     "O",     "UE0.4", "=A0.0", "BE"};

// The list through the line check into the store, the simulation started, two inputs on.
void Start(const std::vector<std::string>& lines) {
  static con::ScriptedBackend keys;
  con::Attach(keys);
  panel::ResetProgram();
  testing_support::LoadLines(lines);
  panel::StartOnPanel();
  engine::Plc.E_[0] = 1;
  engine::Plc.E_[2] = 1;
}

// A headless run takes its steps in bursts up to the next block end that takes effect, then finishes that
// step: the same here, one pass an iteration. The "step" counter is the time of one step.
void Headless(benchmark::State& state, const std::vector<std::string>* lines) {
  Start(*lines);
  int64_t steps = 0;
  for (auto _ : state) {
    const engine::Burst burst = engine::RunSteps(int64_t{1} << 16, nullptr);
    steps += burst.steps;
    if (burst.end == engine::StepEnd::kPassEnded) {
      engine::StepInstruction(nullptr);
      ++steps;
    }
  }
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(steps);
}

// A run on the panel takes one step at a time, each followed by its pause (not timed here).
void OnPanel(benchmark::State& state, const std::vector<std::string>* lines) {
  Start(*lines);
  for (auto _ : state) {
    engine::SIM_ANWEISUNG(&panel::View());
    benchmark::DoNotOptimize(engine::Plc.LASTAUSGANG);
  }
  state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(Headless, logic, &kLogic)->Name("BM_StepHeadless/logic");
BENCHMARK_CAPTURE(Headless, timer_counter, &kTimerCounter)->Name("BM_StepHeadless/timer_counter");
BENCHMARK_CAPTURE(Headless, brackets, &kBrackets)->Name("BM_StepHeadless/brackets");
BENCHMARK_CAPTURE(OnPanel, logic, &kLogic)->Name("BM_Step/logic");
BENCHMARK_CAPTURE(OnPanel, timer_counter, &kTimerCounter)->Name("BM_Step/timer_counter");
BENCHMARK_CAPTURE(OnPanel, brackets, &kBrackets)->Name("BM_Step/brackets");

BENCHMARK_MAIN();
