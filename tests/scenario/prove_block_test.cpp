// Prove blocks in scenario files: what a block says, and every mistake in one with its line.
#include "scenario/prove_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario.h"

namespace {

// Feeds short scenario texts to the parser and checks either the fields it fills for a prove block
// or the exact messages it gives for a faulty one. Faults parses a text and renders each fault in
// the order the scenario holds them, so one vector comparison covers wording, line number, order
// and count together. The tests go from a correct block, through single blocks with mistakes, to
// blocks mixed with ordinary tests.
std::vector<std::string> Faults(const std::string& text) {
  // The last argument says that a list is given from outside the text. With false, each text here
  // would also be faulted for having no list line. The name "x.test" comes back as the prefix of
  // every expected message.
  const scenario::Scenario s = scenario::ParseScenario(text, "x.test", true);
  std::vector<std::string> out;
  for (const auto& f : s.faults) out.push_back(scenario::FaultMessage(s, f));
  return out;
}

// An ordinary test comes first, so the block is the second entry of the same tests vector and the
// two can be told apart by prove, which is null for the ordinary test.
TEST(ProveBlockTest, ReadsABlock) {
  const scenario::Scenario s = scenario::ParseScenario(
      "test \"first\"\n"
      "  pass\n"
      "prove \"the latch\"   # a comment\n"
      "  speed 51\n"
      "  set M0.0=1 T1=3\n"
      "  free E0.0 EB1\n"
      "  fix E0.2=1\n"
      "  never A0.0=1 AB0!=5 Z2>=4 each step\n"
      "  within 20 passes\n",
      "x.test", true);
  // The streamed message is evaluated only when the assertion fails, so faults[0] is not read for
  // a text without faults.
  ASSERT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  ASSERT_EQ(s.tests.size(), 2u);
  EXPECT_EQ(s.tests[0].prove, nullptr);
  const scenario::ScenarioTest t = s.tests[1];
  // This has to be an ASSERT: b below dereferences the pointer, and an EXPECT would carry on into
  // a null one.
  ASSERT_NE(t.prove, nullptr);
  EXPECT_EQ(t.name, "the latch");
  EXPECT_EQ(t.settings.speed, 51);
  // The set, which the runs start from, is its one command.
  std::vector<scenario::Command> commands(t.commands.begin(), t.commands.end());
  // Only set becomes a command. The free, fix, goal and within lines fill the ProveBlock, and
  // speed goes to the settings.
  ASSERT_EQ(commands.size(), 1u);
  // M0.0=1 and T1=3 share one line, so they are two values of one command and not two commands.
  EXPECT_EQ(commands[0].sets.size(), 2u);
  const scenario::ProveBlock& b = *t.prove;
  EXPECT_EQ(b.goal, scenario::ProveBlock::Goal::kNever);
  // The text keeps "each step" although the parser also takes it off into each_step, and it does
  // not count as a fourth condition. The indentation is dropped.
  EXPECT_EQ(b.goal_text, "never A0.0=1 AB0!=5 Z2>=4 each step");
  EXPECT_EQ(b.goal_line, 8);
  EXPECT_TRUE(b.each_step);
  ASSERT_EQ(b.conditions.size(), 3u);
  EXPECT_EQ(scenario::ConditionText(b.conditions[1]), "AB0!=5");
  EXPECT_EQ(scenario::ConditionText(b.conditions[2]), "Z2>=4");
  // EB1 stays one entry of kind kByte and is not split into eight bits. The block is free of
  // faults because E0.0, byte 1 and the fixed E0.2 do not overlap.
  ASSERT_EQ(b.free.size(), 2u);
  EXPECT_EQ(b.free[1].operand.kind, scenario::Operand::Kind::kByte);
  EXPECT_EQ(b.free_line, 6);
  ASSERT_EQ(b.fix.size(), 1u);
  EXPECT_EQ(b.fix[0].value, 1);
  EXPECT_EQ(b.within, 20);
  // Without within, 10000 passes; without free, the list's inputs (worked out when it runs).
  const scenario::Scenario plain = scenario::ParseScenario("prove \"p\"\n  reach A0.0=1\n", "x.test", true);
  ASSERT_TRUE(plain.usable());
  EXPECT_EQ(plain.tests[0].prove->within, 10000);
  // Zero can mean "no time bound" because a written time of zero is refused, as the "within 0ms"
  // row further down shows.
  EXPECT_EQ(plain.tests[0].prove->within_micros, 0);
  EXPECT_TRUE(plain.tests[0].prove->free.empty());
  // A bound in virtual time, kept as written for the answer to name it.
  const scenario::Scenario timed = scenario::ParseScenario("prove \"p\"\n  reach A0.0=1\n  within 2.5s\n", "x.test", true);
  ASSERT_TRUE(timed.usable()) << scenario::FaultMessage(timed, timed.faults[0]);
  // 2.5 s times 1,000,000 gives 2,500,000 microseconds.
  EXPECT_EQ(timed.tests[0].prove->within_micros, 2'500'000);
  EXPECT_EQ(timed.tests[0].prove->within_text, "2.5s");
}

TEST(ProveBlockTest, EveryMistakeInABlockHasItsLine) {
  const struct {
    const char* block;  // the lines of a block "p" from line 2
    std::vector<std::string> faults;
  } cases[] = {
      {"", {"x.test:1: the prove block has no goal: always, never or reach, with its conditions"}},
      {"  free E0.0\n", {"x.test:1: the prove block has no goal: always, never or reach, with its conditions"}},
      {"  always A0.0=1\n  never A0.1=1\n",
       {"x.test:3: never: the block has its goal already on line 2 (one of always, never, reach)"}},
      // A faulty goal is reported, and not again as missing.
      {"  reach\n", {"x.test:2: reach needs a condition, such as reach A0.0=1"}},
      {"  always A0.0\n  never A0.0=1\n",
       {"x.test:2: always: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != "
        "< <= > >="}},
      {"  always A0.0=1 each stp\n  never A0.0=1\n", {"x.test:2: always: 'each stp' is not each step"}},
      {"  never A0.0=1\n  free A0.0\n", {"x.test:3: free: 'A0.0' is not an input (free takes inputs such as E0.0 or EB0)"}},
      {"  never A0.0=1\n  free T1\n", {"x.test:3: free: 'T1' is not an input (free takes inputs such as E0.0 or EB0)"}},
      {"  never A0.0=1\n  free\n", {"x.test:3: free needs inputs, such as free E0.0 E0.1"}},
      {"  never A0.0=1\n  free E0.0\n  free EB0\n", {"x.test:4: free E0.0 is free already from line 3"}},
      {"  never A0.0=1\n  fix E0.1=1\n  free EB0\n", {"x.test:4: free E0.1 is held by fix on line 3"}},
      {"  never A0.0=1\n  free E0.1\n  fix E0.1=0\n", {"x.test:4: fix E0.1 is free on line 3"}},
      {"  never A0.0=1\n  fix M0.0=1\n", {"x.test:3: fix: M0.0 is not an input (fix holds inputs, such as E0.2=1 or EB0=5)"}},
      {"  never A0.0=1\n  fix E0.0=2\n", {"x.test:3: fix E0.0: the value 2 is too big (at most 1)"}},
      {"  never A0.0=1\n  within 0 passes\n", {"x.test:3: within: 0 is too small (at least 1)"}},
      {"  never A0.0=1\n  within 5 steps\n", {"x.test:3: within: 'steps' is not passes (a proof counts passes or takes a time, such as within 10s)"}},
      {"  never A0.0=1\n  within 5\n", {"x.test:3: within: '5' needs passes after the number, or a unit: within 5 passes or within 5s"}},
      {"  never A0.0=1\n  within\n", {"x.test:3: within needs N passes or a time, such as within 100 passes or within 10s"}},
      {"  never A0.0=1\n  within 5 passes\n  within 6 passes\n", {"x.test:4: within is given already on line 3"}},
      {"  never A0.0=1\n  within 10 s\n", {"x.test:3: within: write a time as one word, 10s"}},
      {"  never A0.0=1\n  within 0ms\n", {"x.test:3: within: 0ms is too short (more than 0)"}},
      {"  never A0.0=1\n  within 2.5\n", {"x.test:3: within: '2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h"}},
      {"  never A0.0=1\n  within 2s passes\n", {"x.test:3: within: '2s' is not a number of passes"}},
      {"  never A0.0=1\n  within 1s 2s\n", {"x.test:3: within: '2s' is not passes (a proof counts passes or takes a time, such as within 10s)"}},
      {"  never A0.0=1\n  within 3 passes each step\n",
       {"x.test:3: within: unexpected 'each step' after the bound (each step belongs on the goal's line, such as never "
        "A0.0=1 each step)"}},
      {"  never A0.0=1\n  within 2s each step\n",
       {"x.test:3: within: unexpected 'each step' after the bound (each step belongs on the goal's line, such as never "
        "A0.0=1 each step)"}},
      {"  never A0.0=1\n  within 3 passes more\n", {"x.test:3: within: unexpected 'more' after the bound"}},
      // A block without a goal misses it whatever else is wrong in it; one whose goal's line is faulty is
      // told that line's mistake alone.
      {"  within 3\n",
       {"x.test:1: the prove block has no goal: always, never or reach, with its conditions",
        "x.test:2: within: '3' needs passes after the number, or a unit: within 3 passes or within 3s"}},
      {"  never A0.0\n  within 3\n",
       {"x.test:2: never: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >=",
        "x.test:3: within: '3' needs passes after the number, or a unit: within 3 passes or within 3s"}},
      {"  never A0.0=1\n  set M0.0=1\n",
       {"x.test:3: set stands before the goal of a prove block, whose runs start from what it sets"}},
      {"  free E0.0\n  set E0.0=1\n  never A0.0=1\n",
       {"x.test:3: set E0.0: the input is free on line 2, so it takes either value in every pass (fix holds an input "
        "at one)"}},
      {"  set EB0=5\n  fix E0.2=1\n  never A0.0=1\n", {"x.test:2: set E0.2: the input is held by fix on line 3"}},
      {"  never A0.0=1\n  pass\n  expect A0.0=0\n",
       {"x.test:3: pass stands in a prove block, which runs every input sequence itself: the block takes set, free, "
        "fix, within and its goal",
        "x.test:4: expect stands in a prove block, which runs every input sequence itself: the block takes set, free, "
        "fix, within and its goal"}},
      {"  never A0.0=1\n  speed 5\n", {"x.test:3: speed stands at the start of a test, before its other commands"}},
      // What runs on a time of its own has no place in a block, which starts every run from its sets.
      {"  set E0.0=1 at 1s\n  never A0.0=1\n",
       {"x.test:2: set ... at stands in a prove block, whose runs start from what it sets: give its values without a "
        "time"}},
      {"  pulse E0.0 for 1s\n  never A0.0=1\n",
       {"x.test:2: pulse stands in a prove block, which runs every input sequence itself: the block takes set, free, "
        "fix, within and its goal"}},
  };
  // Every row goes through the same EXPECT_EQ, so the trace is what tells a failing row from the
  // others. For the first row it is empty, as that block has no lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(Faults(std::string("prove \"p\"\n") + c.block), c.faults);
  }
}

TEST(ProveBlockTest, BlocksAmongTests) {
  // A block's commands outside one, a name used by a test before, and a faulty header reported once.
  EXPECT_EQ(Faults("free E0.0\ntest \"t\"\n  pass\n  never A0.0=1\n"),
            (std::vector<std::string>{"x.test:1: free stands outside a prove block: begin one with prove \"NAME\"",
                                      "x.test:4: never stands outside a prove block: begin one with prove \"NAME\""}));
  EXPECT_EQ(Faults("test \"t\"\n  pass\nprove \"t\"\n  never A0.0=1\n"),
            std::vector<std::string>{"x.test:3: prove \"t\" is named already on line 1"});
  EXPECT_EQ(Faults("prove t\n  never A0.0=1\n  within 0 passes\n"),
            (std::vector<std::string>{"x.test:1: prove needs a name in double quotes: prove \"NAME\"",
                                      "x.test:3: within: 0 is too small (at least 1)"}));
  // A test after a block is a test again.
  EXPECT_EQ(Faults("prove \"p\"\n  never A0.0=1\ntest \"t\"\n  pass\n  never A0.0=1\n"),
            std::vector<std::string>{"x.test:5: never stands outside a prove block: begin one with prove \"NAME\""});
}

}  // namespace
