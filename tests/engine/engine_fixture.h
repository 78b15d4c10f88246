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
#include "tests/support/step_recorder.h"

namespace engine_test {

// A line as the store holds it once the line check has accepted it.
inline syntax::AWL_ENTRY Parse(std::string_view line) {
  const syntax::LineOutcome checked = syntax::CheckLine(syntax::AWTYP(line), {});
  if (!checked.stored()) ADD_FAILURE() << "the line check refuses " << line << " with " << checked.checked;
  return checked.entry;
}

// Tuesday 5 March 2024, 09:07:03 unless a test moves it.
class FixedClock : public engine::ClockSource {
 public:
  engine::LocalTime Now() override { return time; }
  engine::LocalTime time{2024, 3, 5, 2, 9, 7, 3, 10, 2};
};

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

  // A cell by its operand name: "E0.0", "A3.7", "M127.6".
  uint8_t& CellOf(std::string_view name) {
    const size_t dot = name.find('.');
    const int segment = std::stoi(std::string(name.substr(1, dot - 1)));
    const int bit = std::stoi(std::string(name.substr(dot + 1)));
    return *engine::CellOf(Plc, name[0], segment, bit);
  }
  // What a name reads: a cell ("A0.0"), a timer's value or base ("T1", "TB1"), a counter ("Z2"), the
  // accumulator ("AKKU", "AKKUB"), the step pointer and bracket level ("AKTAW", "KLAMMERN"), or what list
  // line n last reported of its operand and its result ("scan3", "result3": 1 or 0, -1 when it has not run).
  int Read(std::string_view name) {
    auto number = [&](size_t from) { return std::stoi(std::string(name.substr(from))); };
    if (name == "AKKU") return Plc.AKKU.VALUE;
    if (name == "AKKUB") return Plc.AKKU.BASE;
    if (name == "AKTAW") return Plc.AKTAW;
    if (name == "KLAMMERN") return Plc.KLAMMERN;
    if (name.substr(0, 4) == "scan") return recorder.Scan(number(4));
    if (name.substr(0, 6) == "result") return recorder.Result(number(6));
    if (name.substr(0, 2) == "TB") return Plc.T_[number(2)].BASE;
    if (name[0] == 'T') return Plc.T_[number(1)].VALUE;
    if (name[0] == 'Z') return Plc.Z_[number(1)];
    return CellOf(name);
  }

  FixedClock clock;
  syntax::AWL_STORE store;
  engine::CompiledList list;
  engine::Controller controller;
  engine::PlcMemory& Plc = controller.memory;
  testing_support::StepRecorder recorder{&controller};
};

}  // namespace engine_test
