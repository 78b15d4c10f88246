#include "cli/command_line.h"

#include <cstdio>

#include "cli/commands.h"
#include "omrix_version.h"

namespace cli {
namespace {

constexpr const char* kUsage =
    "usage: omrix [LIST.awl]\n"
    "       omrix check LIST.awl...\n"
    "       omrix run LIST.awl [--passes N | --steps N] [--set OPERAND=VALUE]... [--speed N]\n"
    "                 [--clock \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--max-steps N] [--vcd FILE] [--print]\n"
    "       omrix test SCENARIO... [--list LIST.awl] [--max-steps N] [--junit FILE] [--vcd-dir DIR]\n"
    "       omrix chart TRACE.vcd [SIGNAL...] [--svg FILE] [--from T] [--to T]\n"
    "       omrix COMMAND --help\n"
    "       omrix --help | --version\n"
    "\n"
    "Without a command omrix is the interactive simulator on an 80x25 terminal; a list named on its own is\n"
    "loaded at start.\n"
    "  check  checks lists like a compiler: each faulty line as FILE:LINE: error N: TEXT\n"
    "  run    runs a list without a terminal on virtual time and prints what is not 0 at the end\n"
    "  test   runs the tests of scenario files against their lists: PASS or FAIL for each test\n"
    "  chart  draws a trace as a timing chart, in the terminal or as an SVG document\n";

}  // namespace

bool IsCommand(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& first = args[0];
  return first == "check" || first == "run" || first == "test" || first == "chart" || (!first.empty() && first[0] == '-');
}

int UsageError(const std::string& reason) {
  std::fprintf(stderr, "omrix: %s\n%s", reason.c_str(), kUsage);
  return 2;
}

int RunCommand(const std::vector<std::string>& args) {
  const std::string& first = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (first == "check") return CheckCommand(rest);
  if (first == "run") return RunListCommand(rest);
  if (first == "test") return TestCommand(rest);
  if (first == "chart") return ChartCommand(rest);
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
  }
  if (first == "--version") {
    std::printf("omrix %s\n", kOmrixVersion);
    return std::fflush(stdout) == 0 ? 0 : 4;
  }
  return UsageError("unknown option " + first);
}

}  // namespace cli
