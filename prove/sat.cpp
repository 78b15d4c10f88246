#include "prove/sat.h"

#include <cadical.hpp>

namespace prove {
namespace {

// What a unit of work stands for, roughly in the time of one pass the search runs (a tenth of a
// microsecond): a clause added, a conflict, and a call, which looks at every variable of the solver a few
// times over before it decides anything.
constexpr int64_t kClauseUnits = 2;
constexpr int64_t kConflictUnits = 50;
constexpr int64_t kSolveUnits = 20;
constexpr int64_t kVariablesPerUnit = 4;

}  // namespace

// Counts conflicts as the clauses they teach, and asks the stop while a solve runs.
class Sat::Counter final : public CaDiCaL::Learner, public CaDiCaL::Terminator {
 public:
  explicit Counter(Work& work) : work_(work) {}
  bool learning(int) override {
    work_.units += kConflictUnits;
    return false;
  }
  void learn(int) override {}
  bool terminate() override { return work_.Stop(); }

 private:
  Work& work_;
};

Sat::Sat(const Aig& aig, Work& work)
    : aig_(aig), work_(work), solver_(std::make_unique<CaDiCaL::Solver>()), counter_(std::make_unique<Counter>(work)) {
  // No messages on standard output; and no lucky guesses, which look at every variable at every call.
  solver_->set("quiet", 1);
  solver_->set("lucky", 0);
  solver_->connect_learner(counter_.get());
  solver_->connect_terminator(counter_.get());
  true_ = Fresh();
  Add({true_});
}

Sat::~Sat() {
  solver_->disconnect_learner();
  solver_->disconnect_terminator();
}

int Sat::Fresh() { return ++vars_; }

void Sat::Add(const std::vector<int>& clause) {
  for (const int l : clause) solver_->add(l);
  solver_->add(0);
  work_.units += kClauseUnits;
}

int Sat::Encode(Lit a) {
  if (var_of_.size() < aig_.size()) var_of_.resize(aig_.size(), 0);
  const auto lit_of = [&](Lit l) {
    const uint32_t n = NodeOf(l);
    const int v = n == 0 ? -true_ : var_of_[n];
    return Negated(l) ? -v : v;
  };
  // Depth first, without recursion: an unrolled list is a deep graph.
  std::vector<uint32_t> stack = {NodeOf(a)};
  while (!stack.empty()) {
    const uint32_t n = stack.back();
    if (n == 0 || var_of_[n] != 0) {
      stack.pop_back();
      continue;
    }
    if (aig_.IsInput(n)) {
      var_of_[n] = Fresh();
      stack.pop_back();
      continue;
    }
    const uint32_t l = NodeOf(aig_.Left(n)), r = NodeOf(aig_.Right(n));
    const bool left_done = l == 0 || var_of_[l] != 0, right_done = r == 0 || var_of_[r] != 0;
    if (!left_done) stack.push_back(l);
    if (!right_done) stack.push_back(r);
    if (!left_done || !right_done) continue;
    stack.pop_back();
    const int v = Fresh();
    var_of_[n] = v;
    const int x = lit_of(aig_.Left(n)), y = lit_of(aig_.Right(n));
    Add({-v, x});
    Add({-v, y});
    Add({v, -x, -y});
  }
  return lit_of(a);
}

Sat::Answer Sat::Solve(const std::vector<int>& assumptions) {
  work_.units += kSolveUnits + vars_ / kVariablesPerUnit;
  if (work_.Stop()) return Answer::kStopped;
  for (const int l : assumptions) solver_->assume(l);
  const int r = solver_->solve();
  return r == 10 ? Answer::kSat : r == 20 ? Answer::kUnsat : Answer::kStopped;
}

bool Sat::Value(int lit) const { return solver_->val(lit) > 0; }

bool Sat::Failed(int lit) const { return solver_->failed(lit); }

}  // namespace prove
