/*
 * Catches the stop signals with one handler, which records the first in g_signal and writes a byte
 * to a pipe, so that loops and polls both learn of it. The state is global because a handler is
 * given no object. The constructor sets it up; Restore, run once from EndBySignal or the
 * destructor, undoes all but g_signal.
 */
#include "base/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace base {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// What the handler touches, and nothing else: a lock-free atomic and a write(2) are safe in it.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop signal is safe to note in a signal handler");
int g_wake[2] = {-1, -1};
struct sigaction g_old[std::size(kStopSignals)];
bool g_caught[std::size(kStopSignals)] = {};

void Note(int sig) {
  int none = 0;
  // Succeeds only while g_signal is 0: after SIGINT, a later SIGTERM leaves SIGINT recorded.
  g_signal.compare_exchange_strong(none, sig, std::memory_order_relaxed);
}

void OnStop(int sig) {
  Note(sig);
  // write may change errno, which the interrupted code may be about to read.
  const int saved_errno = errno;
  if (g_wake[1] >= 0) {
    const ssize_t ignored = write(g_wake[1], "", 1);
    (void)ignored;
  }
  errno = saved_errno;
}

}  // namespace

StopSignals::StopSignals() {
  g_signal.store(0, std::memory_order_relaxed);
  // Non-blocking, so that a full pipe cannot hang the handler and Drain's loop ends once the pipe
  // is empty.
  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnStop;
  for (size_t i = 0; i < std::size(kStopSignals); ++i) {
    sigaction(kStopSignals[i], nullptr, &g_old[i]);
    const bool ignored = (g_old[i].sa_flags & SA_SIGINFO) == 0 && g_old[i].sa_handler == SIG_IGN;
    g_caught[i] = !ignored;
    if (g_caught[i]) sigaction(kStopSignals[i], &sa, nullptr);
  }
}

StopSignals::~StopSignals() { Restore(); }

void StopSignals::Restore() {
  if (restored_) return;
  restored_ = true;
  for (size_t i = 0; i < std::size(kStopSignals); ++i)
    if (g_caught[i]) sigaction(kStopSignals[i], &g_old[i], nullptr);
  // Closed after the handlers are put back, since a signal arriving later would otherwise write to
  // a closed descriptor.
  for (int& end : g_wake) {
    if (end >= 0) close(end);
    end = -1;
  }
}

int StopSignals::Signal() const { return g_signal.load(std::memory_order_relaxed); }

int StopSignals::WakeDescriptor() const { return g_wake[0]; }

void StopSignals::Drain() const {
  char drain[64];
  if (g_wake[0] >= 0)
    while (read(g_wake[0], drain, sizeof drain) > 0) {
    }
}

void StopSignals::Stop(int signal) {
  Note(signal);
  if (g_wake[1] >= 0) {
    const ssize_t ignored = write(g_wake[1], "", 1);
    (void)ignored;
  }
}

int StopSignals::Status() const {
  const int sig = Signal();
  return sig != 0 ? kStatusBySignal + sig : 0;
}

int StopSignals::EndBySignal() {
  const int sig = Signal();
  Restore();
  if (sig != 0) {
    // Restore may have brought back a handler that lets the process live on; the default action
    // ends it.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }
  return Status();
}

bool StopRequested() { return g_signal.load(std::memory_order_relaxed) != 0; }

}  // namespace base
