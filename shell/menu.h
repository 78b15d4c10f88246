#pragma once
// The main menu of the simulator and the life of the program around it.
#include <string>

namespace shell {

// Sets the start values, opens the printer channel and loops over the menu until "3", which closes the
// channel and returns. The shell does not link the simulator above it: the menu is given the simulation
// to start. A list named when the program starts is loaded before the menu is first shown, with the
// loader's dialog, so that "2" starts its simulation at once.
void MainMenu(void (*simulation)(), const std::string& list_at_start = "");

}  // namespace shell
