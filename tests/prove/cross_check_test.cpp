// The two engines against each other on random lists and goals (random_lists.h): the same verdict, and
// a run to the goal the same to the pass, the input and the step, whichever engine finds it; and both
// side by side give the same answer, from the same engine, on any number of threads. A short round here;
// OMRIX_CROSS_CHECK_ROUNDS=N runs N lists (thousands take minutes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "prove/engines.h"
#include "tests/prove/prove_fixture.h"
#include "tests/prove/random_lists.h"

namespace {

using prove::Answer;
using prove::Atom;
using prove::Comparison;
using prove::GoalKind;

int Rounds() {
  const char* given = std::getenv("OMRIX_CROSS_CHECK_ROUNDS");
  return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 200;
}

void ExpectSamePath(const prove::Path& a, const prove::Path& b) {
  EXPECT_EQ(a.values, b.values);
  EXPECT_EQ(a.random, b.random);
  EXPECT_EQ(a.steps, b.steps);
}

TEST(ProveCrossCheck, TheEnginesAgreeOnRandomLists) {
  std::mt19937 random(20270104);
  int compared = 0, hits = 0, proofs = 0, deep = 0, undecided = 0;
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    const bool edges = round % 2 == 1;
    const std::vector<std::string> lines = prove_test::RandomList(random, edges);
    syntax::AWL_STORE store;
    if (!testing_support::LoadLines(lines, store).empty()) continue;
    prove_test::ListProblem l(lines);
    l.problem.goal = prove_test::RandomGoal(random);
    if (edges && l.problem.goal.kind == GoalKind::kAlways) l.problem.goal.kind = GoalKind::kNever;
    if (edges)
      l.problem.goal.atoms.push_back(
          {Atom::Kind::kCounter, 1, Comparison::kGreaterOrEqual, std::uniform_int_distribution<int>(2, 6)(random)});
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) l.Fix(prove_test::Input(0, 2), round % 2 == 1);
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      l.start.memory.M_[engine::M_HALT] = std::uniform_int_distribution<int>(0, 2)(random) == 0;
      l.start.memory.M_[0] = std::uniform_int_distribution<int>(0, 1)(random);
      l.start.memory.Z_[1] = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(random));
      l.start.memory.T_[1].VALUE = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(random));
    }
    l.problem.max_passes = 40;
    // Some tenths of a second: the lists that take more are those with runs beyond the bound, and a few
    // whose invariants IC3 is slow to find.
    l.problem.max_induction_work = 3000000;
    std::string shown;
    for (const std::string& line : lines) shown += line + " ";
    SCOPED_TRACE("round " + std::to_string(round) + ", list: " + shown + "goal kind " +
                 std::to_string(static_cast<int>(l.problem.goal.kind)) + (l.problem.goal.each_step ? " each step" : ""));

    const prove::Result searched = prove::Explore(l.problem);
    const prove::Answered induced = prove::Prove(l.problem, prove::Engines::kInduction);
    ++compared;
    switch (searched.answer) {
      case Answer::kHit:
        ++hits;
        deep += searched.path.passes() > 3;
        ASSERT_EQ(induced.result.answer, Answer::kHit);
        ExpectSamePath(induced.result.path, searched.path);
        break;
      case Answer::kNeverHit:
        ++proofs;
        // Never a run; and a proof, but for a few within the budget of work.
        EXPECT_NE(induced.result.answer, Answer::kHit);
        if (induced.result.answer != Answer::kNeverHit) {
          EXPECT_EQ(induced.result.answer, Answer::kUndecided);
          ++undecided;
        }
        break;
      default:
        // Runs deeper than the bound: none within it, by either engine.
        EXPECT_NE(induced.result.answer, Answer::kHit);
        break;
    }
    // Side by side, on one thread for the search and on several: the same answer from the same engine.
    l.problem.threads = 2;
    const prove::Answered both = prove::Prove(l.problem, prove::Engines::kBoth);
    l.problem.threads = 4;
    const prove::Answered again = prove::Prove(l.problem, prove::Engines::kBoth);
    EXPECT_EQ(both.result.answer, again.result.answer);
    EXPECT_EQ(both.engine, again.engine);
    EXPECT_EQ(both.result.proof.method, again.result.proof.method);
    ExpectSamePath(both.result.path, again.result.path);
    if (searched.answer == Answer::kHit || searched.answer == Answer::kNeverHit) {
      EXPECT_EQ(both.result.answer, searched.answer);
    }
  }
  // Enough of each kind of answer for the comparison to mean something.
  EXPECT_GT(compared, rounds * 2 / 3);
  EXPECT_GT(hits, compared / 5);
  EXPECT_GT(proofs, compared / 5);
  EXPECT_GT(deep, compared / 200);
  EXPECT_LE(undecided, proofs / 20);
}

}  // namespace
