// The stop signals: caught while a StopSignals lives, seen by a loop and by a poll, the caller's handlers
// back afterwards, the end by the same signal; and a signal the caller ignored stays ignored.
#include "base/stop_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>
#include <cstdlib>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void Before(int) {}

using Handler = void (*)(int);

Handler HandlerOf(int sig) {
  struct sigaction now {};
  sigaction(sig, nullptr, &now);
  return now.sa_handler;
}

bool Woken(const base::StopSignals& signals) {
  pollfd wake{signals.WakeDescriptor(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1 && (wake.revents & POLLIN) != 0;
}

TEST(StopSignalsTest, ASignalIsNotedForTheLoopAndThePollAndTheHandlersComeBack) {
  for (int sig : kStopSignals) {
    std::signal(sig, Before);
    {
      base::StopSignals signals;
      EXPECT_EQ(signals.Signal(), 0);
      EXPECT_FALSE(base::StopRequested());
      EXPECT_FALSE(Woken(signals));
      std::raise(sig);
      EXPECT_EQ(signals.Signal(), sig);
      EXPECT_TRUE(base::StopRequested());
      EXPECT_EQ(signals.Status(), 128 + sig);
      EXPECT_TRUE(Woken(signals));
      signals.Drain();
      EXPECT_FALSE(Woken(signals));
      // The first one counts.
      std::raise(sig == SIGINT ? SIGTERM : SIGINT);
      EXPECT_EQ(signals.Signal(), sig);
    }
    EXPECT_EQ(HandlerOf(sig), &Before) << sig;
    std::signal(sig, SIG_DFL);
  }
}

// As shells and make leave them: nohup's SIGHUP, the Ctrl-C of a script's background job.
TEST(StopSignalsTest, ASignalTheCallerIgnoredStaysIgnored) {
  for (int sig : kStopSignals) {
    std::signal(sig, SIG_IGN);
    {
      base::StopSignals signals;
      EXPECT_EQ(HandlerOf(sig), SIG_IGN) << sig;
      std::raise(sig);  // would end the test were it not ignored
      EXPECT_EQ(signals.Signal(), 0) << sig;
      EXPECT_FALSE(Woken(signals));
      // The others are caught all the same.
      const int other = sig == SIGTERM ? SIGINT : SIGTERM;
      std::raise(other);
      EXPECT_EQ(signals.Signal(), other) << sig;
    }
    EXPECT_EQ(HandlerOf(sig), SIG_IGN) << sig;
    std::signal(sig, SIG_DFL);
  }
}

TEST(StopSignalsTest, AStopOfTheProgramsOwnIsTakenAsThatSignal) {
  base::StopSignals signals;
  signals.Stop(SIGHUP);
  EXPECT_EQ(signals.Signal(), SIGHUP);
  EXPECT_EQ(signals.Status(), 129);
  EXPECT_TRUE(Woken(signals));
  signals.Stop(SIGTERM);
  EXPECT_EQ(signals.Signal(), SIGHUP);
}

TEST(StopSignalsDeathTest, TheProcessEndsByTheSignalThatArrived) {
  EXPECT_EXIT(
      {
        base::StopSignals signals;
        std::raise(SIGTERM);
        signals.EndBySignal();
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  // With none, nothing ends.
  base::StopSignals signals;
  EXPECT_EQ(signals.EndBySignal(), 0);
}

}  // namespace
