// The proof's work: passes from copied states, each with its inputs. The "transition" counter is the
// time of one pass run to its end from one state with the inputs it read, the search's unit of work,
// on one thread and on several; "state" the time per distinct state. Then as many one-thread proofs side
// by side as there are cores, which share nothing, and the two in one run, alternately, for the share of
// what the machine gives N threads that one proof on N threads takes ("ratio"); what a phase of the
// search's threads costs on its pool and on std::barrier. Then the induction alone and both engines side
// by side on the lists of tests/prove/table_lists.h.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/cores.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "prove/engines.h"
#include "prove/explore.h"
#include "prove/footprint.h"
#include "prove/worker_pool.h"
#include "syntax/store.h"
#include "tests/prove/table_lists.h"
#include "tests/support/list_lines.h"

namespace {

// 15 lines: three counters, each counted up by one input and down by another; A0.0 shows Z1 at 0. Within
// 100 passes the counts reach every triple of counts up to 100: 101^3 = 1030301 states, (d + 1)^3 - d^3
// of them at pass d, each with the passes of the 64 combinations of its six inputs that the list tells
// apart.
const std::vector<std::string> kCounters = {"UE0.0", "ZVZ1", "UE0.1", "ZRZ1", "UE0.2", "ZVZ2",  "UE0.3", "ZRZ2",
                                            "UE0.4", "ZVZ3", "UE0.5", "ZRZ3", "UZ1",   "=A0.0", "BE"};

struct Proof {
  explicit Proof(const std::vector<std::string>& lines) {
    testing_support::LoadLines(lines, store);
    list = engine::CompiledList(store);
    start.UseVirtualClock(engine::kDefaultStartSeconds, 100);
    start.Start(list);
    problem.start = &start;
    problem.free_inputs = prove::InputsNamed(list);
  }
  syntax::AWL_STORE store;
  engine::CompiledList list;
  engine::Controller start;
  prove::Problem problem;
};

// A0.0 and a count above 0 never at once; all three counts read, so all three are kept.
prove::Goal Goal() {
  return {prove::GoalKind::kNever,
          {{prove::Atom::Kind::kCell, static_cast<uint16_t>(engine::CellIndex('A', 0, 0)), prove::Comparison::kEqual, 1},
           {prove::Atom::Kind::kCounter, 1, prove::Comparison::kGreater, 0},
           {prove::Atom::Kind::kCounter, 2, prove::Comparison::kLess, 1000},
           {prove::Atom::Kind::kCounter, 3, prove::Comparison::kLess, 1000}},
          false};
}

void Search(benchmark::State& state, const std::vector<std::string>* lines) {
  Proof p(*lines);
  p.problem.goal = Goal();
  p.problem.max_passes = 100;
  p.problem.threads = static_cast<int>(state.range(0));
  int64_t transitions = 0, states = 0;
  for (auto _ : state) {
    const prove::Result r = prove::Explore(p.problem);
    transitions += r.stats.transitions;
    states += r.stats.states;
    state.counters["peak_MiB"] = static_cast<double>(r.stats.peak_bytes) / (1024.0 * 1024.0);
  }
  state.counters["transition"] =
      benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["transitions_per_s"] = benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kIsRate);
  state.counters["state"] =
      benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N proofs of the counters, each to run on one thread of its own.
std::vector<std::unique_ptr<Proof>> Proofs(int n, const std::vector<std::string>& lines) {
  std::vector<std::unique_ptr<Proof>> proofs;
  for (int i = 0; i < n; ++i) {
    proofs.push_back(std::make_unique<Proof>(lines));
    proofs.back()->problem.goal = Goal();
    proofs.back()->problem.max_passes = 100;
  }
  return proofs;
}

// Runs the proofs side by side, each on a thread of its own: their transitions together, and the seconds.
std::pair<int64_t, double> RunSideBySide(const std::vector<std::unique_ptr<Proof>>& proofs) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  std::vector<int64_t> counted(proofs.size(), 0);
  for (size_t i = 0; i < proofs.size(); ++i)
    threads.emplace_back([&, i] { counted[i] = prove::Explore(proofs[i]->problem).stats.transitions; });
  for (std::thread& t : threads) t.join();
  int64_t transitions = 0;
  for (const int64_t c : counted) transitions += c;
  return {transitions, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
}

// As many proofs as cores side by side, each on one thread of its own: what the machine gives threads that
// share nothing, to hold the proof on all threads against.
void SideBySide(benchmark::State& state, const std::vector<std::string>* lines) {
  const auto proofs = Proofs(static_cast<int>(state.range(0)), *lines);
  int64_t transitions = 0;
  for (auto _ : state) transitions += RunSideBySide(proofs).first;
  state.counters["transitions_per_s"] = benchmark::Counter(static_cast<double>(transitions), benchmark::Counter::kIsRate);
}

// The threads of a proof as std::barrier would run them, for the phases below: every thread meets the
// others at the start and at the end of each phase, and sleeps in the barrier's wait.
class BarrierPool {
 public:
  explicit BarrierPool(int workers) : workers_(workers), phase_(workers) {
    for (int w = 1; w < workers_; ++w) threads_.emplace_back([this, w] { Loop(w); });
  }
  ~BarrierPool() {
    quit_ = true;
    phase_.arrive_and_wait();
    for (std::thread& t : threads_) t.join();
  }
  void Run(const std::function<void(int)>& job) {
    job_ = &job;
    phase_.arrive_and_wait();
    job(0);
    phase_.arrive_and_wait();
  }

