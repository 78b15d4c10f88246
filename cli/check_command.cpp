// omrix check LIST.awl...: every line of every file through the line check and the rules between lines.
#include <cstdio>

#include "base/stop_signals.h"
#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/shared_options.h"

namespace cli {
namespace {

// The lists in the order given, repeats included, and whether a warning makes a list count as
// failed.
struct CheckRequest {
  std::vector<std::string> files;
  // Handed to CheckedLists, where it changes the verdict of Usable but not the lines printed.
  bool warnings_as_errors = false;
};

// One CheckedLists serves the whole run, so a file named twice is checked once and printed twice.
// A bad list does not end the loop: with a faulty a.awl and a good b.awl both are reported, and
// the status is kFailed.
ExitStatus Check(const CheckRequest& r, Outputs&) {
  ExitStatus status = ExitStatus::kOk;
  CheckedLists lists(r.warnings_as_errors);
  for (const std::string& file : r.files) {
    // Looked at between files, so the report of a list is not broken off here. The status then
    // covers only the lists already done.
    if (base::StopRequested()) break;
    lists.Print(stdout, file);
    // Costs no second check, since Print has already filled the results this asks for. The status
    // only ever moves to kFailed; a good list after a bad one does not set it back.
    if (!lists.Usable(file)) status = ExitStatus::kFailed;
  }
  return status;
}

constexpr Option<CheckRequest> kOptions[] = {
    kWarningsAsErrorsOption<CheckRequest>,
};

// Ties the options, the operand handler, the check of the request and the run together for
// Execute.
const CommandSpec<CheckRequest> kCheck = {
    kCheckCommand,
    "Checks every line of every list with the line check and the rules between lines, with no dialog, and\n"
    "prints each faulty line as\n"
    "  FILE:LINE: error N: TEXT\n"
    "followed by the line as read, indented by two blanks. After a faulty line the check goes on as if the\n"
    "line were not there. A list whose last line is not an accepted BE gets\n"
    "  FILE:LINE: error: the list does not end with BE\n"
    "and a file that cannot be read FILE: and the reason. Under a fault with a common cause (blanks or\n"
    "small letters in the line, a comment, the same line twice, an output inside a bracket, blank lines\n"
    "after the last BE...) comes a line \"  hint: \" and how to mend it.\n"
    "\n"
    "A usable list that does what is allowed but almost always a mistake gets a warning, as a compiler\n"
    "gives one:\n"
    "  FILE:LINE: warning: TEXT\n"
    "for an output or marker assigned with = more than once in a pass (the last one wins), a timer\n"
    "started but never read or read but never started, and a counter counted but never read. A warning\n"
    "leaves the status as it is, unless --warnings-as-errors is given.\n"
    "\n"
    "How a statement list is written, every operation and operand, is explained in omrix(1) under\n"
    "STATEMENT LISTS. Its timers are no clocks (omrix(1), STATEMENT LISTS, Timers): a timer counts the\n"
    "instructions that name it, not time; a start loads it again in every pass while its result is 1;\n"
    "the time base of a KT constant does not change the rate; and the five starts SI, SV, SE, SS and SA\n"
    "act alike.\n",
    kOptions,
    [](CheckRequest& r, std::string_view file) { r.files.emplace_back(file); },
    [](CheckRequest& r) {
      // Without this, the loop in Check would have nothing to do and an empty command line would
      // count as success.
      if (r.files.empty()) throw UsageError{"no list to check"};
    },
    nullptr,  // it reads its operands alone, and writes no file
    "Exit status: 0 every file is a usable list, 1 one is not (or has a warning, with\n"
    "--warnings-as-errors), 2 a usage error, 4 the output cannot be written.",
    Check,
};

// Gives the entry below a plain function of the arguments, with kCheck already bound to it.
ExitStatus Main(const std::vector<std::string>& args) { return Execute(kCheck, args); }

}  // namespace

const CommandEntry kCheckCommand = {"check", "LIST.awl... [-W]",
                                    "checks lists like a compiler: each faulty line as FILE:LINE: error N: TEXT", Main};

}  // namespace cli
