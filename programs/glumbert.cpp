// glumbert: a maze chase game on the 80x25 console.
#include "console/terminal.h"
#include "game/shell.h"

// The last maze and the closing line stay in view after the end.
int main() { return con::RunOnTerminal("glumbert", game::PlayGames); }
