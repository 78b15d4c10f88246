// What the search keeps of a state and where it takes runs as one, each rule shown by a small list whose
// answer would change without it: predicted by hand, and checked with the answer and its path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/prove/prove_fixture.h"

namespace {

using prove::Answer;
using prove::Comparison;
using prove::GoalKind;
using prove_test::Bit;

struct Case {
  const char* rule;
  std::vector<std::string> lines;
  bool halt_at_start;
  GoalKind kind;
  std::vector<prove::Atom> atoms;
  Answer answer;
  size_t passes;  // of the path, for a hit
};

TEST(ProveFootprint, EachRuleDecidesAnAnswer) {
  const Case cases[] = {
      // Every block end reads the halt marker. It is on at the start; line 2 clears it in pass 1 only
      // (M1.0 is off then), and A0.0 follows E0.1 two passes late, through M0.0 and M0.1: on at the end
      // of pass 3, when pass 2 did not halt. A state that forgot the cleared marker would halt there.
      {"the halt marker",
       {"UNM1.0", "RM127.2", "UM0.1", "=A0.0", "UM0.0", "=M0.1", "UE0.1", "SM0.0", "UNM1.0", "SM1.0", "BE"},
       true, GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1)}, Answer::kHit, 3},
      // A pass that a BEB ends keeps what the lines after it would write. With E0.2 on the BEB ends the
      // pass and A0.0 keeps E0.0 from line 2; the runs with E0.0 off and on differ in A0.0 alone when E0.2
      // takes its value, and must not be taken as one. One pass with E0.0 and E0.2 on.
      {"a conditional block end",
       {"UE0.0", "=A0.0", "ONM5.5", "=M5.6", "UE0.2", "BEB", "UE0.1", "=A0.0", "BE"},
       false, GoalKind::kReach, {Bit('A', 0, 0, Comparison::kEqual, 1), Bit('E', 0, 2, Comparison::kEqual, 1)},
       Answer::kHit, 1},
      // An input that "R" may leave as it was takes its value before that line: with E0.0 on, E0.1 is
      // reset before A0.0 reads it, so A0.0 is never on with E0.0 on. Given its value only at line 3,
      // where it is read, it would be.
      {"an input that R may reset", {"UE0.0", "RE0.1", "UE0.1", "=A0.0", "BE"}, false, GoalKind::kNever,
       {Bit('A', 0, 0, Comparison::kEqual, 1), Bit('E', 0, 0, Comparison::kEqual, 1)}, Answer::kNeverHit, 0},
      // Runs that meet differ in the previous result alone: where E0.1 takes its value at "RE0.1", the
      // run with E0.0 off resets it and the one with E0.0 on does not. Only the second reaches A0.0 on.
      {"the previous result", {"UNE0.0", "=M5.0", "RE0.1", "UE0.1", "=A0.0", "BE"}, false, GoalKind::kReach,
       {Bit('A', 0, 0, Comparison::kEqual, 1)}, Answer::kHit, 1},
      // An input that "=" writes before any block end holds the list's value wherever the goal looks at
      // it: E0.1 is E0.0 at the end of every pass. Given a value of its own at the block end, it would
      // be on there with E0.0 off, a run that does not replay.
      {"an input written before the goal looks", {"UE0.0", "=E0.1", "BE"}, false, GoalKind::kNever,
       {Bit('E', 0, 1, Comparison::kEqual, 1), Bit('E', 0, 0, Comparison::kEqual, 0)}, Answer::kNeverHit, 0},
      // Written after a conditional block end, it keeps the value it was given where that ends the pass:
      // with E0.2 on, E0.1 on and E0.0 off in pass 1.
      {"an input written after a conditional block end", {"UE0.2", "BEB", "UE0.0", "=E0.1", "BE"}, false,
       GoalKind::kReach, {Bit('E', 0, 1, Comparison::kEqual, 1), Bit('E', 0, 0, Comparison::kEqual, 0)},
       Answer::kHit, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    prove_test::ListProblem l(c.lines);
    l.start.memory.M_[engine::M_HALT] = c.halt_at_start;
    const prove::Result r = l.Explore(c.kind, c.atoms);
    EXPECT_EQ(r.answer, c.answer);
    if (c.answer == Answer::kHit) {
      EXPECT_EQ(r.path.passes(), c.passes);
    }
  }
}

}  // namespace
