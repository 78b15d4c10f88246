#pragma once
// What the engine's tests share: a statement list put into a store through the real line check and
// compiled, a controller on a clock the test sets, a recording listener, and reading the controller back
// by operand names. Nothing here draws: the tests link the engine and the syntax alone.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "syntax/check.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"
#include "tests/support/memory_names.h"
#include "tests/support/step_recorder.h"

namespace engine_test {

// A fresh controller at program start on the fixed clock; a list loaded and started as a simulation
// starts; steps one at a time, heard by the recorder.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller.UseClock(clock);
    controller.SeedRandom(12345);
  }
  // The list loaded and the simulation started.
  void Start(const std::vector<std::string>& lines) {
    const std::string refused = testing_support::LoadLines(lines, store);
    if (!refused.empty()) ADD_FAILURE() << "the line check refuses " << refused;
    Restart();
  }
  // A new simulation of the store, on the same controller. The recorder forgets the indicators, as a new
  // panel shows none; the rest it heard, the printer bytes among them, it keeps.
  void Restart() {
    list = engine::CompiledList(store);
    controller.Start(list);
    recorder.ForgetShown();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) controller.SIM_ANWEISUNG(&recorder);
  }

  uint8_t& CellOf(std::string_view name) { return testing_support::CellNamed(Plc, name); }
  // What a name reads (testing_support::ReadNamed), or what list line n last reported of its operand and
  // its result ("scan3", "result3": 1 or 0, -1 when it has not run).
  int Read(std::string_view name) {
    if (name.substr(0, 4) == "scan") return recorder.Scan(std::stoi(std::string(name.substr(4))));
    if (name.substr(0, 6) == "result") return recorder.Result(std::stoi(std::string(name.substr(6))));
    return testing_support::ReadNamed(Plc, name);
  }

  testing_support::FixedClock clock;
  syntax::AWL_STORE store;
  engine::CompiledList list;
  engine::Controller controller;
  engine::PlcMemory& Plc = controller.memory;
  testing_support::StepRecorder recorder{&controller};
};

}  // namespace engine_test
