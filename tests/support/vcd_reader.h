#pragma once
// A Value Change Dump read back as the tests compare it: each signal's identifier by its name, and its
// values by time. Header only; the traces are the standard converters' output or omrix's own.
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {

struct Trace {
  std::map<std::string, std::string> id_of;                    // name -> identifier
  std::map<std::string, std::map<long, std::string>> changes;  // identifier -> time -> value
  // The value of a signal at a time: its last change at or before it.
  std::string At(const std::string& name, long time) const {
    const auto& c = changes.at(id_of.at(name));
    auto it = c.upper_bound(time);
    return it == c.begin() ? "?" : std::prev(it)->second;
  }
  std::vector<long> TimesOf(const std::string& name) const {
    std::vector<long> times;
    for (const auto& [t, v] : changes.at(id_of.at(name))) times.push_back(t);
    return times;
  }
};

// Integers come back in decimal.
inline Trace ReadTrace(const std::string& text) {
  Trace trace;
  std::istringstream in(text);
  std::string line;
  long time = 0;
  bool values = false;  // the header is over
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    if (first == "$enddefinitions") {
      values = true;
    } else if (first == "$var") {
      std::string type, size, id, name;
      words >> type >> size >> id >> name;
      trace.id_of[name] = id;
    } else if (!values || first.empty() || first[0] == '$') {
      continue;
    } else if (first[0] == '#') {
      time = std::stol(first.substr(1));
    } else if (first[0] == 'b') {
      std::string id;
      words >> id;
      trace.changes[id][time] = std::to_string(std::stol(first.substr(1), nullptr, 2));
    } else if (first[0] == '0' || first[0] == '1') {
      trace.changes[first.substr(1)][time] = first.substr(0, 1);
    }
  }
  return trace;
}

// The identifiers that change twice under one time stamp of a trace as omrix writes it, "#T id".
inline std::vector<std::string> ChangedTwiceAtOnce(const std::string& vcd) {
  std::vector<std::string> twice;
  std::set<std::string> seen;
  std::string time = "#0", line;
  std::istringstream in(vcd.substr(vcd.find("$end\n", vcd.find("$dumpvars")) + 5));
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '#') {
      time = line;
      seen.clear();
      continue;
    }
    const std::string id = line[0] == 'b' ? line.substr(line.find(' ') + 1) : line.substr(1);
    if (!seen.insert(id).second) twice.push_back(time + " " + id);
  }
  return twice;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2e
