#pragma once
// The lines of a text that begin with a word, such as the "DA:" records of a coverage tracefile. Header
// only, on the standard library alone, for the unit tests and the end-to-end tests alike.
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

// Each line of `text` that begins with `prefix`, without it.
inline std::vector<std::string> LinesAfter(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

}  // namespace testing_support
