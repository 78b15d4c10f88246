#include "game/command_line.h"

#include "omrix_version.h"

namespace game {
namespace {

constexpr const char* kUsage =
    "usage: glumbert\n"
    "       glumbert --help | --version\n";

constexpr const char* kAbout =
    "\n"
    "A maze chase game on an 80x25 terminal: steer the runner through the maze with the cursor keys, eat\n"
    "the dots and keep away from the four monsters. It first asks how many milliseconds each monster waits\n"
    "before its turn (0 is the fastest game). Escape ends a game, Ctrl-C the program.\n";

int Flushed(std::FILE* out) { return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 4; }

}  // namespace

int AnswerArguments(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  // A request for help wins over any mistake beside it, as with omrix.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fprintf(out, "%s%s", kUsage, kAbout);
      return Flushed(out);
    }
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::fprintf(out, "glumbert %s\nReleased under the MIT licence.\n", kOmrixVersion);
    return Flushed(out);
  }
  // The first argument that is wrong: one that is not --version, or the second --version.
  const std::string& wrong = args[0] == "--version" ? args[1] : args[0];
  std::fprintf(err, "glumbert: unexpected argument '%s'\n%s", wrong.c_str(), kUsage);
  return 2;
}

}  // namespace game
