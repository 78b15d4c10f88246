/*
 * Drives the proof one frame per Step: it asks the solver for a state of the last frame whose pass
 * hits the goal, and Block either traces it back to the start or excludes it with clauses learnt
 * on the way. Propagate then moves clauses up and looks for two equal frames. Reaches is the query
 * they share. It may call Renew, which replaces the solver and renumbers its literals, so
 * assumptions are built anew for each solve and a model is read before the next query.
 */
#include "prove/pdr.h"

#include <algorithm>
#include <queue>

namespace prove {

// Variables of calls gone by that a solver carries before it is renewed.
constexpr int kSpentVariables = 2000;

Pdr::Pdr(const PassFormula& formula, Work& work) : formula_(formula), work_(work) {
  for (int b = 0; b < formula.state_bits(); ++b) state_bits_.push_back(aig_.Input());
  pass_ = formula.Build(aig_, state_bits_);
  frames_.emplace_back();
  Renew();
}

// The formula in aig_ and the cubes in frames_ outlive the solver; the literals in state_, next_,
// act_, bad_ and running_ do not.
void Pdr::Renew() {
  sat_ = std::make_unique<Sat>(aig_, work_);
  spent_ = 0;
  sat_->Assert(formula_.Domain(aig_, state_bits_));
  state_.clear();
  next_.clear();
  for (int b = 0; b < formula_.state_bits(); ++b) {
    state_.push_back(sat_->Encode(state_bits_[static_cast<size_t>(b)]));
    next_.push_back(sat_->Encode(pass_.next[static_cast<size_t>(b)]));
  }
  bad_ = sat_->Encode(pass_.hit);
  running_ = -state_[static_cast<size_t>(formula_.halted_bit())];
  // Level 0 has no switch: the 0 is a placeholder that must not reach the solver, where 0 ends a
  // clause.
  act_.assign(1, 0);
  for (size_t level = 1; level < frames_.size(); ++level) act_.push_back(sat_->Fresh());
  for (size_t level = 1; level < frames_.size(); ++level) {
    // Moved out first, since AddCube appends to the same list.
    const std::vector<Cube> cubes = std::move(frames_[level]);
    frames_[level].clear();
    for (const Cube& c : cubes) AddCube(c, static_cast<int>(level));
  }
}

std::vector<int> Pdr::FrameAssumptions(int level) const {
  std::vector<int> a;
  if (level == 0) {
    const std::vector<bool>& init = formula_.initial();
    for (size_t b = 0; b < init.size(); ++b) a.push_back(init[b] ? state_[b] : -state_[b]);
    return a;
  }
  // A cube is stored at the highest level it is known to be blocked at, so a frame is its own
  // clauses and those above: level 2 with k_ 4 switches on 2, 3 and 4.
  for (int j = level; j <= k_; ++j) a.push_back(act_[static_cast<size_t>(j)]);
  return a;
}

// Bit 3 gives 7 when true and 6 when false. Going by bit keeps the cube sorted, which the binary
// searches and std::includes rely on.
Pdr::Cube Pdr::StateOfModel() const {
  Cube c;
  for (size_t b = 0; b < state_.size(); ++b) c.push_back(static_cast<uint32_t>(b * 2 + (sat_->Value(state_[b]) ? 1 : 0)));
  return c;
}

// True for the empty cube, which holds all states.
bool Pdr::HasInit(const Cube& c) const {
  const std::vector<bool>& init = formula_.initial();
  for (const uint32_t l : c)
    if (init[l / 2] != ((l & 1) != 0)) return false;
  return true;
}

// The caller passes a cube without the start; at level 0 this makes the clause for outside
// needless.
Sat::Answer Pdr::Reaches(const Cube& c, int level, Cube* pred, Cube* core) {
  // Renewed before a call, never between a call and the reading of its answer.
  if (spent_ > kSpentVariables) Renew();
  std::vector<int> a = FrameAssumptions(level);
  a.push_back(running_);
  int outside = 0;
  if (level > 0) {
    // Outside c: a clause of its own, switched on for this call only.
    outside = sat_->Fresh();
    std::vector<int> clause = {-outside};
    for (const uint32_t l : c) clause.push_back(l & 1 ? -state_[l / 2] : state_[l / 2]);
    sat_->Add(clause);
    a.push_back(outside);
  }
  const size_t primed = a.size();
  for (const uint32_t l : c) a.push_back(l & 1 ? next_[l / 2] : -next_[l / 2]);
  const Sat::Answer r = sat_->Solve(a);
  if (r == Sat::Answer::kSat && pred != nullptr) *pred = StateOfModel();
  if (r == Sat::Answer::kUnsat && core != nullptr) {
    core->clear();
    for (size_t i = 0; i < c.size(); ++i)
      if (sat_->Failed(a[primed + i])) core->push_back(c[i]);
    // The start must stay outside: where the core holds it, a literal of c that the start differs in.
    if (HasInit(*core)) {
      for (const uint32_t l : c) {
        if (!HasInit({l})) {
          core->insert(std::lower_bound(core->begin(), core->end(), l), l);
          break;
        }
      }
    }
  }
  // Retires the clause, but after the model or core is read, since adding a clause ends the solver
  // state they are read from.
  if (outside != 0) {
    sat_->Add({-outside});
    ++spent_;
  }
  return r;
}

Pdr::Cube Pdr::Generalize(Cube c, int level) {
  const Cube literals = c;
  for (const uint32_t l : literals) {
    // A core may have dropped several literals at once, so l can be gone already.
    if (c.size() <= 1 || !std::binary_search(c.begin(), c.end(), l)) continue;
    Cube smaller;
    for (const uint32_t m : c)
      if (m != l) smaller.push_back(m);
    if (HasInit(smaller)) continue;
    Cube core;
    const Sat::Answer r = Reaches(smaller, level - 1, nullptr, &core);
    if (r == Sat::Answer::kStopped) {
      stopped_ = true;
      break;
    }
    if (r == Sat::Answer::kUnsat) c = core;
  }
  return c;
}

// A cube with a subset of c's literals contains c: {3} covers {0, 3, 4}.
bool Pdr::Blocked(const Cube& c, int level) const {
  for (size_t j = static_cast<size_t>(level); j < frames_.size(); ++j)
    for (const Cube& d : frames_[j])
      if (std::includes(c.begin(), c.end(), d.begin(), d.end())) return true;
  return false;
}

void Pdr::AddCube(const Cube& c, int level) {
  std::vector<int> clause = {-act_[static_cast<size_t>(level)]};
  for (const uint32_t l : c) clause.push_back(l & 1 ? -state_[l / 2] : state_[l / 2]);
  sat_->Add(clause);
  frames_[static_cast<size_t>(level)].push_back(c);
}

bool Pdr::Block(const Cube& bad) {
  // Puts the lowest level on top and, among equals, the newest.
  const auto later = [](const Obligation& a, const Obligation& b) {
    return a.level != b.level ? a.level > b.level : a.order < b.order;
  };
  std::priority_queue<Obligation, std::vector<Obligation>, decltype(later)> queue(later);
  queue.push({k_, order_++, bad});
  while (!queue.empty()) {
    // A copy, since the pushes and pops below change the queue.
    const Obligation o = queue.top();
    // The start lies in every frame: a state that reaches the goal and is the start, or a run to it.
    if (o.level == 0 || HasInit(o.cube)) return false;
    if (Blocked(o.cube, o.level)) {
      queue.pop();
      continue;
    }
    Cube pred, core;
    const Sat::Answer r = Reaches(o.cube, o.level - 1, &pred, &core);
    if (r == Sat::Answer::kStopped) {
      stopped_ = true;
      return false;
    }
    if (r == Sat::Answer::kSat) {
      // The obligation stays queued and is tried again once its predecessor is blocked.
      queue.push({o.level - 1, order_++, pred});
      continue;
    }
    queue.pop();
    Cube g = Generalize(core, o.level);
    if (stopped_) return false;
    int level = o.level;
    // An unsatisfiable answer from this level means g is also blocked one level up.
    while (level < k_) {
      const Sat::Answer up = Reaches(g, level, nullptr, nullptr);
      if (up == Sat::Answer::kStopped) {
        stopped_ = true;
        return false;
      }
      if (up != Sat::Answer::kUnsat) break;
      ++level;
    }
    AddCube(g, level);
    // The same state must be excluded from the later frames too, or a longer run to it found.
    if (level < k_) queue.push({level + 1, order_++, o.cube});
  }
  return true;
}

bool Pdr::Propagate() {
  for (int i = 1; i < k_; ++i) {
    const std::vector<Cube> cubes = frames_[static_cast<size_t>(i)];
    std::vector<Cube> kept;
    for (const Cube& c : cubes) {
      const Sat::Answer r = Reaches(c, i, nullptr, nullptr);
      if (r == Sat::Answer::kStopped) {
        stopped_ = true;
        return false;
      }
      if (r == Sat::Answer::kUnsat) AddCube(c, i + 1);
      else kept.push_back(c);
    }
    frames_[static_cast<size_t>(i)] = kept;
    // Nothing is left at level i alone, so frames i and i + 1 are equal. This includes a level
    // that had no cubes, so the count can be 0.
    if (kept.empty()) {
      for (size_t j = static_cast<size_t>(i + 1); j < frames_.size(); ++j) invariant_ += static_cast<int64_t>(frames_[j].size());
      return true;
    }
  }
  return false;
}

Pdr::Status Pdr::Step() {
  const auto new_frame = [&] {
    ++k_;
    act_.push_back(sat_->Fresh());
    frames_.emplace_back();
  };
  // The first call checks the start's own pass, which the frames above do not cover.
  if (k_ == 0) {
    std::vector<int> a = FrameAssumptions(0);
    a.push_back(running_);
    a.push_back(bad_);
    const Sat::Answer r = sat_->Solve(a);
    if (r == Sat::Answer::kStopped) return Status::kStopped;
    if (r == Sat::Answer::kSat) return Status::kReachable;
    new_frame();
    return Status::kGoingOn;
  }
  for (;;) {
    // Rebuilt each round, as Block may have renewed the solver.
    std::vector<int> a = FrameAssumptions(k_);
    a.push_back(running_);
    a.push_back(bad_);
    const Sat::Answer r = sat_->Solve(a);
    if (r == Sat::Answer::kStopped) return Status::kStopped;
    if (r == Sat::Answer::kUnsat) break;
    if (!Block(StateOfModel())) return stopped_ ? Status::kStopped : Status::kReachable;
  }
  new_frame();
  if (Propagate()) return Status::kProved;
  return stopped_ ? Status::kStopped : Status::kGoingOn;
}

}  // namespace prove
