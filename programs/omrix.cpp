// omrix: a simulator of a programmable logic controller on an 80x25 front panel.
#include <csignal>

#include "console/terminal.h"
#include "engine/clock.h"
#include "panel/run_control.h"
#include "panel/system_clock.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"

namespace {

void Omrix() { shell::MainMenu(panel::SIMULATION); }

}  // namespace

int main() {
  // A printer FIFO whose reader has gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);
  engine::UseClock(panel::TheSystemClock());
  int status = con::RunOnTerminal("omrix", Omrix);
  // Every way out passes here, the halt marker and the break key included, so the channel is closed once.
  shell::CloseLst();
  return status;
}
