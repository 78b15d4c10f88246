#include "prove/worker_pool.h"

#include <algorithm>

#include "base/cores.h"

namespace prove {
namespace {

// How long a thread looks for what it waits for before it sleeps: far longer than a wake-up takes, far
// shorter than anything a user would see a core busy for.
constexpr std::chrono::microseconds kLookFor(200);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// True once `ready()` holds, looked at for `time`; false when it still does not.
template <class Ready>
bool LookFor(std::chrono::microseconds time, const Ready& ready) {
  if (time.count() == 0) return ready();
  const auto until = std::chrono::steady_clock::now() + time;
  for (int n = 1;; ++n) {
    if (ready()) return true;
    Pause();
    if (n % 256 == 0 && std::chrono::steady_clock::now() > until) return false;
  }
}

}  // namespace

// With more threads than cores a thread that looks would keep one that works from its core.
WorkerPool::WorkerPool(int workers)
    : workers_(workers < 1 ? 1 : workers),
      look_for_(workers_ <= base::Cores() ? kLookFor : std::chrono::microseconds(0)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    generation_.fetch_add(1, std::memory_order_release);
  }
  go_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::Run(const std::function<void(int)>& job, bool alone) {
  if (alone || workers_ == 1) return job(0);
  if (threads_.empty()) {
    for (int w = 1; w < workers_; ++w) threads_.emplace_back([this, w] { Loop(w); });
  }
  job_ = &job;
  busy_.store(workers_ - 1, std::memory_order_relaxed);
  {
    // Under the lock, so that a thread about to sleep either sees the new generation or is woken.
    std::lock_guard<std::mutex> lock(mutex_);
    generation_.fetch_add(1, std::memory_order_release);
  }
  go_.notify_all();
  job(0);
  const auto all_done = [this] { return busy_.load(std::memory_order_acquire) == 0; };
  if (!LookFor(look_for_, all_done)) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, all_done);
  }
  job_ = nullptr;
}

void WorkerPool::Loop(int worker) {
  uint64_t seen = 0;
  for (;;) {
    const auto moved_on = [&] { return generation_.load(std::memory_order_acquire) != seen; };
    if (!LookFor(look_for_, moved_on)) {
      std::unique_lock<std::mutex> lock(mutex_);
      go_.wait(lock, moved_on);
    }
    seen = generation_.load(std::memory_order_acquire);
    if (quit_) return;
    (*job_)(worker);
    if (busy_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      // The last one: the caller may be asleep.
      std::lock_guard<std::mutex> lock(mutex_);
      done_.notify_one();
    }
  }
}

}  // namespace prove
