// glumbert: a maze chase game on the 80x25 console.
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/terminal.h"
#include "game/shell.h"

int main() {
  con::TerminalBackend terminal;
  std::string error;
  if (!terminal.Open(error)) {
    std::fprintf(stderr, "glumbert: %s\n", error.c_str());
    return 2;
  }
  con::Attach(terminal);

  int status = 0;
  try {
    game::SPIEL();
  } catch (const con::ProgramExit& exit) {
    status = exit.status;
  }
  // The last maze and the closing line stay in view.
  terminal.Close(con::Model());
  return status;
}
