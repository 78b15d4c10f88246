/*
 * Resetting assigns a fresh ProgramSettings, which puts SPEED back to 100.
 */
#include "shell/settings.h"

namespace shell {

ProgramSettings Settings;

void ResetSettings() { Settings = ProgramSettings{}; }

}  // namespace shell
