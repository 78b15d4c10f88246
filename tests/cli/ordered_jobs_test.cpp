// The queue of jobs behind omrix test -j: jobs run on several threads at once, and come back in their
// order however long each takes; run under ThreadSanitizer by make tsan.
#include "cli/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each job writes only its own slot; the later ones are the quicker, so they finish first on threads.
TEST(OrderedJobsTest, ResultsComeBackInOrder) {
  for (unsigned threads : {1u, 2u, 4u, 16u}) {
    constexpr size_t kJobs = 40;
    std::vector<std::string> results(kJobs);
    std::atomic<int> running{0}, most{0};
    std::vector<std::thread::id> on(kJobs);
    cli::OrderedJobs jobs(kJobs, threads, [&](size_t i) {
      const int now = ++running;
      for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
      }
      std::this_thread::sleep_for(std::chrono::microseconds((kJobs - i) * 20));
      results[i] = "job " + std::to_string(i);
      on[i] = std::this_thread::get_id();
      --running;
    });
    for (size_t i = 0; i < kJobs; ++i) {
      ASSERT_TRUE(jobs.Await(i)) << threads;
      EXPECT_EQ(results[i], "job " + std::to_string(i)) << threads;
    }
    EXPECT_LE(most.load(), static_cast<int>(threads));
    if (threads == 1) {
      for (size_t i = 0; i < kJobs; ++i) EXPECT_EQ(on[i], std::this_thread::get_id()) << "one thread: the caller's";
    } else {
      EXPECT_GT(most.load(), 1) << threads << " threads ran one job at a time";
    }
  }
}

// A caller slower than the jobs keeps them at most kAhead beyond the one it waits for, so that the
// results waiting for it stay few; every job still comes back.
TEST(OrderedJobsTest, JobsRunAtMostAFixedWayAhead) {
  constexpr size_t kJobs = 3 * cli::OrderedJobs::kAhead;
  std::atomic<size_t> awaited{0}, furthest{0};
  std::vector<char> done(kJobs, 0);
  cli::OrderedJobs jobs(kJobs, 4, [&](size_t i) {
    const size_t ahead = i - awaited.load();
    for (size_t seen = furthest.load(); ahead > seen && !furthest.compare_exchange_weak(seen, ahead);) {
    }
    done[i] = 1;
  });
  for (size_t i = 0; i < kJobs; ++i) {
    awaited = i;
    ASSERT_TRUE(jobs.Await(i));
    ASSERT_TRUE(done[i]);
    if (i % 512 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_LE(furthest.load(), cli::OrderedJobs::kAhead);
}

// Once cancelled no job starts; those under way finish, and waiting for one never started returns at once.
TEST(OrderedJobsTest, ACancelledQueueStartsNoMore) {
  for (unsigned threads : {1u, 3u}) {
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    cli::OrderedJobs jobs(100, threads, [&](size_t) {
      ++started;
      while (threads > 1 && !release) std::this_thread::yield();
    });
    if (threads == 1) {
      ASSERT_TRUE(jobs.Await(4));
      EXPECT_EQ(started, 5) << "on the caller's thread a job runs when it is asked for";
    }
    jobs.Cancel();
    release = true;
    EXPECT_FALSE(jobs.Await(99));
    EXPECT_LE(started.load(), 5);
  }
}

}  // namespace