 private:
  void Loop(int worker) {
    for (;;) {
      phase_.arrive_and_wait();
      if (quit_) return;
      (*job_)(worker);
      phase_.arrive_and_wait();
    }
  }
  int workers_;
  std::barrier<> phase_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  bool quit_ = false;
};

// A phase of the proof's threads, each busy for the given microseconds (0: the phase's own cost alone), on
// the proof's pool and on std::barrier: the time from the start of a phase to the end of the next.
template <class Pool>
void Phases(benchmark::State& state) {
  Pool pool(static_cast<int>(state.range(0)));
  const auto busy = std::chrono::microseconds(state.range(1));
  std::atomic<int64_t> done{0};
  const std::function<void(int)> job = [&](int) {
    const auto until = std::chrono::steady_clock::now() + busy;
    while (std::chrono::steady_clock::now() < until) {
    }
    done.fetch_add(1, std::memory_order_relaxed);
  };
  for (auto _ : state) pool.Run(job);
  benchmark::DoNotOptimize(done.load());
}

void PhaseThreads(benchmark::internal::Benchmark* b) {
  for (const int threads : {2, 4})
    for (const int busy : {0, 300}) b->Args({threads, busy});
}

BENCHMARK_TEMPLATE(Phases, prove::WorkerPool)->Apply(PhaseThreads)->UseRealTime()->MinTime(0.3);
BENCHMARK_TEMPLATE(Phases, BarrierPool)->Apply(PhaseThreads)->UseRealTime()->MinTime(0.3);

// N one-thread proofs side by side, then one proof on N threads, twice over: the transitions a second of
// the one proof over those of the N together. The machine's load changes from one minute to the next;
// measured alternately, it weighs on both alike.
void Ratio(benchmark::State& state, const std::vector<std::string>* lines) {
  const int n = static_cast<int>(state.range(0));
  const auto proofs = Proofs(n, *lines);
  Proof one(*lines);
  one.problem.goal = Goal();
  one.problem.max_passes = 100;
  one.problem.threads = n;
  double apart = 0, together = 0;
  for (auto _ : state) {
    for (int round = 0; round < 2; ++round) {
      const auto [transitions, seconds] = RunSideBySide(proofs);
      apart += static_cast<double>(transitions) / seconds;
      const auto started = std::chrono::steady_clock::now();
      const int64_t one_proof = prove::Explore(one.problem).stats.transitions;
      together += static_cast<double>(one_proof) / std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
  }
  state.counters["ratio"] = together / apart;
  state.counters["one_proof_per_s"] = together / 2;
  state.counters["side_by_side_per_s"] = apart / 2;
}

struct TableList {
  std::vector<std::string> lines;
  prove::Goal goal;
};

prove::Atom Cell(char area, int segment, int bit, int value) {
  return {prove::Atom::Kind::kCell, static_cast<uint16_t>(engine::CellIndex(area, segment, bit)), prove::Comparison::kEqual, value};
}

const TableList kCounters16 = {prove_test::Counters(2),
                               {prove::GoalKind::kNever, {Cell('A', 0, 0, 1), {prove::Atom::Kind::kCounter, 2, prove::Comparison::kGreater, 0}}, false}};
const TableList kCounters32 = {prove_test::Counters(4),
                               {prove::GoalKind::kNever, {Cell('A', 0, 0, 1), {prove::Atom::Kind::kCounter, 4, prove::Comparison::kGreater, 0}}, false}};
const TableList kShift20 = {prove_test::ShiftRegisters(20), {prove::GoalKind::kNever, {Cell('A', 0, 0, 1), Cell('A', 0, 1, 0)}, false}};
const TableList kShift40 = {prove_test::ShiftRegisters(40), {prove::GoalKind::kNever, {Cell('A', 0, 0, 1), Cell('A', 0, 1, 0)}, false}};
const TableList k250 = {prove_test::Counters(2),
                        {prove::GoalKind::kNever,
                         {{prove::Atom::Kind::kCounter, 1, prove::Comparison::kEqual, 250}, {prove::Atom::Kind::kCounter, 2, prove::Comparison::kEqual, 250}},
                         false}};

// One engine or both on one of the lists; state.range(0) threads.
void Engines(benchmark::State& state, const TableList* list, prove::Engines engines) {
  Proof p(list->lines);
  p.problem.goal = list->goal;
  p.problem.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const prove::Answered a = prove::Prove(p.problem, engines);
    state.counters["proved"] = a.result.answer == prove::Answer::kNeverHit;
    state.counters["passes"] = static_cast<double>(a.result.answer == prove::Answer::kHit ? a.result.path.passes() : 0);
    state.counters["by_induction"] = a.engine == prove::Engine::kInduction;
  }
}

void Threads(benchmark::internal::Benchmark* b) {
  const int cores = base::Cores();
  b->Arg(1)->Arg(4);
  if (cores != 1 && cores != 4) b->Arg(cores);
}

BENCHMARK_CAPTURE(Search, counters15, &kCounters)->Apply(Threads)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SideBySide, counters15, &kCounters)
    ->Arg(base::Cores())
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ratio, counters15, &kCounters)->Arg(4)->Arg(base::Cores())->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Engines, induction/counters16, &kCounters16, prove::Engines::kInduction)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, induction/shift20, &kShift20, prove::Engines::kInduction)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, induction/shift40, &kShift40, prove::Engines::kInduction)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, induction/counters32, &kCounters32, prove::Engines::kInduction)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, both/counters16, &kCounters16, prove::Engines::kBoth)->Arg(2)->Arg(base::Cores())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, both/shift40, &kShift40, prove::Engines::kBoth)->Arg(2)->Arg(base::Cores())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, both/counters32, &kCounters32, prove::Engines::kBoth)->Arg(2)->Arg(base::Cores())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Engines, both/z1_z2_250, &k250, prove::Engines::kBoth)->Arg(2)->Arg(base::Cores())->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
