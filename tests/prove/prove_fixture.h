#pragma once
// A list made into a proof problem as the command line makes one: a fresh controller on the virtual clock
// at speed 100 from the default start, with the values set that the run starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "prove/explore.h"
#include "prove/footprint.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"

namespace prove_test {

inline uint16_t Input(int segment, int bit) { return static_cast<uint16_t>(engine::CellIndex('E', segment, bit)); }

inline prove::Atom Bit(char area, int segment, int bit, prove::Comparison c, int value) {
  return {prove::Atom::Kind::kCell, static_cast<uint16_t>(engine::CellIndex(area, segment, bit)), c, value};
}
inline prove::Atom Byte(char area, int segment, prove::Comparison c, int value) {
  return {prove::Atom::Kind::kByte, static_cast<uint16_t>(engine::CellIndex(area, segment, 0)), c, value};
}
inline prove::Atom Counter(int n, prove::Comparison c, int value) {
  return {prove::Atom::Kind::kCounter, static_cast<uint16_t>(n), c, value};
}
inline prove::Atom Timer(int n, prove::Comparison c, int value) {
  return {prove::Atom::Kind::kTimer, static_cast<uint16_t>(n), c, value};
}

// A list, its controller at the start, and a problem on it whose free inputs are every input it names.
struct ListProblem {
  explicit ListProblem(const std::vector<std::string>& lines, int64_t start_seconds = engine::kDefaultStartSeconds) {
    const std::string refused = testing_support::LoadLines(lines, store);
    if (!refused.empty()) ADD_FAILURE() << "the line check refuses " << refused;
    list = engine::CompiledList(store);
    start.UseVirtualClock(start_seconds, 100);
    start.SeedRandom(1);
    start.Start(list);
    problem.start = &start;
    problem.free_inputs = prove::InputsNamed(list);
  }
  // Holds an input: it is no longer free, and keeps `value`.
  void Fix(uint16_t input, bool value) {
    std::erase(problem.free_inputs, input);
    problem.fixed_inputs.push_back(input);
    start.memory.Cell(input) = value;
  }
  prove::Result Explore(prove::GoalKind kind, std::vector<prove::Atom> atoms, bool each_step = false) {
    problem.goal = {kind, std::move(atoms), each_step};
    return prove::Explore(problem);
  }

  syntax::AWL_STORE store;
  engine::CompiledList list;
  engine::Controller start;
  prove::Problem problem;
};

}  // namespace prove_test
