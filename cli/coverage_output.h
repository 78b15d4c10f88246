#pragma once
// Where the command line puts the coverage of the lists a command ran: its summary on standard error and
// its tracefile in the file of --coverage.
#include <string>

#include "cli/outputs.h"
#include "report/coverage.h"

namespace cli {

// The end of a command with --coverage: the summary on standard error, where it leaves standard output as
// it is without coverage, and the tracefile into the output the request's field `name` names. False when
// the file cannot be written, which is said.
bool WriteCoverage(const report::Coverage& coverage, Outputs& outputs, const std::string& name);

}  // namespace cli
