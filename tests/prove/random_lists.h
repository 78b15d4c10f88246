#pragma once
// Random lists and goals for proofs, from a seeded generator: networks of logic operations, brackets and
// bare ors, each ending in an action on a cell (latches among them), a timer, a counter, the halt marker,
// or a conditional block end, reading inputs, markers, outputs, timers, counters, the random and the pass
// marker, so that every kind of state builds up over passes. The proofs are checked on them against a
// plain search of whole controllers, and the two engines against each other.
#include <random>
#include <string>
#include <vector>

#include "engine/memory.h"
#include "prove/goal.h"

namespace prove_test {

// Networks of one to three logic operations, brackets and bare ors among them, each ending in an action
// on a cell, a timer, a counter, or a conditional block end, so that latches, edges, counts and timers
// build up state over passes.
// `edges`: among the networks, counts of rising edges of inputs, remembered in markers, which take many
// passes to build up.
inline std::vector<std::string> RandomList(std::mt19937& random, bool edges) {
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
  };
  const auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
  const std::vector<std::string> logic = {"U", "U", "UN", "O", "ON"};
  const std::vector<std::string> scanned = {"E0.0", "E0.1", "E0.2", "M0.0", "M0.1", "M0.2", "A0.0",
                                            "A0.1", "T1",   "T2",   "Z1",   "M127.5", "M127.7"};
  const std::vector<std::string> cells = {"A0.0", "A0.1", "M0.0", "M0.1", "M0.2", "E0.2", "A0.0", "M127.2"};
  const std::vector<std::vector<std::string>> actions = {
      {"=C"}, {"SC"}, {"RC"}, {"SC"}, {"RC"}, {"RE0.2"}, {"LKZ3", "SZ1"}, {"ZVZ1"}, {"ZVZ1"}, {"ZRZ1"}, {"RZ1"},
      {"LKT2.1", "SIT1"}, {"LKT3.1", "SIT1"}, {"RT1"}, {"LKT3.0", "SET2"}, {"BEB"}, {"UE0.1", "BEB"}};
  std::vector<std::string> lines;
  const int networks = std::uniform_int_distribution<int>(1, 6)(random);
  for (int n = 0; n < networks; ++n) {
    const int operations = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < operations; ++i) {
      if (chance(6)) {
        lines.push_back(pick({"U(", "O(", "UN("}));
        lines.push_back(pick(logic) + pick(scanned));
        lines.push_back(pick(logic) + pick(scanned));
        lines.push_back(")");
      } else {
        if (i > 0 && chance(8)) lines.push_back("O");
        lines.push_back(pick(logic) + pick(scanned));
      }
    }
    if (edges && chance(2)) {
      const std::string input = pick({"E0.0", "E0.1"}), memory = pick({"M0.0", "M0.1"});
      for (const std::string& line : {"U" + input, "UN" + memory, std::string(pick({"ZVZ1", "ZRZ1", "ZVZ1"})),
                                      "U" + input, "=" + memory})
        lines.push_back(line);
      continue;
    }
    for (std::string line : actions[std::uniform_int_distribution<size_t>(0, actions.size() - 1)(random)]) {
      if (line.back() == 'C') line = line.substr(0, line.size() - 1) + pick(cells);
      lines.push_back(line);
    }
  }
  lines.push_back("BE");
  return lines;
}

inline prove::Goal RandomGoal(std::mt19937& random) {
  const auto cell = [](char area, int segment, int bit) {
    return static_cast<uint16_t>(engine::CellIndex(area, segment, bit));
  };
  const std::vector<prove::Atom> atoms = {
      {prove::Atom::Kind::kCell, cell('A', 0, 0), prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kCell, cell('A', 0, 1), prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kCell, cell('M', 0, 0), prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kCell, cell('M', 0, 1), prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kCell, cell('M', 0, 2), prove::Comparison::kNotEqual, 0},
      {prove::Atom::Kind::kCell, cell('E', 0, 0), prove::Comparison::kEqual, 0},
      {prove::Atom::Kind::kCell, cell('M', 127, 5), prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kCounter, 1, prove::Comparison::kGreaterOrEqual, 3},
      {prove::Atom::Kind::kCounter, 1, prove::Comparison::kEqual, 2},
      {prove::Atom::Kind::kTimer, 1, prove::Comparison::kEqual, 1},
      {prove::Atom::Kind::kTimer, 2, prove::Comparison::kGreater, 1},
      {prove::Atom::Kind::kByte, cell('M', 0, 0), prove::Comparison::kEqual, 7},
  };
  prove::Goal goal;
  // Always-goals are mostly hit at once (an output off); never and reach ask for more.
  goal.kind = static_cast<prove::GoalKind>(std::uniform_int_distribution<int>(0, 4)(random) % 3);
  goal.each_step = std::uniform_int_distribution<int>(0, 1)(random) == 1;
  const int n = std::uniform_int_distribution<int>(1, 3)(random);
  for (int i = 0; i < n; ++i) goal.atoms.push_back(atoms[std::uniform_int_distribution<size_t>(0, atoms.size() - 1)(random)]);
  // Half of them on a count or a time, which take passes to build up.
  if (std::uniform_int_distribution<int>(0, 1)(random) == 0) goal.atoms.push_back(atoms[std::uniform_int_distribution<size_t>(7, 10)(random)]);
  return goal;
}

}  // namespace prove_test
