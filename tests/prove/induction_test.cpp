// The induction on its own: the lists that the search cannot count proved in a few passes of argument,
// the same runs to the goal as the search's, and no answer where the list reads the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prove/engines.h"
#include "tests/prove/prove_fixture.h"
#include "tests/prove/table_lists.h"

namespace {

using prove::Answer;
using prove::Comparison;
using prove::GoalKind;
using prove::Proof;
using prove_test::Bit;
using prove_test::Counter;
using prove_test::ListProblem;

prove::Answered Induct(ListProblem& l, GoalKind kind, std::vector<prove::Atom> atoms, bool each_step = false) {
  l.problem.goal = {kind, std::move(atoms), each_step};
  return prove::Prove(l.problem, prove::Engines::kInduction);
}

TEST(ProveInduction, CountersOnManyInputsAreProvedInOnePass) {
  for (const int counters : {2, 4}) {
    SCOPED_TRACE(counters);
    ListProblem l(prove_test::Counters(counters));
    const prove::Answered a =
        Induct(l, GoalKind::kNever, {Bit('A', 0, 0, Comparison::kEqual, 1), Counter(counters, Comparison::kGreater, 0)});
    EXPECT_EQ(a.engine, prove::Engine::kInduction);
    ASSERT_EQ(a.result.answer, Answer::kNeverHit);
    EXPECT_EQ(a.result.proof.method, Proof::Method::kKInduction);
    EXPECT_EQ(a.result.proof.k, 1);
  }
}

TEST(ProveInduction, ShiftRegistersAreProved) {
  for (const int bits : {20, 40}) {
    SCOPED_TRACE(bits);
    ListProblem l(prove_test::ShiftRegisters(bits));
    const prove::Answered a =
        Induct(l, GoalKind::kNever, {Bit('A', 0, 0, Comparison::kEqual, 1), Bit('A', 0, 1, Comparison::kEqual, 0)});
    ASSERT_EQ(a.result.answer, Answer::kNeverHit);
    // Their invariant is that each bit of the first register implies the same of the second: k-induction
    // would need as many passes as the registers have bits.
    EXPECT_EQ(a.result.proof.method, Proof::Method::kPdr);
  }
}

TEST(ProveInduction, TheShortestRunIsTheSearchs) {
  ListProblem l(prove_test::Counters(2));
  l.problem.goal = {GoalKind::kNever, {Counter(1, Comparison::kEqual, 5), Counter(2, Comparison::kEqual, 3)}, false};
  const prove::Result searched = prove::Explore(l.problem);
  const prove::Answered induced = prove::Prove(l.problem, prove::Engines::kInduction);
  ASSERT_EQ(searched.answer, Answer::kHit);
  ASSERT_EQ(induced.result.answer, Answer::kHit);
  EXPECT_EQ(induced.result.path.Inputs(), searched.path.Inputs());
  EXPECT_EQ(induced.result.path.random, searched.path.random);
  EXPECT_EQ(induced.result.path.steps, searched.path.steps);
}

// A goal hit whatever the inputs (an always on an output nothing writes) has none of the pass's lines
// among its gates: the run is still the search's, and read from models without clauses added in between.
// With every budget of work up to the answer's, some stop within the walk: no answer then, never an abort.
TEST(ProveInduction, ARunToAGoalHitWhateverTheInputs) {
  ListProblem l({"UE0.0", "UE0.2", "BEB", "UM127.5", "UE0.1", "=A0.0", "BE"});
  l.problem.goal = {GoalKind::kAlways, {Bit('A', 0, 1, Comparison::kEqual, 1)}, false};
  const prove::Result searched = prove::Explore(l.problem);
  ASSERT_EQ(searched.answer, Answer::kHit);
  const prove::Answered induced = prove::Prove(l.problem, prove::Engines::kInduction);
  ASSERT_EQ(induced.result.answer, Answer::kHit);
  EXPECT_EQ(induced.result.path.Inputs(), searched.path.Inputs());
  EXPECT_EQ(induced.result.path.random, searched.path.random);
  for (int64_t budget = 0; budget <= induced.result.work; ++budget) {
    l.problem.max_induction_work = budget;
    const prove::Answered a = prove::Prove(l.problem, prove::Engines::kInduction);
    if (a.result.answer == Answer::kHit) EXPECT_EQ(a.result.path.Inputs(), searched.path.Inputs()) << budget;
    else EXPECT_EQ(a.result.answer, Answer::kUndecided) << budget;
  }
}

}  // namespace
