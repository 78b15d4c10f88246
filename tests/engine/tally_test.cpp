// The tally a burst keeps of its steps, line by line: it must say what the steps report, whether anybody
// listens or not, and count a change of a cell against what the cell held, whoever had put that there.
#include <gtest/gtest.h>

#include <memory>

#include "engine/tally.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

// The tally as a host would keep it from the reports alone: each line shown with its two states, each block
// end that took effect on the line after the last one shown, and each write that changed a cell, against a
// copy of the cells kept from the writes heard and from the host's own sets.
class TallyFromReports final : public engine::StepObserver {
 public:
  explicit TallyFromReports(const engine::PlcMemory& start) : cells(start) {}

  void LineExecuted(int16_t line, bool scan, bool result) override {
    engine::LineCounts& c = tally.at[line];
    ++c.executed;
    c.scanned += scan;
    c.results += result;
    next_ = line + 1;
  }
  void PassEnded() override { BlockEnd(); }
  void Halted() override { BlockEnd(); }
  void CellWritten(char area, int16_t segment, int16_t bit, bool state, int16_t line) override {
    uint8_t* cell = engine::CellOf(cells, area, segment, bit);
    // The random, second and pass markers change by themselves, at a block end or as the clock is read;
    // no line of the mixed list writes them.
    const bool by_themselves = area == 'M' && segment == 127 && bit >= 5;
    if (!by_themselves && (*cell != 0) != state) ++tally.at[line].changes;
    *cell = state;
  }

  engine::LineTally tally;
  engine::PlcMemory cells;

 private:
  void BlockEnd() {
    ++tally.at[next_].block_ends;
    next_ = 1;
  }
  int next_ = 1;
};

using TallyTest = EngineTest;

TEST_F(TallyTest, SaysWhatTheStepsReportListenedToOrNot) {
  Start(testing_support::kMixedList);
  engine::Controller quiet = controller;
  auto heard = std::make_unique<TallyFromReports>(Plc);
  auto counted = std::make_unique<engine::LineTally>();
  auto counted_quietly = std::make_unique<engine::LineTally>();
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int burst = 0; burst < 300; ++burst) {
    // Between bursts the host flips inputs, and now and then an output or a marker the list writes, so that
    // a write finds a value the list did not put there.
    const int flips[] = {static_cast<int>(next(8)), engine::CellIndex('A', 0, 1), engine::CellIndex('M', 10, 0)};
    for (int i = 0; i < (burst % 5 == 0 ? 3 : 1); ++i) {
      for (engine::PlcMemory* memory : {&Plc, &quiet.memory, &heard->cells}) memory->Cell(flips[i]) ^= 1;
    }
    const int64_t steps = next(90) + 1, passes = next(3) + 1;
    const engine::Burst loud = controller.Run(steps, passes, heard.get(), counted.get());
    const engine::Burst silent = quiet.Run(steps, passes, nullptr, counted_quietly.get());
    ASSERT_EQ(loud.steps, silent.steps);
  }
  EXPECT_TRUE(*counted == heard->tally);
  EXPECT_TRUE(*counted_quietly == *counted);
  // The run went everywhere: the conditional block end both ways, every line shown or ended on.
  const int beb = 35;
  EXPECT_GT(counted->at[beb].executed, 0);
  EXPECT_GT(counted->at[beb].block_ends, 0);
  int64_t changes = 0;
  for (int line = 1; line <= list.count(); ++line) {
    EXPECT_GT(counted->at[line].executed + counted->at[line].block_ends, 0) << line;
    changes += counted->at[line].changes;
  }
  EXPECT_GT(changes, 0);
}

// A conditional block end taken and not, and the halt: a block end that takes effect is counted on its own
// line, the halting one too, and the steps in between as they show.
TEST_F(TallyTest, BlockEndsAndTheHalt) {
  Start({"UE0.0", "BEB", "=M127.2", "BE"});
  engine::LineTally tally;
  CellOf("E0.0") = 1;
  controller.Run(5, INT64_MAX, nullptr, &tally);  // line 1, then four times the block end and line 1 again
  // The block end still finds the result of line 1 with E0.0 on, and takes effect once more.
  CellOf("E0.0") = 0;
  EXPECT_EQ(controller.Run(100, INT64_MAX, nullptr, &tally).end, engine::StepEnd::kHalted);

  EXPECT_TRUE((tally.at[1] == engine::LineCounts{6, 5, 5, 0, 0}));
  // Not taken, it runs as a plain step whose result is true; taken, it shows nothing.
  EXPECT_TRUE((tally.at[2] == engine::LineCounts{1, 0, 1, 5, 0}));
  EXPECT_TRUE((tally.at[3] == engine::LineCounts{1, 0, 1, 0, 1}));
  EXPECT_TRUE((tally.at[4] == engine::LineCounts{0, 0, 0, 1, 0}));
}

}  // namespace
}  // namespace engine_test
