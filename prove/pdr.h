#pragma once
// Property-directed reachability (IC3): frames of clauses over the state, each an over-approximation of
// the states reachable within so many passes, strengthened until no state of the last can hit the goal in
// one pass, and pushed forward until two frames are the same: then that frame is an invariant that holds
// at the start, holds again after every pass, and lets no pass hit the goal. It proves what has an
// invariant of a few clauses over the state however many states there are, and however deep they lie.
//
// It tells whether a state that hits the goal is reachable, not how: the shortest run is for bounded
// model checking to find.
#include <cstdint>
#include <memory>
#include <vector>

#include "prove/aig.h"
#include "prove/pass_formula.h"
#include "prove/sat.h"

namespace prove {

class Pdr {
 public:
  enum class Status : uint8_t { kGoingOn, kProved, kReachable, kStopped };

  Pdr(const PassFormula& formula, Work& work);
  // One frame more: the last frame strengthened until no state of it hits the goal, then the clauses
  // pushed forward.
  Status Step();
  int frames() const { return k_; }
  // After kProved: the clauses of the invariant.
  int64_t invariant() const { return invariant_; }

 private:
  // A cube: state bits with their values, as bit * 2 + value, in order.
  using Cube = std::vector<uint32_t>;
  struct Obligation {
    int level;
    int64_t order;
    Cube cube;
  };

  std::vector<int> FrameAssumptions(int level) const;
  Cube StateOfModel() const;
  bool HasInit(const Cube& c) const;
  // Whether some state of frame `level` outside `c` reaches `c` in one pass: its state in `pred`; or
  // not, and the part of `c` that answer rests on in `core`.
  Sat::Answer Reaches(const Cube& c, int level, Cube* pred, Cube* core);
  Cube Generalize(Cube c, int level);
  bool Blocked(const Cube& c, int level) const;
  void AddCube(const Cube& c, int level);
  // false: the state reaches the goal from the start (or the work ran out: stopped_).
  bool Block(const Cube& bad);
  bool Propagate();
  // A solver of its own again, with the pass and the frames' clauses: each call that excludes a cube
  // leaves a variable behind that a solver goes on looking at, so they are dropped now and then.
  void Renew();

  const PassFormula& formula_;
  Work& work_;
  Aig aig_;
  Word state_bits_;
  PassFormula::Pass pass_;
  std::unique_ptr<Sat> sat_;
  int spent_ = 0;                  // variables of calls gone by
  std::vector<int> state_, next_;  // the solver's literals of the state bits before and after the pass
  int bad_ = 0, running_ = 0;      // the pass hits the goal; the state is no halt
  std::vector<int> act_;           // by level: the literal that switches its clauses on
  std::vector<std::vector<Cube>> frames_;  // by level: the cubes blocked there and nowhere higher
  int k_ = 0;
  int64_t order_ = 0;
  int64_t invariant_ = 0;
  bool stopped_ = false;
};

}  // namespace prove
