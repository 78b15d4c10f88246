#include "prove/worker_pool.h"

namespace prove {

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  go_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(const std::function<void(int)>& job, bool alone) {
  if (alone || workers_ == 1) return job(0);
  if (threads_.empty()) {
    for (int w = 1; w < workers_; ++w) threads_.emplace_back([this, w] { Loop(w); });
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    busy_ = workers_ - 1;
    ++generation_;
  }
  go_.notify_all();
  job(0);
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void WorkerPool::Loop(int worker) {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      go_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      job = job_;
    }
    (*job)(worker);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }
}

}  // namespace prove
