#pragma once
// The main menu of the simulator and the life of the program around it.

namespace shell {

// Sets the start values, opens the printer channel and loops over the menu until "3", which closes the
// channel and returns. The shell does not link the simulator above it: the menu is given the simulation
// to start.
void MainMenu(void (*simulation)());

}  // namespace shell
