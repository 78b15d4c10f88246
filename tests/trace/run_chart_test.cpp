// A run's chart as the run goes: each pass (or step) holds what the memory held at the end of the step
// that ended it, a step at its time and a pass at the moment a message names its end, the moment a
// failure is drawn at comes last, and the rows a list writes or a user names are the ones drawn.
#include "trace/run_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/memory.h"
#include "scenario/headless_run.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace {

using chart::Axis;

syntax::AWL_STORE Load(const std::vector<std::string>& lines) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(lines, store), "");
  return store;
}

std::vector<trace::ChartOperand> Rows(const std::string& list) {
  std::vector<trace::ChartOperand> rows;
  std::string error;
  EXPECT_TRUE(trace::ParseChartOperands(list, rows, error)) << error;
  return rows;
}

// One sample as the chart holds it: its unit, its time and every row's value.
struct Sampled {
  int64_t unit, ticks;
  std::vector<chart::Value> values;
  bool operator==(const Sampled&) const = default;
};

std::vector<Sampled> SamplesOf(const chart::Chart& chart) {
  std::vector<Sampled> out;
  const chart::Columns columns = chart.Fit(chart::kMaxColumns);
  EXPECT_EQ(columns.units_per_column, 1);
  for (size_t i = 0; i < columns.size(); ++i) {
    Sampled s{columns.spans[i].first, columns.spans[i].first_ticks, {}};
    for (size_t r = 0; r < chart.rows().size(); ++r) s.values.push_back(columns.at(r, i).first);
    out.push_back(s);
  }
  return out;
}

std::vector<chart::Value> ValuesNow(const engine::PlcMemory& memory, const std::vector<trace::ChartOperand>& rows) {
  std::vector<chart::Value> values;
  for (const trace::ChartOperand& r : rows) values.push_back(r.accumulator ? memory.AKKU.VALUE : ValueOf(memory, r.operand));
  return values;
}

std::string Shown(const std::vector<Sampled>& samples) {
  std::string s;
  for (const Sampled& x : samples) {
    s += std::to_string(x.unit) + "@" + std::to_string(x.ticks) + ":";
    for (chart::Value v : x.values) s += " " + std::to_string(v);
    s += "\n";
  }
  return s;
}

