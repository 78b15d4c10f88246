/*
 * Prints the summary before writing the tracefile, so that it appears even when that write fails.
 */
#include "cli/coverage_output.h"

#include "cli/say.h"

namespace cli {

bool WriteCoverage(const report::Coverage& coverage, Outputs& outputs, const std::string& name) {
  for (const std::string& line : coverage.Summary()) Say(line);
  return outputs.Write(name, coverage.Tracefile());
}

}  // namespace cli
