#pragma once
// A fixed set of threads that run one job together and wait for each other at its end, as a search runs
// each phase of each level. The threads are made when the first job that wants them comes, and live as
// long as the pool.
//
// A search runs four phases a level, a few hundred microseconds to a few milliseconds each, so that the
// time a sleeping thread takes to wake would be a large part of a small level: a thread that waits for the
// next phase, or for the others to finish one, looks for it a little while before it sleeps, unless the
// pool has more threads than the machine has cores.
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