// The chart of a run against the run taken one step at a time: a pass is what the memory holds after the
// step in which it ended, at the time that step began (when a message says the pass ended), or at the
// end of the step of the halt; a run that stops at a pass end shows its last pass as it stands, one that
// ends inside a pass shows that pass as far as it ran, at the time of its last step, and labels it; a step
// is what it leaves behind, at its time. The list moves outputs, a timer, a counter, the accumulator and
// the system markers, and one halts.
TEST(RunChartTest, APassIsWhatTheStepThatEndedItLeft) {
  const std::vector<std::string> halting = {"UE0.0", "ZVZ1", "UZ1", "=A0.0", "LKZ3", "UM127.7", "SM127.2", "BE"};
  // Instruction 1 loads the accumulator that the block end leaves at 2: a pass shows 1.
  const std::vector<std::string> first_loads = {"LKZ1", "UE0.0", "=A0.0", "LKZ2", "BE"};
  const struct {
    const char* name;
    std::vector<std::string> list;
    Axis::Unit unit;
    int64_t passes, steps;  // the run: so many passes, or else steps
    const char* rows;
  } cases[] = {
      {"passes to a pass end", testing_support::kMixedList, Axis::Unit::kPass, 25, 0, "A0.0,A0.1,T3,Z4,AKKU,M127.7,M127.5"},
      {"steps into a pass", testing_support::kMixedList, Axis::Unit::kPass, 0, 500, "A0.0,T3,Z4,M127.7"},
      {"by steps", testing_support::kMixedList, Axis::Unit::kStep, 0, 300, "A0.0,A0.1,T3,AKKU"},
      {"instruction 1 in the step of the pass end", first_loads, Axis::Unit::kPass, 0, 23, "AKKU,A0.0"},
      // Passes end in steps 5, 9, 13, ...: the step after which it stops ran line 1 of pass 4 alone, which
      // pass 3 shows, as the trace does.
      {"right after the step that ended a pass", first_loads, Axis::Unit::kPass, 0, 13, "AKKU,A0.0"},
      {"one step into a pass", first_loads, Axis::Unit::kPass, 0, 14, "AKKU,A0.0"},
      {"inside the first pass", first_loads, Axis::Unit::kPass, 0, 3, "AKKU,A0.0"},
      {"to the halt", halting, Axis::Unit::kPass, 10, 0, "A0.0,Z1,M127.2,AKKU"},
      {"by steps to the halt", halting, Axis::Unit::kStep, 10, 0, "A0.0,Z1,M127.7"},
  };
  for (const auto& c : cases) {
    const syntax::AWL_STORE store = Load(c.list);
    scenario::RunSettings settings;
    settings.speed = 61;
    const std::vector<trace::ChartOperand> rows = Rows(c.rows);
    trace::RunChart drawn(rows, c.unit, settings.speed);
    scenario::HeadlessRun run(store, settings, &drawn);
    drawn.Read(run.controller().memory);
    run.Start();
    run.controller().memory.E_[0] = 1;
    if (c.passes > 0)
      run.Passes(c.passes);
    else
      run.Steps(c.steps);
    drawn.Ended();

    // The same run one step at a time.
    scenario::HeadlessRun alone(store, settings, nullptr);
    alone.Start();
    alone.controller().memory.E_[0] = 1;
    std::vector<Sampled> expected;
    int64_t pass_end_step = 0;  // the step in which the last pass ended
    while (alone.steps() < run.steps() && !alone.halted()) {
      const int64_t passes = alone.passes();
      alone.Steps(1);
      const int64_t ticks = alone.steps() * scenario::StepUnits(settings.speed);
      const std::vector<chart::Value> values = ValuesNow(alone.controller().memory, rows);
      if (c.unit == Axis::Unit::kStep) {
        expected.push_back({alone.steps(), ticks, values});
      } else if (alone.passes() > passes) {
        expected.push_back(
            {alone.passes(), alone.halted() ? ticks : ticks - scenario::StepUnits(settings.speed), values});
        pass_end_step = alone.steps();
      }
    }
    const int64_t now = run.steps() * scenario::StepUnits(settings.speed);
    const std::vector<chart::Value> values = ValuesNow(run.controller().memory, rows);
    const bool under_way =
        c.unit == Axis::Unit::kPass && !run.at_pass_end() && !run.halted() && run.steps() > pass_end_step;
    if (c.unit == Axis::Unit::kPass && run.at_pass_end()) expected.push_back({run.passes(), now, values});
    if (under_way) expected.push_back({run.passes() + 1, now, values});
    ASSERT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(Shown(SamplesOf(drawn.chart())), Shown(expected)) << c.name;
    EXPECT_EQ(drawn.chart().label_last, under_way) << c.name;
  }
}

// The moment a failure is drawn at is the chart's last unit: nothing before the first step, the pass
// that has just ended as it stands, the pass under way as it stands inside it, the halt as drawn; only the
// rows asked for, and the last 60 passes of a long run. Values set between passes do not reach back into
// the pass before them.
TEST(RunChartTest, TheMomentOfAFailureComesLast) {
  const syntax::AWL_STORE store = Load({"UE0.0", "ZVZ1", "UE0.1", "SM127.2", "BE"});
  const std::vector<trace::ChartOperand> rows = Rows("Z1,E0.0,AKKU");
  trace::RunChart recorded(rows, Axis::Unit::kPass, 100, trace::kFailurePasses);
  scenario::HeadlessRun run(store, {}, &recorded);
  recorded.Read(run.controller().memory);
  engine::PlcMemory& memory = run.controller().memory;
  run.Start();
  const std::vector<trace::ChartOperand> counter = Rows("Z1");
  EXPECT_FALSE(recorded.UpToNow(counter)) << "no step yet";

  memory.E_[0] = 1;
  run.Passes(3);
  auto now = recorded.UpToNow(counter);
  ASSERT_TRUE(now);
  ASSERT_EQ(now->rows().size(), 1u);
  EXPECT_EQ(now->rows()[0].name, "Z1");
  // Five lines: pass 1 ends in step 5, at the end of step 4, each later one four steps on; pass 3 at the
  // cut, in step 13.
  EXPECT_EQ(Shown(SamplesOf(*now)), Shown({{1, 4, {1}}, {2, 8, {2}}, {3, 12, {3}}})) << "the cut as it stands";

  // A value set at the pass end: the pass before it keeps what it had.
  recorded.Stopped();
  memory.E_[0] = 0;
  run.Steps(3);
  now = recorded.UpToNow(Rows("E0.0,Z1"));
  ASSERT_TRUE(now);
  EXPECT_EQ(Shown(SamplesOf(*now)),
            Shown({{1, 4, {1, 1}}, {2, 8, {1, 2}}, {3, 12, {1, 3}}, {4, 15, {0, 3}}}))
      << "pass 4 under way, after step 15";

  memory.E_[0] = 1;
  run.Passes(97);
  now = recorded.UpToNow(counter);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->first_unit(), 41);
  EXPECT_EQ(now->last_unit(), 100);

  memory.E_[1] = 1;
  EXPECT_EQ(run.Passes(5), scenario::HeadlessRun::End::kHalted);
  now = recorded.UpToNow(counter);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->last_unit(), run.passes()) << "the halt's pass, and nothing after it";
}

