#pragma once
// A fixed set of threads that run one job together and wait for each other at its end, as a search runs
// each phase of each level. The threads are made when the first job that wants them comes, and live as
// long as the pool.
//
// A search runs four phases a level, a few hundred microseconds to a few milliseconds each, so that the
// time a sleeping thread takes to wake would be a large part of a small level: a thread that waits for the
// next phase, or for the others to finish one, looks for it a little while before it sleeps, unless the
// pool has more threads than the machine has cores.
//
// std::barrier does the same job, and is not as fast: its threads sleep in the wait. Measured with
// bench_prove's Phases (a phase on the pool against the same phase between two arrive_and_wait, pinned to
// 4 cores of a shared machine at a load of 7 to 14, medians of 5), an empty phase takes 0.7 to 0.8 us here
// and 8.8 to 9.8 us on std::barrier with 2 threads, 2.6 us here (when no other process takes one of the
// cores) and 60 to 75 us with 4; a phase of 300 us of work on each thread, 301 us here and 320 to 348 us
// with 2, 303 us and 364 to 374 us with 4. The whole proof of Search/counters15 on 4 threads took 1173 to
// 1267 ms (median 1245) here and 1244 to 1630 ms (median 1288) on std::barrier, 8 runs each.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace prove {

class WorkerPool {
 public:
  explicit WorkerPool(int workers);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  int size() const { return workers_; }
  // job(worker) on every worker, the calling thread as worker 0, returning once all have returned. With
  // `alone` only the calling thread runs it, as worker 0: for work too small to share.
  void Run(const std::function<void(int)>& job, bool alone = false);

 private:
  void Loop(int worker);

  int workers_;
  std::chrono::microseconds look_for_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable go_, done_;
  const std::function<void(int)>* job_ = nullptr;  // written before the generation moves on
  std::atomic<uint64_t> generation_{0};             // a new job, or the end when quit_
  std::atomic<int> busy_{0};                        // workers still in the job
  std::atomic<bool> quit_{false};
};

}  // namespace prove
