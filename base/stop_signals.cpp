#include "cli/stop_signals.h"

#include <csignal>
#include <iterator>

#include "cli/headless_run.h"

namespace cli {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t g_signal = 0;
struct sigaction g_old[std::size(kStopSignals)];

void OnStop(int sig) {
  if (g_signal == 0) g_signal = sig;
  RequestStop();
}

}  // namespace

StopSignals::StopSignals() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnStop;
  for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &sa, &g_old[i]);
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &g_old[i], nullptr);
}

ExitStatus StopSignals::EndByStopSignal() {
  const int sig = g_signal;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  return BySignal(sig);
}

}  // namespace cli