// What a failed operand depends on, one level: what the lines that write it read, back to the logic reset
// before each, a timer or counter among them; each once, in the order of the list, the operand itself not.
TEST(RunChartTest, WhatAnOperandDependsOn) {
  const struct {
    std::vector<std::string> list;
    const char* operand;
    const char* depends_on;  // as a chart's rows
  } cases[] = {
      // The textbook on-delay: the lamp waits on the timer, which its input starts.
      {{"UE0.0", "LKT20.1", "SIT1", "UT1", "=A0.0", "BE"}, "A0.0", "T1"},
      {{"UE0.0", "LKT20.1", "SIT1", "UT1", "=A0.0", "BE"}, "T1", "E0.0"},
      // A latch: set, reset and the output itself, which is no row of its own dependence.
      {{"UE0.0", "OA0.0", "UNE0.1", "=A0.0", "BE"}, "A0.0", "E0.0,E0.1"},
      {{"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"}, "A0.0", "E0.0,E0.1"},
      // Brackets, and a second output of the same result.
      {{"UE0.0", "U(", "UE0.1", "OM3.0", ")", "=A0.1", "=A0.0", "BE"}, "A0.0", "E0.0,E0.1,M3.0"},
      // Only the lines that write it: the other network is none of its.
      {{"UE0.2", "=A0.1", "UE0.0", "UZ2", "=A0.0", "BE"}, "A0.0", "E0.0,Z2"},
      {{"UE0.0", "ZVZ2", "UE0.1", "RZ2", "BE"}, "Z2", "E0.0,E0.1"},
      // A byte: whatever writes a bit of it.
      {{"UE0.0", "=A0.0", "UE0.1", "=A0.3", "UE0.2", "=A1.0", "BE"}, "AB0", "E0.0,E0.1"},
      {{"UE0.0", "=A0.1", "BE"}, "A0.0", ""},
      {{"UE0.0", "=A0.0", "BE"}, "E0.0", ""},
  };
  for (const auto& c : cases) {
    scenario::Operand operand;
    std::string error;
    ASSERT_TRUE(scenario::ParseOperand(c.operand, operand, error)) << error;
    std::string names;
    for (const trace::ChartOperand& row : trace::DependenciesOf(Load(c.list), operand))
      names += (names.empty() ? "" : ",") + trace::RowName(row);
    EXPECT_EQ(names, c.depends_on) << c.operand << " of " << testing::PrintToString(c.list);
  }
}

TEST(RunChartTest, TheOperandsOfAChart) {
  const struct {
    const char* list;
    const char* names;  // as the rows are named, or the mistake
    bool good;
  } cases[] = {
      {"A0.0,AB0,T1,Z2,AKKU,E3.7,MB127", "A0.0 AB0 T1 Z2 AKKU E3.7 MB127", true},
      {"", "", true},
      {"A0.0,,T1", "an operand is missing", false},
      {"A0.0,", "an operand is missing", false},
      {"AKKU2", "'AKKU2' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)", false},
      {"T64", "'T64': 64 is out of range for timers (0 to 63)", false},
      {"Q1", "'Q1' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)",
       false},
  };
  for (const auto& c : cases) {
    std::vector<trace::ChartOperand> rows;
    std::string error;
    ASSERT_EQ(trace::ParseChartOperands(c.list, rows, error), c.good) << c.list;
    std::string names;
    for (const trace::ChartOperand& r : rows) names += (names.empty() ? "" : " ") + trace::RowName(r);
    EXPECT_EQ(c.good ? names : error, c.names) << c.list;
  }

  // What a list writes, outputs first, each once; not what it only reads, nor inputs, timers, counters.
  const syntax::AWL_STORE store =
      Load({"UE0.0", "=M3.1", "SA0.2", "UA1.0", "=E0.5", "RA0.2", "SM127.2", "LKT5.1", "SIT3", "RT3", "ZVZ1",
            "=A0.0", "BE"});
  std::string names;
  for (const trace::ChartOperand& r : trace::WrittenOperands(store)) names += trace::RowName(r) + " ";
  EXPECT_EQ(names, "A0.0 A0.2 M3.1 M127.2 ");
}

}  // namespace
