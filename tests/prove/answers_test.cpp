// The answers of proofs of small lists, each predicted by hand in its comment: what is found, how long the
// path to it is, and how many states there are.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/prove/prove_fixture.h"

namespace {

using prove::Answer;
using prove::Comparison;
using prove::GoalKind;
using prove_test::Bit;
using prove_test::Input;
using prove_test::ListProblem;

// The inputs of each pass of a path, free input by free input.
using Inputs = std::vector<std::vector<uint8_t>>;

std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(std::string(SOURCE_DIR) + "/" + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the examples are written with CR LF
    lines.push_back(line);
  }
  return lines;
}

// Set after reset: with E0.0 and E0.1 both on, A0.0 ends every pass on while E0.1 asks for it off. One
// pass with both on shows it; of the four combinations of the first pass only that one does.
TEST(ProveAnswers, ASetDominantLatchFailsInOnePass) {
  ListProblem l({"UE0.1", "RA0.0", "UE0.0", "SA0.0", "BE"});
  const prove::Result r =
      l.Explore(GoalKind::kNever, {Bit('A', 0, 0, Comparison::kEqual, 1), Bit('E', 0, 1, Comparison::kEqual, 1)});
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.Inputs(), (Inputs{{1, 1}}));  // E0.0, E0.1
  EXPECT_EQ(r.path.steps, -1);
}

// Reset after set (examples/latch.awl): at the end of a pass the reset has the last word, so A0.0 and
// E0.1 are never on together there; the states are A0.0 off and on, 2. Inside the pass A0.0 is on from
// "SA0.0" (step 2) to "RA0.0" (step 4): looked at after every step, E0.0 and E0.1 on in pass 1 show it after
// step 2.
TEST(ProveAnswers, AResetDominantLatchHoldsAtPassEndsButNotInsideAPass) {
  ListProblem l(Lines("examples/latch.awl"));
  const std::vector<prove::Atom> both = {Bit('A', 0, 0, Comparison::kEqual, 1), Bit('E', 0, 1, Comparison::kEqual, 1)};
  prove::Result r = l.Explore(GoalKind::kNever, both);
  EXPECT_EQ(r.answer, Answer::kNeverHit);
  EXPECT_EQ(r.stats.states, 2);
  r = l.Explore(GoalKind::kNever, both, true);
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.Inputs(), (Inputs{{1, 1}}));
  EXPECT_EQ(r.path.steps, 2);
}

// How deep runs went, and whether their passes ended: a list of the block end alone has nothing to
// execute, so every run stops in its first pass and none ends it, although the state where it stops is
// one more; a halt ends its pass; so does a pass that sets a marker.
TEST(ProveAnswers, PassesThatEndAreToldFromRunsThatStop) {
  const struct Case {
    std::vector<std::string> lines;
    int64_t states, passes, ended;
  } cases[] = {
      {{"BE"}, 2, 1, 0},
      {{"UNM0.0", "SM127.2", "BE"}, 2, 1, 1},
      {{"UNM0.0", "SM0.0", "BE"}, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    ListProblem l(c.lines);
    const prove::Result r = l.Explore(GoalKind::kNever, {Bit('A', 0, 7, Comparison::kEqual, 1)});
    EXPECT_EQ(r.answer, Answer::kNeverHit);
    EXPECT_EQ(r.stats.states, c.states);
    EXPECT_EQ(r.stats.passes, c.passes);
    EXPECT_EQ(r.stats.ended, c.ended);
  }
}

// The traffic light reads no input, so its run is one sequence of states that comes round again.
// Red (M0.0) starts in pass 1 with T1 at 40, which three lines a pass count down: at the end of pass k
// T1 is 41 - 3k (38, 35, ... 2) until pass 14 finds it 0 at line 11 and turns to green (M0.1) with T2 at
// 40, counted twice a pass; yellow (M0.2) from pass 34, T3 from 10; red again from pass 39, now with T1 at
// 40 at its end, so that its ends of passes (40, 37, ... 1) are not those of the first red. Pass 53 turns
// to green exactly as pass 14 did, and the run goes round: states 0 (the start) to 52 are all there are,
// 53 of them, each passed once, the last 52 passes from the start. Red and green are never on together,
// at any step.
TEST(ProveAnswers, TheTrafficLightIsProvedWithItsStates) {
  ListProblem l(Lines("examples/traffic.awl"));
  const prove::Result r = l.Explore(
      GoalKind::kAlways, {prove_test::Byte('A', 0, Comparison::kNotEqual, 5), prove_test::Byte('A', 0, Comparison::kNotEqual, 7)},
      true);
  EXPECT_EQ(r.answer, Answer::kNeverHit);
  EXPECT_EQ(r.stats.states, 53);
  EXPECT_EQ(r.stats.transitions, 53);
  EXPECT_EQ(r.stats.passes, 52);
  EXPECT_FALSE(r.clock);
}

// A count on the rising edge of E0.0 (M0.0 holds its state of the last pass): each edge needs a pass with
// E0.0 on after one with it off, the first excepted, since M0.0 starts off. Five edges take 9 passes at
// the least, on, off, on, off, on, off, on, off, on, and no other 9 passes do.
TEST(ProveAnswers, ACounterReachesFiveAfterFiveRisingEdges) {
  ListProblem l({"UE0.0", "UNM0.0", "ZVZ1", "UE0.0", "=M0.0", "BE"});
  const prove::Result r = l.Explore(GoalKind::kReach, {prove_test::Counter(1, Comparison::kEqual, 5)});
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.Inputs(), (Inputs{{1}, {0}, {1}, {0}, {1}, {0}, {1}, {0}, {1}}));
}

