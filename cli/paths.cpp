#include "cli/paths.h"

namespace cli {

std::string StemOf(const std::string& path) {
  std::string base = path.substr(path.rfind('/') + 1);
  const size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string BesideFile(const std::string& file, const std::string& name) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos || (!name.empty() && name[0] == '/')) return name;
  return file.substr(0, slash + 1) + name;
}

}  // namespace cli
