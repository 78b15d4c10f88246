// omrix: a simulator of a programmable logic controller on an 80x25 front panel.
#include <csignal>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "panel/run_control.h"
#include "shell/menu.h"
#include "shell/printer_channel.h"

int main() {
  // A printer FIFO whose reader has gone must fail the write, not end the program.
  std::signal(SIGPIPE, SIG_IGN);

  con::TerminalBackend terminal;
  std::string error;
  if (!terminal.Open(error)) {
    std::fprintf(stderr, "omrix: %s\n", error.c_str());
    return 2;
  }
  con::Attach(terminal);

  int status = 0;
  try {
    shell::MAIN_MENU(panel::SIMULATION);
  } catch (const con::ProgramExit& exit) {
    status = exit.status;
  }
  shell::LST_CLOSE();
  terminal.Close(con::Model());
  return status;
}
