// One step of a statement list without its pause, panel drawing into the screen model included.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "engine/step.h"
#include "engine/timers.h"
#include "syntax/awl.h"
#include "syntax/store.h"

namespace {

syntax::AWL_ENTRY Entry(const char* op, const char* operand = "", int segment = -1, int bit = -1) {
  syntax::AWL_ENTRY e;
  e.OP.assign(op);
  e.OPERAND.assign(operand);
  e.SEGMENT = static_cast<int16_t>(segment);
  e.BITNO = static_cast<int16_t>(bit);
  return e;
}

engine::LocalTime FixedTime() { return {2024, 3, 5, 2, 9, 7, 3, 10, 2}; }

void RunList(benchmark::State& state, const std::vector<syntax::AWL_ENTRY>& list) {
  static con::ScriptedBackend keys;
  con::Attach(keys);
  syntax::ResetStore();
  for (const auto& e : list) syntax::Store.AWL[++syntax::Store.ANZAW] = e;
  engine::ResetEngine();
  engine::CLOCK.now = FixedTime;
  engine::PlcReset();
  engine::Window = {syntax::Store.ANZAW >= 15, 1, static_cast<uint16_t>(std::min<int>(14, syntax::Store.ANZAW))};
  engine::Plc.E_[0] = 1;
  engine::Plc.E_[2] = 1;
  for (auto _ : state) {
    engine::SIM_STEP();
    benchmark::DoNotOptimize(engine::Plc.LASTAUSGANG);
  }
  state.SetItemsProcessed(state.iterations());
}

void Logic(benchmark::State& state) {
  RunList(state, {Entry("U", "E", 0, 0), Entry("UN", "E", 0, 1), Entry("O", "M", 3, 4), Entry("=", "A", 0, 0),
                  Entry("U", "A", 0, 0), Entry("ON", "E", 1, 7), Entry("S", "M", 2, 2), Entry("U", "M", 2, 2),
                  Entry("R", "A", 1, 1), Entry("UN", "E", 0, 2), Entry("=", "M", 9, 7), Entry("BE")});
}

void TimerCounter(benchmark::State& state) {
  RunList(state, {Entry("U", "E", 0, 0), Entry("L", "KT", 50, 2), Entry("SI", "T", 1), Entry("U", "T", 1),
                  Entry("=", "A", 0, 0), Entry("L", "KZ", 500), Entry("UN", "E", 0, 3), Entry("S", "Z", 2),
                  Entry("U", "E", 0, 0), Entry("ZV", "Z", 2), Entry("U", "E", 0, 2), Entry("ZR", "Z", 3),
                  Entry("U", "Z", 2), Entry("=", "A", 0, 1), Entry("BE")});
}

void Brackets(benchmark::State& state) {
  RunList(state, {Entry("U", "E", 0, 0), Entry("U("), Entry("U", "E", 0, 1), Entry("O", "E", 0, 2), Entry(")"),
                  Entry("O("), Entry("UN", "E", 0, 3), Entry("ON("), Entry("U", "M", 1, 1), Entry(")"),
                  Entry(")"), Entry("O"), Entry("U", "E", 0, 4), Entry("=", "A", 0, 0), Entry("BE")});
}

}  // namespace

BENCHMARK(Logic)->Name("BM_Step/logic");
BENCHMARK(TimerCounter)->Name("BM_Step/timer_counter");
BENCHMARK(Brackets)->Name("BM_Step/brackets");

BENCHMARK_MAIN();
