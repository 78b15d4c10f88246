#include "base/paths.h"

#include <filesystem>

namespace base {

namespace fs = std::filesystem;

std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

std::string PlaceBelow(const std::string& path) {
  fs::path place;
  for (const auto& part : fs::path(path).lexically_normal().relative_path()) {
    if (part == ".." || part == "." || part.empty()) continue;
    place /= part;
  }
  return (place.parent_path() / StemOf(path)).string();
}

std::string WithoutDots(std::string_view path) {
  // The parts of a path come without the slashes between them, however many; the root is one of them.
  fs::path out;
  for (const auto& part : fs::path(path)) {
    if (!part.empty() && part != ".") out /= part;
  }
  return out.empty() ? "." : out.string();
}

std::string BesideFile(const std::string& file, const std::string& name) {
  // An absolute name replaces the directory it is appended to.
  return (fs::path(file).parent_path() / name).string();
}

std::string Below(std::string_view dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  // The root is all slashes: one of them stays.
  while (dir.size() > 1 && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir) + (dir == "/" ? "" : "/") + std::string(name);
}

std::string DirectoryOf(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string FirstMissing(const std::string& dir) {
  fs::path prefix;
  for (const auto& part : fs::path(dir)) {
    prefix /= part;
    std::error_code e;
    if (!part.empty() && !fs::exists(prefix, e)) return prefix.string();
  }
  return "";
}

}  // namespace base
