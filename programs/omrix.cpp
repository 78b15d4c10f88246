// omrix: a simulator of a programmable logic controller on an 80x25 front panel, and from the command line
// a checker, a headless runner and a tester of statement lists.
#include <csignal>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/terminal.h"
#include "panel/run_control.h"
#include "panel/session.h"
#include "panel/system_clock.h"
#include "shell/menu.h"

int main(int argc, char** argv) {
  const cli::CommandLineOutcome call = cli::RunCommandLine({argv + 1, argv + argc});
  if (!call.interactive) return static_cast<int>(call.status);

  // A printer FIFO whose reader has gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  // The program's one session, whose controller runs every simulation of this run on the system clock.
  // Every way out passes through its end, the halt marker and the break key included, so the printer
  // channel is closed once.
  return con::RunOnTerminal("omrix", [&call](con::Console& console) {
    panel::SystemClock clock;
    panel::Session session(console, clock, call.history_bytes);
    shell::MainMenu(
        session,
        [&session](uint64_t seed) {
          session.controller.SeedRandom(seed);
          panel::SIMULATION(session);
        },
        call.list_at_start);
  });
}
