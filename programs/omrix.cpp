// omrix: a simulator of a programmable logic controller on an 80x25 front panel, and from the command line
// a checker, a headless runner and a tester of statement lists.
#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/terminal.h"
#include "panel/panel.h"
#include "panel/run_control.h"
#include "panel/system_clock.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"

namespace {

std::string g_list_at_start;

// The program's one panel, with the controller that runs every simulation of this run on the system clock.
void Omrix() {
  panel::Panel panel(panel::TheSystemClock());
  shell::MainMenu(
      [&panel](const syntax::AWL_STORE& store, uint64_t seed) {
        panel.controller.SeedRandom(seed);
        panel::SIMULATION(panel, store);
      },
      g_list_at_start);
}

}  // namespace

int main(int argc, char** argv) {
  const cli::CommandLineOutcome call = cli::RunCommandLine({argv + 1, argv + argc});
  if (!call.interactive) return static_cast<int>(call.status);
  g_list_at_start = call.list_at_start;

  // A printer FIFO whose reader has gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  int status = con::RunOnTerminal("omrix", Omrix);
  // Every way out passes here, the halt marker and the break key included, so the channel is closed once.
  shell::CloseLst();
  return status;
}
