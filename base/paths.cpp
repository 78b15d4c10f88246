#include "base/paths.h"

#include <filesystem>

namespace base {

std::string StemOf(const std::string& path) {
  std::string base = path.substr(path.rfind('/') + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string PlaceBelow(const std::string& path) {
  std::filesystem::path place;
  for (const auto& part : std::filesystem::path(path).lexically_normal().relative_path()) {
    if (part == ".." || part == "." || part.empty()) continue;
    place /= part;
  }
  return (place.parent_path() / StemOf(path)).string();
}

std::string WithoutDots(std::string_view path) {
  std::string out = path.starts_with('/') ? "/" : "";
  for (size_t from = 0; from <= path.size();) {
    size_t to = path.find('/', from);
    if (to == std::string_view::npos) to = path.size();
    const std::string_view part = path.substr(from, to - from);
    if (!part.empty() && part != ".") {
      if (!out.empty() && out.back() != '/') out += '/';
      out += part;
    }
    from = to + 1;
  }
  return out.empty() ? "." : out;
}

std::string BesideFile(const std::string& file, const std::string& name) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || (!name.empty() && name[0] == '/')) return name;
  return file.substr(0, slash + 1) + name;
}

}  // namespace base
