/*
 * Runs the menu loop, where a typed number loads a list, simulates it or leaves. One store
 * outlives the passes, so a list loaded once can be simulated again while STATUS stays
 * kAcceptedBlockEnd.
 */
#include "shell/menu.h"

#include <chrono>

#include "console/console.h"
#include "shell/helpers.h"
#include "shell/load_state.h"
#include "shell/loader.h"
#include "shell/printer_channel.h"
#include "shell/settings.h"
#include "syntax/number.h"
#include "syntax/status.h"

namespace shell {
namespace {

uint64_t SeedFromClock() {
  return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

void MainMenu(const Simulation& simulation, const std::string& list_at_start) {
  syntax::AWL_STORE store;
  Loading.STATUS = syntax::kNothingLoaded;
  Settings.SPEED = 100;
  OpenLst();
  if (!list_at_start.empty()) LoadNamedFile(list_at_start, store);
  for (;;) {
    // Taken anew on each pass, before the wait for input.
    const uint64_t seed = SeedFromClock();
    con::ClrScr();
    con::Write("1=Read AWL\r\n2=Simulation\r\n3=Exit\r\n");
    READLINE();
    switch (syntax::ConvertNumber(Typed.LINE).value) {
      case 1:
        GET_AWL(store);
        break;
      case 2:
        // Without a usable list the load comes first; STATUS is tested again because that load can
        // fail.
        if (Loading.STATUS != syntax::kAcceptedBlockEnd) GET_AWL(store);
        if (Loading.STATUS == syntax::kAcceptedBlockEnd) simulation(store, seed);
        break;
      case 3:
        CloseLst();
        return;
      // Text that is no number converts to 0 and just redraws the menu.
      default:
        break;
    }
  }
}

}  // namespace shell