// Z1 is preset to 20 in the first pass and counted down in every pass E0.0 is on; A0.0 shows it at 0. The
// alarm can come only after 20 passes, all with E0.0 on.
TEST(ProveAnswers, AFaultAfterTwentyPassesIsFoundShortest) {
  ListProblem l({"UNM0.0", "LKZ20", "SZ1", "UNM0.0", "SM0.0", "UE0.0", "ZRZ1", "UZ1", "=A0.0", "BE"});
  const prove::Result r = l.Explore(GoalKind::kNever, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.Inputs(), Inputs(20, std::vector<uint8_t>{1}));
  EXPECT_EQ(r.stats.passes, 20);
}

// With E0.0 held off nothing sets the latch: A0.0 stays off in every state, and the start is the only one.
TEST(ProveAnswers, AFixedInputMakesAGoalUnreachable) {
  ListProblem l(Lines("examples/latch.awl"));
  l.Fix(Input(0, 0), false);
  const prove::Result r = l.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  EXPECT_EQ(r.answer, Answer::kNeverHit);
  EXPECT_EQ(r.stats.states, 1);
  // Free, E0.0 sets it in pass 1.
  ListProblem free(Lines("examples/latch.awl"));
  EXPECT_EQ(free.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)}).path.Inputs(), (Inputs{{1, 0}}));
}

// A list that reads the hour keeps virtual time in its states: a pass of two steps is 200 us, so no two
// of its 100 passes end at the same time and every one ends in a state of its own. The answer is bounded
// at 100 passes, 101 states with the start, never proved.
TEST(ProveAnswers, AListReadingTheHourGetsABoundedAnswer) {
  ListProblem l({"UDH8", "=A0.0", "BE"});
  l.problem.max_passes = 100;
  const prove::Result r = l.Explore(GoalKind::kNever, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  EXPECT_EQ(r.answer, Answer::kBounded);
  EXPECT_TRUE(r.clock);
  EXPECT_EQ(r.clock_line, 1);
  EXPECT_EQ(r.stats.states, 101);
  EXPECT_EQ(r.stats.passes, 100);
  // From 08:59:59 the hour is 9 after a second, 5000 passes: bounded below that, found above it.
  ListProblem late({"UDH8", "=A0.0", "BE"}, engine::CalendarSeconds(2026, 1, 5, 8, 59, 59));
  late.problem.max_passes = 4999;
  EXPECT_EQ(late.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)}).answer, Answer::kBounded);
  late.problem.max_passes = 5001;
  const prove::Result found = late.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  ASSERT_EQ(found.answer, Answer::kHit);
  EXPECT_EQ(found.path.passes(), 5001u);
}

// The random marker is a free choice at every block end, whatever the seed: A0.0 copies it, so A0.0 is on
// at the end of pass 2 when it was 1 at the end of pass 1 (it starts at 0, so not sooner). The states are
// M127.5 off and on; A0.0 is written before it is read.
TEST(ProveAnswers, TheRandomMarkerIsAFreeChoice) {
  ListProblem l({"UM127.5", "=A0.0", "BE"});
  prove::Result r = l.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  ASSERT_EQ(r.answer, Answer::kHit);
  ASSERT_EQ(r.path.random.size(), 2u);
  EXPECT_EQ(r.path.random[0], 1);
  r = l.Explore(GoalKind::kAlways, {Bit('A', 0, 0, Comparison::kLessOrEqual, 1)});
  EXPECT_EQ(r.answer, Answer::kNeverHit);
  EXPECT_EQ(r.stats.states, 2);
  // A list that does not read it has no choice to make.
  ListProblem other({"UE0.0", "=A0.0", "BE"});
  r = other.Explore(GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)});
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.random, std::vector<int8_t>{-1});
}

}  // namespace
