#pragma once
// A fixed set of threads that run one job together and wait for each other at its end, as a search runs
// each phase of each level. The threads are made when the first job that wants them comes, and live as
// long as the pool.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace prove {

class WorkerPool {
 public:
  explicit WorkerPool(int workers) : workers_(workers < 1 ? 1 : workers) {}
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
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable go_, done_;
  const std::function<void(int)>* job_ = nullptr;
  uint64_t generation_ = 0;
  int busy_ = 0;
  bool quit_ = false;
};

}  // namespace prove
