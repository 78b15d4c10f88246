// omrix check LIST.awl...: every line of every file through the line check and the rules between lines.
#include <cstdio>

#include "cli/commands.h"
#include "cli/command_line.h"
#include "cli/fault_text.h"
#include "cli/options.h"

namespace cli {

const char* const kCheckUsage =
    "usage: omrix check LIST.awl...\n"
    "\n"
    "Checks every line of every list with the line check and the rules between lines, with no dialog, and\n"
    "prints each faulty line as\n"
    "  FILE:LINE: error N: TEXT\n"
    "followed by the line as read, indented by two blanks. After a faulty line the check goes on as if the\n"
    "line were not there. A list whose last line is not an accepted BE gets\n"
    "  FILE:LINE: error: the list does not end with BE\n"
    "and a file that cannot be read FILE: and the reason.\n"
    "\n"
    "Exit status: 0 every file is a usable list, 1 one is not, 2 a usage error.\n";

int CheckCommand(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  bool options_done = false;
  for (const std::string& arg : args) {
    if (!options_done && arg == "--help") {
      std::fputs(kCheckUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 4;
    }
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (!options_done && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "omrix check: unknown option %s\n%s", arg.c_str(), kCheckUsage);
      return 2;
    }
    files.push_back(arg);
  }
  if (files.empty()) {
    std::fprintf(stderr, "omrix check: no list to check\n%s", kCheckUsage);
    return 2;
  }
  bool all_usable = true;
  for (const std::string& file : files) {
    const files::CheckedList list = files::CheckListFile(file);
    PrintFaults(stdout, list);
    all_usable = all_usable && list.usable();
  }
  if (std::fflush(stdout) != 0) return 4;
  return all_usable ? 0 : 1;
}

}  // namespace cli
