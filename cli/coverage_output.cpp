#include "cli/coverage_output.h"

#include <cstdio>
#include <string>

#include "cli/fault_text.h"

namespace cli {

bool WriteCoverage(const report::Coverage& coverage, files::AtomicFile& file, std::string_view command) {
  std::fflush(stdout);  // the summary comes after what the command printed, also where both outputs meet
  for (const std::string& line : coverage.Summary()) std::fprintf(stderr, "%s\n", line.c_str());
  if (file.Write(coverage.Tracefile()) && file.Commit()) return true;
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(command.size()), command.data(),
               WriteFailureText(file.failure()).c_str());
  return false;
}

}  // namespace cli
