// The memory of the debugger's history after an hour's run at speed 100 on the panel: the traffic light
// example run for 3600 seconds of the console's virtual time (36 million steps, each drawn into the screen
// model as on the terminal), its clock moving with that time. Prints what the history keeps, the bytes it
// takes against its bound, and the peak resident memory of the whole program, which holds the history and
// everything else of a session.
//
//   build/bench/history_hour [LIST.awl] [SECONDS]      (bench/history_figures.sh runs it for make figures)
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/clock.h"
#include "panel/frame.h"
#include "panel/history.h"
#include "panel/run_control.h"
#include "panel/session.h"
#include "tests/support/list_lines.h"

namespace {

// The calendar of the console's virtual time, from the default start on.
class VirtualTime final : public engine::ClockSource {
 public:
  explicit VirtualTime(const con::ScriptedBackend& keys) : keys_(keys) {}
  engine::LocalTime Now() override { return engine::CalendarTime(engine::kDefaultStartSeconds + keys_.now() / 1'000'000); }

 private:
  const con::ScriptedBackend& keys_;
};

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string list = argc > 1 ? argv[1] : "examples/traffic.awl";
  const int64_t seconds = argc > 2 ? std::stoll(argv[2]) : 3600;
  con::ScriptedBackend keys;
  con::Console console(keys);
  VirtualTime clock(keys);
  auto session = std::make_unique<panel::Session>(console, clock);
  panel::Session& s = *session;
  if (!testing_support::LoadLines(LinesOf(list), s.store).empty() || s.store.ANZAW == 0) {
    std::fprintf(stderr, "history_hour: %s is not a list to run\n", list.c_str());
    return 2;
  }
  panel::SIM_INIT(s);
  panel::DrawRunMenu(s);
  // "S" at the start, and "S" again once the time has passed.
  keys.TypeAt(seconds * 1'000'000, "S");
  const auto started = std::chrono::steady_clock::now();
  s.KEY = 'S';
  panel::RunMenuKey(s);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  const panel::History& h = s.history;
  const int64_t kept = h.head() - h.oldest();
  std::printf("history of %lld s at speed 100: %lld steps run in %.1f s; kept %lld steps (%.1f min), from step %lld\n",
              static_cast<long long>(seconds), static_cast<long long>(h.head()), took, static_cast<long long>(kept),
              static_cast<double>(kept) / 10'000 / 60, static_cast<long long>(h.oldest()));
  std::printf("history of %lld s at speed 100: %.1f MiB of a bound of %.1f MiB; peak resident memory %.1f MiB\n",
              static_cast<long long>(seconds), static_cast<double>(h.bytes()) / (1 << 20),
              static_cast<double>(h.limit()) / (1 << 20), static_cast<double>(PeakKib()) / 1024);
  return h.bytes() <= h.limit() ? 0 : 1;
}
