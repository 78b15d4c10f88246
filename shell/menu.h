#pragma once
// The main menu of the simulator and the life of the program around it.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/shell.h"

namespace shell {

// What "2" starts: the simulation of the list loaded into the store, with the seed the random source
// takes. The shell does not link the simulator above it: the menu is given the simulation to start.
using Simulation = std::function<void(uint64_t seed)>;

// Sets the start values, opens the printer channel and loops over the menu until "3", which closes the
// channel and returns. Each time the menu is shown it draws the seed of the random source from the clock,
// and a simulation starts with the seed drawn last. A list named when the program starts is loaded before
// the menu is first shown, with the loader's dialog, so that "2" starts its simulation at once.
void MainMenu(Shell& s, const Simulation& simulation, const std::string& list_at_start = "");

}  // namespace shell
