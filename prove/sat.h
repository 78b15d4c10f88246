#pragma once
// A SAT solver (CaDiCaL) fed from an and-inverter graph: the gates a literal depends on become clauses the
// first time a literal asks for them, each gate once. Incremental: clauses stay, and each solve takes
// assumptions of its own, which tell afterwards which of them the answer rests on.
//
// The work a solver does is counted in units that depend on nothing but the problem (clauses, conflicts,
// calls), never on time, so that an engine that stops at a bound of work stops at the same place on every
// machine; and a solve asks the stop it is given now and then.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "prove/aig.h"

namespace CaDiCaL {
class Solver;
}

namespace prove {

// The work of an engine so far, and when to stop. Read from other threads only through `limit` and the
// stop, which the engine's own thread asks.
struct Work {
  int64_t units = 0;
  std::function<bool(int64_t units)> stop;  // true: stop now
  bool Stop() const { return stop && stop(units); }
};

class Sat {
 public:
  enum class Answer : uint8_t { kSat, kUnsat, kStopped };

  Sat(const Aig& aig, Work& work);
  ~Sat();
  Sat(const Sat&) = delete;
  Sat& operator=(const Sat&) = delete;

  // The solver's literal of an AIG literal, with the clauses of its gates added.
  int Encode(Lit a);
  // A new variable of the solver's own, tied to no gate: an activation literal.
  int Fresh();
  void Add(const std::vector<int>& clause);
  void Assert(Lit a) { Add({Encode(a)}); }
  Answer Solve(const std::vector<int>& assumptions);
  // After kSat, and before anything is added: the value of an encoded literal in the model. A literal
  // encoded after the call adds clauses, which take the model away (the solver aborts): encode first.
  bool Value(int lit) const;
  bool Holds(Lit a) { return Value(Encode(a)); }
  // After kUnsat: the assumption is among those the answer rests on.
  bool Failed(int lit) const;

 private:
  class Counter;
  const Aig& aig_;
  Work& work_;
  std::unique_ptr<CaDiCaL::Solver> solver_;
  std::unique_ptr<Counter> counter_;
  std::vector<int> var_of_;  // by AIG node; 0: not encoded yet
  int vars_ = 0;
  int true_ = 0;  // the variable the constant node stands for, held true
};

}  // namespace prove
