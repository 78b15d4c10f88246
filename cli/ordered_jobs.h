#pragma once
// Jobs that run on several threads and are taken back in the order they were given, so that what a
// command prints of them is the same for any number of threads. A job of omrix test is one test of a
// scenario file against a list; any other work that runs and reports like a test (a proof of a file, the
// same test against another list) is a job of the same queue.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

class OrderedJobs {
 public:
  // `run(i)` does job i, for i from 0 to count - 1, on one of `threads` threads, and may touch nothing that
  // another job changes. Jobs start in their order, at most kAhead beyond the one awaited, so that the
  // results waiting to be taken back stay few however many jobs there are. With one thread (or one job)
  // they run on the caller's thread, each when Await asks for it, and no thread is started.
  OrderedJobs(size_t count, unsigned threads, std::function<void(size_t)> run);
  // Starts no more jobs, and waits for those under way.
  ~OrderedJobs();
  OrderedJobs(const OrderedJobs&) = delete;
  OrderedJobs& operator=(const OrderedJobs&) = delete;

  // Far more than any number of threads, so that a job slower than the rest keeps none of them waiting
  // for long.
  static constexpr size_t kAhead = 4096;

  // Returns once job i is done: what it wrote is the caller's to read. False when it never started, the
  // queue being cancelled first.
  bool Await(size_t job);
  // No job starts from now on.
  void Cancel();

 private:
  // The next job to start, taken under the lock once it is near enough the one awaited; false when none
  // is left.
  bool Take(std::unique_lock<std::mutex>& lock, size_t& job);
  void Do(std::unique_lock<std::mutex>& lock, size_t job);
  void Work();

  std::function<void(size_t)> run_;
  size_t count_;
  std::mutex mutex_;
  std::condition_variable finished_one_;
  std::condition_variable room_;  // the job awaited moved on, or the queue was cancelled
  size_t next_ = 0;     // the first job not started
  size_t awaited_ = 0;  // the job the caller waits for, or took back last
  unsigned waiting_ = 0;  // threads waiting for room
  bool cancelled_ = false;
  std::vector<char> finished_;
  std::vector<std::thread> threads_;
};

}  // namespace cli
