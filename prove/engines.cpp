#include "prove/engines.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "prove/footprint.h"
#include "prove/induction.h"
#include "prove/pass_formula.h"

namespace prove {
namespace {

Result ResultOf(InductionResult& r, const Work& work) {
  Result out;
  switch (r.answer) {
    case InductionResult::Answer::kHit:
      out.answer = Answer::kHit;
      out.path = std::move(r.path);
      break;
    case InductionResult::Answer::kProved:
      out.answer = Answer::kNeverHit;
      out.proof = r.proof;
      break;
    case InductionResult::Answer::kStopped: out.answer = Answer::kInterrupted; break;
    case InductionResult::Answer::kUndecided: out.answer = Answer::kUndecided; break;
    case InductionResult::Answer::kBeyondBound: out.answer = Answer::kOutOfPasses; break;
    case InductionResult::Answer::kNotApplicable: out.answer = Answer::kNotApplicable; break;
  }
  out.work = work.units;
  out.stats.passes = r.answer == InductionResult::Answer::kHit ? static_cast<int64_t>(out.path.passes()) : r.depth;
  out.stats.threads = 1;
  return out;
}

// How the induction's work weighs against the search's. The search runs on all the threads it is given,
// the induction on one: against a search's answer the induction's work counts four times over, so that
// first in work stays near first in time. Against a search that ended without an answer (at its bound or
// its limit of states) a decisive answer of the induction is worth more than its work says: it wins
// within a budget of its own (some two tenths of a second), or within a sixteenth of the search's work,
// so that the search never waits long for an induction that has no answer either.
constexpr int64_t kAgainstAnswer = 4;
constexpr int64_t kAgainstNone = 16;
constexpr int64_t kInductionBudget = 2000000;

// How the search ended, for the induction to stop by.
enum class Searched : int { kRunning, kAnswer, kNone, kHit };

// Whether the induction's decisive answer at `induced` work beats the search's at `searched`.
bool InductionFirst(int64_t induced, Searched how, int64_t searched) {
  if (how == Searched::kAnswer) return kAgainstAnswer * induced < searched;
  return induced <= kInductionBudget || kAgainstNone * induced < searched;
}

bool Decisive(InductionResult::Answer a) {
  return a == InductionResult::Answer::kHit || a == InductionResult::Answer::kProved;
}

}  // namespace

Answered Prove(const Problem& problem, Engines engines) {
  Answered out;
  if (engines == Engines::kSearch) {
    out.result = Explore(problem);
    return out;
  }
  const Footprint footprint = FootprintOf(problem.start->list(), problem.goal, problem.free_inputs, problem.fixed_inputs);
  out.induction_applies = PassFormula::Of(*problem.start, footprint, problem.goal, problem.free_inputs).has_value();
  const auto user_stop = [&] { return problem.stop != nullptr && problem.stop(); };

  if (engines == Engines::kInduction) {
    Work work;
    work.stop = [&](int64_t units) { return user_stop() || units > problem.max_induction_work; };
    InductionResult r = Induct(problem, footprint, work);
    out.result = ResultOf(r, work);
    if (r.answer == InductionResult::Answer::kStopped && !user_stop()) out.result.answer = Answer::kUndecided;
    out.result.clock = footprint.clock;
    out.result.clock_line = footprint.clock_line;
    out.engine = Engine::kInduction;
    return out;
  }
  if (!out.induction_applies) {
    out.result = Explore(problem);
    return out;
  }

  // Side by side. Each engine's answer is posted with its work; the other stops once it can no longer
  // be first, whatever its answer would be.
  std::atomic<int64_t> search_end{INT64_MAX}, induction_end{INT64_MAX};
  std::atomic<Searched> searched_how{Searched::kRunning};
  Work work;
  work.stop = [&](int64_t units) {
    if (user_stop()) return true;
    const Searched how = searched_how.load();
    if (how == Searched::kRunning) return false;
    // Where even an answer at this work would come too late.
    return how == Searched::kHit || !InductionFirst(units, how, search_end.load());
  };
  InductionResult induced;
  std::thread induction([&] {
    induced = Induct(problem, footprint, work);
    if (Decisive(induced.answer)) induction_end = work.units;
  });
  Problem search = problem;
  search.threads = std::max(1, problem.threads - 1);
  // Past this work the induction's answer wins whatever the search's would be.
  search.enough = [&](int64_t units) {
    const int64_t induced = induction_end.load();
    return induced != INT64_MAX && InductionFirst(induced, Searched::kAnswer, units) &&
           InductionFirst(induced, Searched::kNone, units);
  };
  Result searched = Explore(search);
  if (searched.answer != Answer::kInterrupted) {
    search_end = searched.work;
    const bool decided = searched.answer == Answer::kHit || searched.answer == Answer::kNeverHit;
    searched_how = searched.answer == Answer::kHit ? Searched::kHit : decided ? Searched::kAnswer : Searched::kNone;
  }
  induction.join();

  Result by_induction = ResultOf(induced, work);
  const bool decisive = Decisive(induced.answer);
  // The least work wins, the search's where equal; where they disagree the run wins, for it is replayed
  // by the real engine, which settles it. Stopped from outside, the search says so.
  bool by_search;
  if (user_stop() || !decisive) by_search = true;
  else if (searched.answer == Answer::kInterrupted) by_search = false;
  else if (searched.answer == Answer::kHit) by_search = true;
  else if (induced.answer == InductionResult::Answer::kHit && searched.answer == Answer::kNeverHit) by_search = false;
  else by_search = !InductionFirst(by_induction.work, searched.answer == Answer::kNeverHit ? Searched::kAnswer : Searched::kNone,
                                    searched.work);
  out.result = std::move(by_search ? searched : by_induction);
  out.engine = by_search ? Engine::kSearch : Engine::kInduction;
  out.result.stats.threads = std::max(1, problem.threads - 1) + 1;
  return out;
}

}  // namespace prove
