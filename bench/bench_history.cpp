// The debugger's history on the panel: one step back and one pass back at a depth of a million steps, and
// a step of a run with the history keeping it against one without a history. The "step" counter of the
// last is the time of one step, drawing into the screen model included, its pause not.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "panel/debugger.h"
#include "panel/editor.h"
#include "panel/frame.h"
#include "panel/history.h"
#include "panel/run_control.h"
#include "panel/session.h"
#include "panel/system_clock.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace {

// A simulation on the scripted console, in the run menu, its history as deep as asked: the list with
// something of every kind, an input flipped now and then as a person would.
struct Simulation {
  Simulation(int64_t depth, int64_t history_bytes) {
    session = std::make_unique<panel::Session>(console, clock, history_bytes);
    testing_support::LoadLines(testing_support::kMixedList, session->store);
    panel::SIM_INIT(*session);
    panel::DrawRunMenu(*session);
    for (int64_t i = 0; i < depth; ++i) {
      if (i % 997 == 0) panel::CHANGE_E(*session, 0, static_cast<int16_t>(i % 5));
      panel::StepForward(*session);
    }
  }
  con::ScriptedBackend keys;
  con::Console console{keys};
  panel::SystemClock clock;
  std::unique_ptr<panel::Session> session;
};

// From the newest moment `depth` steps into the run, one key back, the panel drawn again as it was then;
// the way back to the newest moment is not timed.
void Back(benchmark::State& state, uint8_t key) {
  Simulation sim(state.range(0), panel::kDefaultHistoryBytes);
  panel::Session& s = *sim.session;
  for (auto _ : state) {
    panel::DebuggerKey(s, key);
    state.PauseTiming();
    panel::DebuggerKey(s, 'O');
    state.ResumeTiming();
  }
  state.counters["kept_steps"] = static_cast<double>(s.history.head() - s.history.oldest());
}

void BM_StepBack(benchmark::State& state) { Back(state, 'K'); }
void BM_PassBack(benchmark::State& state) { Back(state, 'H'); }

// A step of a run at the newest moment, kept in the history or not.
void BM_RunStep(benchmark::State& state) {
  Simulation sim(0, state.range(0));
  panel::Session& s = *sim.session;
  for (auto _ : state) panel::StepForward(s);
  state.counters["step"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// 1,000,000 steps, and the depth just after a copy of the controller (245 copies of 4096 steps), where a
// step back runs the most steps again.
BENCHMARK(BM_StepBack)->Arg(1'000'000)->Arg(245 * panel::kSnapshotSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassBack)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunStep)->Arg(panel::kDefaultHistoryBytes)->Arg(0);

BENCHMARK_MAIN();
