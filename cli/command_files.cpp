#include "cli/command_files.h"

#include <sys/stat.h>

#include <map>
#include <set>

#include "cli/fault_text.h"
#include "files/file_identity.h"
#include "files/hidden_names.h"

namespace cli {
namespace {

// An input's description, with its own name when the output names it another way.
std::string AsInput(const InputFile& input, const OutputFile& output) {
  return input.what + (input.path == output.path ? "" : " (" + input.path + ")");
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

}  // namespace

FilesProblem CheckFiles(const CommandFiles& files) {
  // By key, so that a command of many outputs (a trace for each of many tests) is checked at once.
  std::map<std::string, const InputFile*> inputs;
  for (const InputFile& input : files.inputs) {
    // An input that is no plain file cannot be lost; reading it will say what it is.
    const files::Destination d = files::DestinationOf(input.path, false);
    if (d.kind == files::Destination::Kind::kRegular) inputs.emplace(d.Key(), &input);
  }
  std::map<std::string, const OutputFile*> outputs;
  for (const OutputFile& output : files.outputs) {
    const std::string key = files::DestinationOf(output.path, output.rules.standard_output).Key();
    if (key.empty()) continue;
    std::string clash;
    if (const auto input = inputs.find(key); input != inputs.end())
      clash = AsInput(*input->second, output);
    else if (const auto earlier = outputs.find(key); earlier != outputs.end())
      clash = "also " + earlier->second->what;
    if (!clash.empty()) return {ExitStatus::kUsage, output.shown + " is " + clash};
    outputs.emplace(key, &output);
  }
  // What a write that SIGKILL cut short left in the directories written to is removed first, once for each
  // directory: the files of a --vcd-dir lie in a few.
  std::set<std::string> directories;
  for (const OutputFile& output : files.outputs) {
    if (output.rules.standard_output && output.path == "-") continue;
    const std::string dir = output.directory ? output.path
                            : output.within.empty() ? files::SplitName(files::FollowLinks(output.path)).directory
                                                    : files::SplitName(output.path).directory;
    if (directories.insert(dir).second) files::RemoveLeftovers(dir);
  }
  for (const OutputFile& output : files.outputs) {
    if (!output.within.empty() && !Exists(output.within)) continue;
    const files::WriteFailure failure =
        output.directory ? files::CheckDirectoryWritable(output.path) : files::CheckWritable(output.path, output.rules);
    if (failure.why != files::WriteFailure::Why::kNone) return {ExitStatus::kCannotWrite, WriteFailureText(failure)};
  }
  return {};
}

}  // namespace cli
