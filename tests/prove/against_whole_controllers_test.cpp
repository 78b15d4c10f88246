// The search keeps of each state only what its footprint says matters, gives inputs their values where a
// pass first reads them and takes runs that meet as one. Each of these is checked here against the plain
// search it stands for: breadth first over whole controllers, every combination of the inputs set at the
// start of every pass, both values of the random marker at every block end, on random lists that use
// every kind of operation. Both must find the goal at the same depth, or neither; and the path the proof
// gives must hit the goal when it is run again from the start.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/prove/prove_fixture.h"
#include "tests/prove/random_lists.h"

namespace {

using prove::Answer;
using prove::Atom;
using prove::Comparison;
using prove::GoalKind;
using prove_test::RandomGoal;
using prove_test::RandomList;

constexpr int kDepth = 8;

// What the plain search found: the depth of the first hit, 0 for none; and whether states were left.
struct Plain {
  int hit_depth = 0;
  bool states_left = false;
};

std::string BytesOf(const engine::Controller& c, bool halted) {
  std::string bytes(reinterpret_cast<const char*>(&c.memory), engine::kClockFieldsAt);
  bytes.push_back(halted ? 'h' : 'r');
  return bytes;
}

Plain PlainSearch(const engine::Controller& start, const prove::Problem& p) {
  struct Node {
    engine::Controller c;
    bool halted;
  };
  std::vector<Node> level = {{start, false}};
  std::set<std::string> seen = {BytesOf(start, false)};
  const size_t combinations = size_t{1} << p.free_inputs.size();
  std::vector<uint8_t> held;
  for (const uint16_t cell : p.fixed_inputs) held.push_back(start.memory.Cell(cell));
  for (int depth = 1; depth <= kDepth; ++depth) {
    std::vector<Node> next;
    for (const Node& node : level) {
      if (node.halted) continue;
      for (size_t combination = 0; combination < combinations; ++combination) {
        engine::Controller c = node.c;
        for (size_t i = 0; i < p.free_inputs.size(); ++i) c.memory.Cell(p.free_inputs[i]) = (combination >> i) & 1;
        for (size_t i = 0; i < held.size(); ++i) c.memory.Cell(p.fixed_inputs[i]) = held[i];
        engine::Burst b;
        for (;;) {
          b = c.Run(1, 1);
          if (b.end != engine::StepEnd::kStepped) break;
          if (p.goal.each_step && p.goal.Hit(c.memory)) return {depth, true};
        }
        if (b.end == engine::StepEnd::kIdle) continue;
        for (int r = 0; r <= 1; ++r) {
          c.memory.M_[engine::M_RANDOM] = static_cast<uint8_t>(r);
          if (p.goal.Hit(c.memory)) return {depth, true};
          const bool halted = b.end == engine::StepEnd::kHalted;
          if (seen.insert(BytesOf(c, halted)).second) next.push_back({c, halted});
        }
      }
    }
    level = std::move(next);
    if (level.empty()) return {0, false};
  }
  return {0, true};
}

// Runs the path from the start: true when it hits the goal at its last moment.
bool Replays(const engine::Controller& start, const prove::Problem& p, const prove::Path& path) {
  engine::Controller c = start;
  std::vector<uint8_t> held;
  for (const uint16_t cell : p.fixed_inputs) held.push_back(start.memory.Cell(cell));
  for (size_t pass = 0; pass < path.passes(); ++pass) {
    const bool last = pass + 1 == path.passes();
    for (size_t i = 0; i < p.free_inputs.size(); ++i) c.memory.Cell(p.free_inputs[i]) = path.input(pass, i);
    for (size_t i = 0; i < held.size(); ++i) c.memory.Cell(p.fixed_inputs[i]) = held[i];
    if (last && path.steps >= 0) {
      if (c.Run(path.steps, 1).end != engine::StepEnd::kStepped) return false;
      return p.goal.Hit(c.memory);
    }
    const engine::Burst b = c.Run(INT64_MAX, 1);
    if (b.end == engine::StepEnd::kIdle) return false;
    if (path.random[pass] >= 0) c.memory.M_[engine::M_RANDOM] = static_cast<uint8_t>(path.random[pass]);
    if (last) return p.goal.Hit(c.memory);
    if (b.end == engine::StepEnd::kHalted) return false;
  }
  return false;
}

TEST(ProveAgainstWholeControllers, TheSameAnswersOnRandomLists) {
  std::mt19937 random(20260105);
  int compared = 0, hits = 0, deep = 0;
  for (int round = 0; round < 3000; ++round) {
    const bool edges = round % 2 == 1;
    const std::vector<std::string> lines = RandomList(random, edges);
    syntax::AWL_STORE store;
    if (!testing_support::LoadLines(lines, store).empty()) continue;
    prove_test::ListProblem l(lines);
    l.problem.goal = RandomGoal(random);
    if (edges && l.problem.goal.kind == GoalKind::kAlways) l.problem.goal.kind = GoalKind::kNever;
    if (edges) l.problem.goal.atoms.push_back({Atom::Kind::kCounter, 1, Comparison::kGreaterOrEqual,
                                               std::uniform_int_distribution<int>(2, 4)(random)});
    l.problem.max_passes = kDepth;
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) l.Fix(prove_test::Input(0, 2), round % 2 == 1);
    l.problem.threads = 1 + round % 3;
    // Now and then a start from values set beforehand, as a block's set lines give them.
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      l.start.memory.M_[engine::M_HALT] = std::uniform_int_distribution<int>(0, 2)(random) == 0;
      l.start.memory.M_[0] = std::uniform_int_distribution<int>(0, 1)(random);
      l.start.memory.A_[1] = std::uniform_int_distribution<int>(0, 1)(random);
      l.start.memory.Z_[1] = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(random));
      l.start.memory.T_[1].VALUE = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(random));
    }
    std::string shown;
    for (const std::string& line : lines) shown += line + " ";
    SCOPED_TRACE("list: " + shown + "goal kind " + std::to_string(static_cast<int>(l.problem.goal.kind)) +
                 (l.problem.goal.each_step ? " each step" : ""));

    const Plain plain = PlainSearch(l.start, l.problem);
    const prove::Result r = prove::Explore(l.problem);
    ++compared;
    if (plain.hit_depth > 0) {
      ++hits;
      deep += plain.hit_depth > 2;
      ASSERT_EQ(r.answer, Answer::kHit);
      EXPECT_EQ(r.path.passes(), static_cast<size_t>(plain.hit_depth));
      EXPECT_TRUE(Replays(l.start, l.problem, r.path));
    } else if (!plain.states_left) {
      EXPECT_EQ(r.answer, Answer::kNeverHit);
    } else {
      EXPECT_TRUE(r.answer == Answer::kNeverHit || r.answer == Answer::kOutOfPasses) << static_cast<int>(r.answer);
    }
  }
  // Enough lists, hits found deep among them, and answers of the other kinds, for the comparison to mean
  // something.
  EXPECT_GT(compared, 2000);
  EXPECT_GT(deep, 40);
  EXPECT_GT(compared - hits, 1000);
}

}  // namespace
