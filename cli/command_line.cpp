/*
 * Sends the process's arguments down one of two paths. When the first one is exactly a command's
 * name, that command's main gets the rest and its status comes back. Anything else is parsed as
 * the program's own options and one list, which gives help, a usage mistake, the version or, with
 * none of these, a request for the interactive program. Paths that end here pass through
 * OutputWritten, so that lost output changes the status. One table of commands serves dispatch,
 * usage text and spelling hints alike.
 */
#include "cli/command_line.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "base/closest_word.h"
#include "cli/commands.h"
#include "omrix_version.h"

namespace cli {
namespace {

const CommandEntry* const kCommands[] = {&kCheckCommand, &kRunCommand, &kTestCommand, &kProveCommand,
                                         &kChartCommand};

// omrix itself: the interactive program and the list it loads at start.
struct ProgramRequest {
  std::string list;
  // Kept apart from the list so that an empty first operand still counts as given and a second is
  // refused.
  bool list_given = false;
  bool version = false;
  int64_t history_mib = 64;
};

constexpr Option<ProgramRequest> kProgramOptions[] = {
    {"--version", "", "", [](ProgramRequest& r, const Given&) { r.version = true; }},
    {"--history", "MIB", "", [](ProgramRequest& r, const Given& g) { r.history_mib = NumberOption(g, 0, 65536); }},
};

void ProgramOperand(ProgramRequest& r, std::string_view list) {
  if (r.list_given) throw UsageError{"one list at a time"};
  r.list = list;
  r.list_given = true;
}

// Stands outside kCommands, so dispatch never calls it; it lends its name and synopsis to
// messages.
const CommandEntry kProgram = {"", "[LIST.awl] [--history MIB]", "", nullptr};

std::string ProgramUsage() {
  std::string s = SynopsisText("usage: ", kProgram) + "\n";
  for (const CommandEntry* c : kCommands) s += SynopsisText("       ", *c) + "\n";
  s += "       omrix COMMAND --help\n"
       "       omrix --help | --version\n"
       "\n"
       "Without a command omrix is the interactive simulator on an 80x25 terminal; a list named on its own is\n"
       "loaded at start. --history keeps at most MIB mebibytes of each simulation's history for stepping\n"
       "back (64 unless given, 0 keeps none).\n";
  for (const CommandEntry* c : kCommands) {
    std::string name(c->name);
    // Pads to a column of seven; a longer name would be cut here.
    name.resize(7, ' ');
    s += "  " + name + std::string(c->summary) + "\n";
  }
  return s +
         "\n"
         "Options are given as --name VALUE or --name=VALUE, anywhere among a command's arguments (-j N or -jN\n"
         "for omrix test --jobs N); -h is --help, which wins over any mistake; -- ends the options, so that a\n"
         "file whose name begins with - can be named (omrix -- -odd-name.awl, omrix run -- -x.awl). A usage\n"
         "error prints its reason and a hint on standard error.\n"
         "\n"
         "Exit status: 0 done, 1 failed (a list is faulty, a test failed, a run did not reach its end), 2 a\n"
         "usage error or a malformed scenario, 3 a list that is not usable, 4 a file or the output cannot be\n"
         "written, 128+N ended by signal N. Each command's --help says which of them it gives.\n";
}

ExitStatus PrintVersion() {
  std::printf("omrix %s\nReleased under the MIT licence.\n", kOmrixVersion);
  return ExitStatus::kOk;
}

// A first argument that is a slip for a command's name: the command it looks like. A file of that name is
// a list to load, as it always was.
std::optional<std::string_view> MistypedCommand(const std::string& arg) {
  if (arg.empty() || arg[0] == '-' || arg.find('/') != std::string::npos) return std::nullopt;
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as a file too.
  if (lstat(arg.c_str(), &st) == 0) return std::nullopt;
  std::vector<std::string_view> names;
  for (const CommandEntry* c : kCommands) names.push_back(c->name);
  return base::Closest(arg, names);
}

// What the command printed has reached its output; if not, it says so and the status says it too.
ExitStatus OutputWritten(std::string_view command, ExitStatus status) {
  // Buffered text can fail as late as the flush, and ferror remembers an earlier failed write.
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  SayAs(command, "the output cannot be written");
  // A failed 1 becomes 4, while 130, an end by signal 2, stays.
  return Worse(status, ExitStatus::kCannotWrite);
}

}  // namespace

CommandLineOutcome RunCommandLine(const std::vector<std::string>& args) {
  CommandLineOutcome out;
  if (!args.empty()) {
    for (const CommandEntry* c : kCommands) {
      if (args[0] != c->name) continue;
      out.status = OutputWritten(c->name, c->main({args.begin() + 1, args.end()}));
      return out;
    }
  }
  Parsed<ProgramRequest> p = ParseArguments<ProgramRequest>(kProgramOptions, ProgramOperand, args);
  if (!args.empty()) {
    // Replaces whatever mistake parsing found, since the options of a mistyped command would
    // otherwise be blamed first; help still wins below.
    if (const auto command = MistypedCommand(args[0]))
      p.mistake = UsageError{"unknown command '" + args[0] + "' (did you mean '" + std::string(*command) + "'?)"};
  }
  if (p.help) {
    out.status = PrintUsage(ProgramUsage());
  } else if (p.mistake) {
    out.status = UsageMistake(kProgram.name, *p.mistake);
  } else if (p.request.version) {
    out.status = PrintVersion();
  } else {
    out.interactive = true;
    out.list_at_start = p.request.list;
    // Mebibytes to bytes: 64 becomes 67108864, and 65536 becomes 2^36, which needs the 64-bit
    // type.
    out.history_bytes = p.request.history_mib << 20;
    return out;
  }
  out.status = OutputWritten(kProgram.name, out.status);
  return out;
}

}  // namespace cli
