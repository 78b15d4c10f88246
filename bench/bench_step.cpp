// One step of a statement list: with nobody listening, as a headless run takes it, the same counted line
// by line, as a run with coverage takes it, and with the panel drawing into the screen model, as a run on
// the panel takes it, without its pause. The "step" counter of
// each is the time of one step. Then what a proof does with controllers besides stepping them: copying,
// comparing and hashing one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "engine/tally.h"
#include "panel/frame.h"
#include "panel/session.h"
#include "panel/system_clock.h"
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

syntax::AWL_STORE StoreOf(const std::vector<std::string>& lines) {
  syntax::AWL_STORE store;
  testing_support::LoadLines(lines, store);
  return store;
}

benchmark::Counter PerStep(int64_t steps) {
  return benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A headless run takes its steps in bursts across pass ends, on the controller's virtual clock at speed
// 100: the same here, a burst of 65536 steps an iteration. The "step" counter is the time of one step.
// `tally`: the steps counted line by line as they go, as a run with coverage takes them.
void RunHeadless(benchmark::State& state, const std::vector<std::string>& lines, engine::LineTally* tally) {
  const engine::CompiledList list(StoreOf(lines));
  engine::Controller controller;
  controller.UseVirtualClock(engine::kDefaultStartSeconds, 100);
  controller.Start(list);
  controller.memory.E_[0] = 1;
  controller.memory.E_[2] = 1;
  int64_t steps = 0;
  for (auto _ : state) steps += controller.Run(int64_t{1} << 16, INT64_MAX, nullptr, tally).steps;
  state.counters["step"] = PerStep(steps);
  state.SetItemsProcessed(steps);
}

void Headless(benchmark::State& state, const std::vector<std::string>* lines) { RunHeadless(state, *lines, nullptr); }

void Counting(benchmark::State& state, const std::vector<std::string>* lines) {
  auto tally = std::make_unique<engine::LineTally>();
  RunHeadless(state, *lines, tally.get());
  benchmark::DoNotOptimize(tally->at[1].executed);
}

// A run on the panel takes one step at a time, each followed by its pause (not timed here).
void OnPanel(benchmark::State& state, const std::vector<std::string>* lines) {
  con::ScriptedBackend keys;
  con::Console console(keys);
  panel::SystemClock clock;
  auto session = std::make_unique<panel::Session>(console, clock);
  session->store = StoreOf(*lines);
  panel::StartOnPanel(*session);
  engine::Controller& controller = session->controller;
  controller.memory.E_[0] = 1;
  controller.memory.E_[2] = 1;
  for (auto _ : state) {
    controller.SIM_ANWEISUNG(&session->view);
    benchmark::DoNotOptimize(controller.memory.LASTAUSGANG);
  }
  state.counters["step"] = PerStep(state.iterations());
  state.SetItemsProcessed(state.iterations());
}

// A controller some way into a run of the timer and counter list, for the benchmarks of its value.
engine::Controller Running(const engine::CompiledList& list) {
  engine::Controller controller;
  controller.UseVirtualClock(engine::kDefaultStartSeconds, 100);
  controller.Start(list);
  controller.memory.E_[0] = 1;
  controller.Run(12345, INT64_MAX);
  return controller;
}

void BM_CopyController(benchmark::State& state) {
  const engine::CompiledList list(StoreOf(kTimerCounter));
  const engine::Controller original = Running(list);
  for (auto _ : state) {
    engine::Controller copy = original;
    benchmark::DoNotOptimize(&copy);
    benchmark::ClobberMemory();
  }
}

void BM_CompareControllers(benchmark::State& state) {
  const engine::CompiledList list(StoreOf(kTimerCounter));
  const engine::Controller a = Running(list);
  const engine::Controller b = a;
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}

void BM_HashController(benchmark::State& state) {
  const engine::CompiledList list(StoreOf(kTimerCounter));
  const engine::Controller controller = Running(list);
  for (auto _ : state) benchmark::DoNotOptimize(controller.Hash());
}

}  // namespace

BENCHMARK_CAPTURE(Headless, logic, &kLogic)->Name("BM_StepHeadless/logic");
BENCHMARK_CAPTURE(Headless, timer_counter, &kTimerCounter)->Name("BM_StepHeadless/timer_counter");
BENCHMARK_CAPTURE(Headless, brackets, &kBrackets)->Name("BM_StepHeadless/brackets");
BENCHMARK_CAPTURE(Counting, logic, &kLogic)->Name("BM_StepCounting/logic");
BENCHMARK_CAPTURE(Counting, timer_counter, &kTimerCounter)->Name("BM_StepCounting/timer_counter");
BENCHMARK_CAPTURE(Counting, brackets, &kBrackets)->Name("BM_StepCounting/brackets");
BENCHMARK_CAPTURE(OnPanel, logic, &kLogic)->Name("BM_Step/logic");
BENCHMARK_CAPTURE(OnPanel, timer_counter, &kTimerCounter)->Name("BM_Step/timer_counter");
BENCHMARK_CAPTURE(OnPanel, brackets, &kBrackets)->Name("BM_Step/brackets");
BENCHMARK(BM_CopyController);
BENCHMARK(BM_CompareControllers);
BENCHMARK(BM_HashController);

BENCHMARK_MAIN();
