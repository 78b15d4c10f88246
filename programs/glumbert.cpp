// glumbert: a maze chase game on the 80x25 console.
#include <cstdio>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "game/command_line.h"
#include "game/glumbert.h"
#include "game/shell.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) return game::AnswerArguments(args, stdout, stderr);
  // The last maze and the closing line stay in view after the end.
  return con::RunOnTerminal("glumbert", [](con::Console& console) {
    game::Glumbert glumbert(console);
    game::PlayGames(glumbert);
  });
}
