#include "cli/command_files.h"

#include <filesystem>
#include <map>

#include "base/paths.h"
#include "cli/fault_text.h"
#include "files/file_identity.h"

namespace cli {
namespace {

// An input's description, with its own name when the output names it another way.
std::string AsInput(const InputFile& input, const OutputFile& output) {
  return input.what + (input.path == output.path ? "" : " (" + input.path + ")");
}

std::string ParentOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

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
  // A directory still to be made stands for every file below it, and is looked at once; so is the way to
  // the directory of many files.
  std::map<std::string, files::WriteFailure> to_make;
  std::map<std::string, std::string> missing_on_way;
  for (const OutputFile& output : files.outputs) {
    const bool standard_output = output.rules.standard_output && output.path == "-";
    const std::string way = output.directory ? output.path : ParentOf(output.path);
    auto [on_way, first] = missing_on_way.try_emplace(way);
    if (first && !standard_output) on_way->second = base::FirstMissing(way);
    const std::string& missing = on_way->second;
    files::WriteFailure failure;
    if (!missing.empty()) {
      auto [at, fresh] = to_make.try_emplace(missing);
      if (fresh) at->second = files::CheckDirectoryWritable(missing);
      failure = at->second;
      failure.path = output.path;
    } else {
      failure = output.directory ? files::CheckDirectoryWritable(output.path) : files::CheckWritable(output.path, output.rules);
    }
    if (failure.why != files::WriteFailure::Why::kNone) return {ExitStatus::kCannotWrite, WriteFailureText(failure)};
  }
  return {};
}

}  // namespace cli
