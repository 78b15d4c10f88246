#pragma once
// Where the command line puts the coverage of the lists a command ran: its summary on standard error and
// its tracefile in the file of --coverage.
#include <string_view>

#include "files/atomic_file.h"
#include "report/coverage.h"

namespace cli {

// The end of a command with --coverage: the tracefile into `file`, opened before anything ran, and the
// summary on standard error, where it leaves standard output as it is without coverage. False when the
// file cannot be written, which `command` ("omrix test") then says.
bool WriteCoverage(const report::Coverage& coverage, files::AtomicFile& file, std::string_view command);

}  // namespace cli
