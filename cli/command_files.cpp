#include "cli/command_files.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "base/paths.h"
#include "cli/fault_text.h"
#include "files/file_identity.h"
#include "files/hidden_names.h"

namespace cli {
namespace {

// An input's description, with its own name when the output names it another way.
std::string AsInput(const InputFile& input, const OutputFile& output) {
  return input.what + (input.path == output.path ? "" : " (" + input.path + ")");
}

// The outputs of a command in the order they are compared: each single output, each series where it
// stands. A member of a series is made when it is reached and lasts for the call.
class OutputOrder {
 public:
  explicit OutputOrder(const CommandFiles& files) : files_(files) {
    size_t count = 0;
    for (size_t i = 0, s = 0; i <= files.outputs.size(); ++i) {
      for (; s < files.series.size() && files.series[s].at == i; ++s) {
        starts_.push_back({count, s, true});
        count += files.series[s].numbers.size();
      }
      if (i < files.outputs.size()) starts_.push_back({count++, i, false});
    }
    size_ = count;
  }
  size_t size() const { return size_; }
  OutputFile operator[](size_t order) const {
    const auto at = std::upper_bound(starts_.begin(), starts_.end(), order,
                                     [](size_t o, const Start& s) { return o < s.order; }) - 1;
    return at->series ? files_.series[at->index].Member(order - at->order) : files_.outputs[at->index];
  }

 private:
  struct Start {
    size_t order;  // of its first output
    size_t index;  // of the single output or the series
    bool series;
  };
  const CommandFiles& files_;
  std::vector<Start> starts_;
  size_t size_ = 0;
};

std::string KeyOf(const OutputFile& output) {
  return files::DestinationOf(output.path, output.rules.standard_output).Key();
}

}  // namespace

OutputFile OutputSeries::Member(size_t index) const {
  const std::string number = std::to_string(numbers[index]);
  const std::string path = prefix + "." + number + extension;
  const std::string of_this = " of " + noun + " " + number + " of " + of;
  OutputFile file(path, "the " + kind + " " + path + of_this, "the " + kind + of_this);
  file.below = below;
  return file;
}

FilesProblem CheckFiles(const CommandFiles& files) {
  // By key, so that a command of many outputs (a trace for each of many tests) is checked at once.
  std::map<std::string, const InputFile*> inputs;
  for (const InputFile& input : files.inputs) {
    // An input that is no plain file cannot be lost; reading it will say what it is.
    const files::Destination d = files::DestinationOf(input.path, false);
    if (d.kind == files::Destination::Kind::kRegular) inputs.emplace(d.Key(), &input);
  }
  // Each output's key is kept as a hash alone, a few bytes for each of a million traces: outputs of one
  // hash are compared by their keys again.
  const OutputOrder outputs(files);
  std::vector<std::pair<uint64_t, uint32_t>> hashes;
  size_t first = outputs.size();  // the first output that clashes, in order
  std::string clash;
  for (size_t order = 0; order < outputs.size() && order < first; ++order) {
    const OutputFile output = outputs[order];
    const std::string key = KeyOf(output);
    if (key.empty()) continue;
    if (const auto input = inputs.find(key); input != inputs.end()) {
      first = order;
      clash = output.shown + " is " + AsInput(*input->second, output);
      break;
    }
    hashes.emplace_back(std::hash<std::string>{}(key), static_cast<uint32_t>(order));
  }
  std::sort(hashes.begin(), hashes.end());
  for (size_t i = 0; i < hashes.size();) {
    size_t end = i + 1;
    while (end < hashes.size() && hashes[end].first == hashes[i].first) ++end;
    // Of outputs of one hash, the later of two of one key clashes with the earlier.
    for (size_t later = i + 1; later < end && hashes[later].second < first; ++later) {
      const OutputFile output = outputs[hashes[later].second];
      const std::string key = KeyOf(output);
      for (size_t earlier = i; earlier < later; ++earlier) {
        const OutputFile before = outputs[hashes[earlier].second];
        if (KeyOf(before) != key) continue;
        first = hashes[later].second;
        clash = output.shown + " is also " + before.what;
        break;
      }
    }
    i = end;
  }
  if (!clash.empty()) return {ExitStatus::kUsage, clash};
  hashes = {};
  // What a write that SIGKILL cut short left in the directories written to is removed first, once for each
  // directory: the files of a --vcd-dir lie in a few.
  std::set<std::string> directories;
  for (size_t order = 0; order < outputs.size(); ++order) {
    const OutputFile output = outputs[order];
    if (output.rules.standard_output && output.path == "-") continue;
    const std::string dir = output.directory ? output.path
                            : output.below.empty() ? files::SplitName(files::FollowLinks(output.path)).directory
                                                   : files::SplitName(output.path).directory;
    if (directories.insert(dir).second) files::RemoveLeftovers(dir);
  }
  // A directory still to be made stands for every file below it, and is looked at once; so is the way to
  // the directory of many files.
  std::map<std::string, files::WriteFailure> to_make;
  std::map<std::string, std::string> missing_on_way;
  for (size_t order = 0; order < outputs.size(); ++order) {
    const OutputFile output = outputs[order];
    const bool standard_output = output.rules.standard_output && output.path == "-";
    const std::string way = output.directory ? output.path : base::DirectoryOf(output.path);
    auto [on_way, first_time] = missing_on_way.try_emplace(way);
    if (first_time && !standard_output) on_way->second = base::FirstMissing(way);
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
