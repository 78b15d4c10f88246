/*
 * Runs the menu loop, which converts a typed line to a number and starts a load, a simulation or
 * the exit; the load's STATUS decides whether a simulation may run.
 */
#include "shell/menu.h"

#include <chrono>

#include "console/console.h"
#include "shell/helpers.h"
#include "shell/loader.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace shell {
namespace {

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

void MainMenu(Shell& s, const Simulation& simulation, const std::string& list_at_start) {
  s.load.STATUS = syntax::kNothingLoaded;
  s.SPEED = 100;
  s.LST.Open();
  if (!list_at_start.empty()) LoadNamedFile(s, list_at_start);
  for (;;) {
    const uint64_t seed = SeedFromClock();
    s.console.ClrScr();
    s.console.Write("1=Read AWL\r\n2=Simulation\r\n3=Exit\r\n");
    READLINE(s);
    switch (syntax::ConvertNumber(s.LINE).value) {
      case 1:
        GET_AWL(s);
        break;
      case 2:
        // STATUS is tested again below because this load may fail, which leads back to the menu.
        if (s.load.STATUS != syntax::kAcceptedBlockEnd) GET_AWL(s);
        if (s.load.STATUS == syntax::kAcceptedBlockEnd) simulation(seed);
        break;
      case 3:
        s.LST.Close();
        return;
      // Text that is no number converts to 0 and lands here, so the menu is drawn again.
      default:
        break;
    }
  }
}

}  // namespace shell
