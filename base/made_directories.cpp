#include "base/made_directories.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "base/paths.h"

namespace base {

namespace fs = std::filesystem;

std::error_code MadeDirectories::Make(const std::string& dir) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A directory of a thousand traces is asked for a thousand times, and looked for once.
  if (known_.contains(dir)) return {};
  fs::path prefix;
  for (const auto& part : fs::path(dir)) {
    prefix /= part;
    if (part.empty() || known_.contains(prefix.string())) continue;
    std::error_code e;
    if (fs::create_directory(prefix, e)) made_.push_back(prefix.string());
    // Something else of that name is there: the system's "File exists" would not say what is wrong.
    if (e == std::errc::file_exists) return std::make_error_code(std::errc::not_a_directory);
    if (e) return e;
    known_.insert(prefix.string());
  }
  known_.insert(dir);
  return {};
}

void MadeDirectories::Emptied(const std::string& path, const std::string& below) {
  const fs::path root = WithoutDots(below), file = WithoutDots(path);
  // Only what lies strictly below the directory given, from the top down, so that the deepest goes first.
  const auto [in_root, in_file] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (in_root != root.end() || in_file == file.end() || std::find(in_file, file.end(), "..") != file.end()) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  fs::path dir = root;
  for (auto part = in_file; std::next(part) != file.end(); ++part) {
    dir /= *part;
    made_.push_back(dir.string());  // twice is no harm: the second rmdir finds nothing
  }
}

void MadeDirectories::RemoveEmpty(const std::vector<std::string>& keep) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> kept;
  for (const std::string& k : keep) kept.push_back(WithoutDots(k));
  // The deepest first: a directory emptied by a removal may stand above one made after it.
  std::vector<std::pair<long, std::string>> deepest;
  for (std::string& dir : made_) {
    const fs::path p = WithoutDots(dir);
    deepest.emplace_back(-std::distance(p.begin(), p.end()), std::move(dir));
  }
  std::stable_sort(deepest.begin(), deepest.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, dir] : deepest) {
    if (std::find(kept.begin(), kept.end(), WithoutDots(dir)) != kept.end()) continue;
    // rmdir, not std::filesystem::remove: what stands under the name now may be a file someone else made,
    // and only an empty directory is ours to remove.
    rmdir(dir.c_str());
  }
  made_.clear();
  known_.clear();
}

}  // namespace base
