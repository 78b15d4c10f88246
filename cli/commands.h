#pragma once
// The commands of the command line, each declared in the file of its name with its table of options.
#include "cli/command.h"

namespace cli {

extern const CommandEntry kCheckCommand;
extern const CommandEntry kRunCommand;
extern const CommandEntry kTestCommand;
extern const CommandEntry kProveCommand;
extern const CommandEntry kChartCommand;

}  // namespace cli
