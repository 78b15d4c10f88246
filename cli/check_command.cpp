// omrix check LIST.awl...: every line of every file through the line check and the rules between lines.
#include <cstdio>

#include "cli/commands.h"
#include "cli/fault_text.h"
#include "files/list_check.h"

namespace cli {
namespace {

struct CheckRequest {
  std::vector<std::string> files;
};

ExitStatus Check(const CheckRequest& r) {
  ExitStatus status = ExitStatus::kOk;
  for (const std::string& file : r.files) {
    const files::CheckedList list = files::CheckListFile(file);
    PrintFaults(stdout, list);
    if (!list.usable()) status = ExitStatus::kFailed;
  }
  return status;
}

// Nothing but the options every command has.
constexpr std::span<const Option<CheckRequest>> kOptions;

const CommandSpec<CheckRequest> kCheck = {
    kCheckCommand,
    "Checks every line of every list with the line check and the rules between lines, with no dialog, and\n"
    "prints each faulty line as\n"
    "  FILE:LINE: error N: TEXT\n"
    "followed by the line as read, indented by two blanks. After a faulty line the check goes on as if the\n"
    "line were not there. A list whose last line is not an accepted BE gets\n"
    "  FILE:LINE: error: the list does not end with BE\n"
    "and a file that cannot be read FILE: and the reason.\n"
    "\n"
    "How a statement list is written, every operation and operand, is explained in omrix(1) under\n"
    "STATEMENT LISTS.\n",
    kOptions,
    [](CheckRequest& r, std::string_view file) { r.files.emplace_back(file); },
    [](CheckRequest& r) {
      if (r.files.empty()) throw UsageError{"no list to check"};
    },
    nullptr,  // it writes no file
    "Exit status: 0 every file is a usable list, 1 one is not, 2 a usage error, 4 the output cannot be\n"
    "written.",
    Check,
};

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kCheck, args); }

}  // namespace

const CommandEntry kCheckCommand = {"check", "LIST.awl...",
                                    "checks lists like a compiler: each faulty line as FILE:LINE: error N: TEXT", Main};

}  // namespace cli
