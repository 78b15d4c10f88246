/*
 * Derives names from paths by their text alone, without touching the disk; PlaceBelow takes its
 * last part from StemOf.
 */
#include "cli/paths.h"

#include <filesystem>

namespace cli {

std::string StemOf(const std::string& path) {
  std::string base = path.substr(path.rfind('/') + 1);
  const size_t dot = base.rfind('.');
  // A leading dot starts no extension: ".awl" stays whole.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string PlaceBelow(const std::string& path) {
  std::filesystem::path place;
  for (const auto& part : std::filesystem::path(path).lexically_normal().relative_path()) {
    // "../lists/pump.awl" becomes "lists/pump".
    if (part == ".." || part == "." || part.empty()) continue;
    place /= part;
  }
  return (place.parent_path() / StemOf(path)).string();
}

std::string BesideFile(const std::string& file, const std::string& name) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || (!name.empty() && name[0] == '/')) return name;
  return file.substr(0, slash + 1) + name;
}

}  // namespace cli
