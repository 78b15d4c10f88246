#pragma once
// Every run of one pass from one state, each by the real engine: the free inputs take their values where
// the pass first reads them, so the runs form a tree that forks at those lines; where runs have come to a
// fork with the same live values they go on as one, since what differs between them is read no more. At
// the block end the random marker takes either value when it is read. The goal is looked at after every
// step, or at the end of the pass.
//
// Forking at the first read is the same as giving every input its value at the start of the pass: no line
// before it names the input, and the goal, when it names one, looks at it only after it has its value.
// The runs are taken depth first, 0 before 1, so that they come in the same order every time, and a run
// that joins another is represented by the first of them.
#include <cstdint>
#include <vector>

#include "engine/controller.h"
#include "prove/cache_lines.h"
#include "prove/footprint.h"
#include "prove/goal.h"
#include "prove/key_set.h"

namespace prove {

inline constexpr int kMaxFreeInputs = engine::kInputCells;

// The values a run gave the free inputs in its pass.
struct Choice {
  uint64_t values[kMaxFreeInputs / 64] = {};  // bit i: the value of free input i
  uint64_t chosen[kMaxFreeInputs / 64] = {};  // bit i: free input i was given one (it was read in this pass)
  int8_t random = -1;                         // the random marker at the block end: 0, 1, or -1 when it is no choice

  bool Chose(size_t i) const { return (chosen[i / 64] >> (i % 64)) & 1; }
  bool Value(size_t i) const { return (values[i / 64] >> (i % 64)) & 1; }
  void Give(size_t i, bool value) {
    chosen[i / 64] |= uint64_t{1} << (i % 64);
    if (value) values[i / 64] |= uint64_t{1} << (i % 64);
    else values[i / 64] &= ~(uint64_t{1} << (i % 64));
  }
};

// Where the runs of a pass go.
class PassSink {
 public:
  virtual ~PassSink() = default;
  // A run has ended its pass in `c`; false stops the expansion.
  virtual bool Leaf(const engine::Controller& c, PassEnd end, const Choice& choice) = 0;
  // The goal is hit `steps` steps into the pass, or at its end (-1); false stops the expansion.
  virtual bool Hit(const engine::Controller& c, const Choice& choice, int64_t steps) = 0;
};

class PassTree {
 public:
  PassTree(const Footprint& footprint, const Goal& goal, const std::vector<uint16_t>& free_inputs);
  // Where the state to expand is put: a controller at the start of a pass.
  engine::Controller& root() { return *at_[0]; }
  // Every run of a pass from root(), which it leaves undefined.
  void Expand(PassSink& sink);
  // Runs that ended their pass, over all expansions.
  int64_t leaves() const { return leaves_; }
  int64_t bytes() const;

 private:
  enum class Reached : uint8_t { kFork, kEnded, kHalted, kIdle, kStopped };
  // Runs `steps` steps (-1: to the end of the pass) of the run at depth `d`, which has run `done` steps of
  // its pass.
  Reached Run(int d, int64_t steps, int64_t done);
  void Branch(int j);
  void Leaf(int d, Reached how);

  // A run on cache lines of its own: the runs of trees on other threads are written as often.
  struct alignas(kCacheLine) Node {
    engine::Controller c;
  };

  const Footprint& footprint_;
  const Goal& goal_;
  const std::vector<uint16_t>& free_inputs_;
  LineVector<Node> nodes_;
  LineVector<engine::Controller*> at_;  // the run at each depth: the root, then one more for each fork
  LineVector<Choice> choices_;
  LineVector<uint64_t> key_;
  KeySet met_;
  PassSink* sink_ = nullptr;
  bool stopped_ = false;
  int64_t leaves_ = 0;
};

}  // namespace prove
