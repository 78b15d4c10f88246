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

void MadeDirectories::RemoveEmpty(const std::vector<std::string>& keep) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> kept;
  for (const std::string& k : keep) kept.push_back(WithoutDots(k));
  for (auto dir = made_.rbegin(); dir != made_.rend(); ++dir) {
    if (std::find(kept.begin(), kept.end(), WithoutDots(*dir)) != kept.end()) continue;
    // rmdir, not std::filesystem::remove: what stands under the name now may be a file someone else made,
    // and only an empty directory is ours to remove.
    rmdir(dir->c_str());
  }
  made_.clear();
  known_.clear();
}

}  // namespace base
