#include "cli/ordered_jobs.h"

#include <utility>

namespace cli {

OrderedJobs::OrderedJobs(size_t count, unsigned threads, std::function<void(size_t)> run)
    : run_(std::move(run)), count_(count), finished_(count, 0) {
  if (threads > count) threads = static_cast<unsigned>(count);
  if (threads <= 1) return;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

OrderedJobs::~OrderedJobs() {
  Cancel();
  for (std::thread& t : threads_) t.join();
}

void OrderedJobs::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  cancelled_ = true;
  finished_one_.notify_all();
  room_.notify_all();
}

bool OrderedJobs::Take(std::unique_lock<std::mutex>& lock, size_t& job) {
  while (!cancelled_ && next_ < count_ && next_ >= awaited_ + kAhead) {
    ++waiting_;
    room_.wait(lock);
    --waiting_;
  }
  if (cancelled_ || next_ >= count_) return false;
  job = next_++;
  return true;
}

// Runs the job without the lock, and says it is done under it.
void OrderedJobs::Do(std::unique_lock<std::mutex>& lock, size_t job) {
  lock.unlock();
  run_(job);
  lock.lock();
  finished_[job] = 1;
  finished_one_.notify_all();
}

void OrderedJobs::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (size_t job; Take(lock, job);) Do(lock, job);
}

bool OrderedJobs::Await(size_t job) {
  std::unique_lock<std::mutex> lock(mutex_);
  awaited_ = job;
  // Threads that wait for room are woken once half the jobs ahead are taken back, all together, rather
  // than for each job.
  if (waiting_ > 0 && next_ <= job + kAhead / 2) room_.notify_all();
  if (threads_.empty()) {
    // The jobs before it have been asked for already: the next to start is this one.
    for (size_t next; !finished_[job] && Take(lock, next);) Do(lock, next);
    return finished_[job] != 0;
  }
  finished_one_.wait(lock, [&] { return finished_[job] != 0 || (cancelled_ && job >= next_); });
  return finished_[job] != 0;
}

}  // namespace cli
