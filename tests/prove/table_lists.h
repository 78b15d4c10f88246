#pragma once
// The lists the two engines of a proof are measured on, each built line by line: counters on many inputs,
// two shift registers fed by one input, a binary counter. The tests prove them, the benchmarks time them,
// and bench/prove_figures.sh writes the same lists as files.
#include <string>
#include <vector>

namespace prove_test {

// The lines of a list as the text of its file.
inline std::string FileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline std::string MarkerBit(int segment_base, int i) {
  return "M" + std::to_string(segment_base + i / 8) + "." + std::to_string(i % 8);
}

// Counter n + 1 counted up when inputs n.0 to n.3 are all on and down when n.4 to n.7 are, for n from 0
// to counters - 1: every combination of counts 0 to 999 is reached. A0.0 shows all of them at 0, so that
// "never A0.0=1 Z<counters>>0" holds in every state whatever came before.
inline std::vector<std::string> Counters(int counters) {
  std::vector<std::string> lines;
  for (int n = 0; n < counters; ++n) {
    const std::string segment = std::to_string(n), counter = "Z" + std::to_string(n + 1);
    for (int bit = 0; bit < 4; ++bit) lines.push_back("UE" + segment + "." + std::to_string(bit));
    lines.push_back("ZV" + counter);
    for (int bit = 4; bit < 8; ++bit) lines.push_back("UE" + segment + "." + std::to_string(bit));
    lines.push_back("ZR" + counter);
  }
  for (int n = 0; n < counters; ++n) lines.push_back("UZ" + std::to_string(n + 1));
  lines.insert(lines.end(), {"=A0.0", "BE"});
  return lines;
}

// Two shift registers of `bits` markers each (from M0.0 and from M10.0), both fed by E0.0, shifted one
// place a pass; A0.0 and A0.1 show their last bits, which are always equal, so that "never A0.0=1 A0.1=0"
// holds. The registers hold every pattern of `bits` bits: 2^bits states, the last bit showing each input
// `bits` passes later, so no argument shorter than the registers sees that they agree.
inline std::vector<std::string> ShiftRegisters(int bits) {
  std::vector<std::string> lines;
  for (const int base : {0, 10}) {
    for (int i = bits - 1; i > 0; --i) lines.insert(lines.end(), {"U" + MarkerBit(base, i - 1), "=" + MarkerBit(base, i)});
    lines.insert(lines.end(), {"UE0.0", "=" + MarkerBit(base, 0)});
  }
  lines.insert(lines.end(), {"U" + MarkerBit(0, bits - 1), "=A0.0", "U" + MarkerBit(10, bits - 1), "=A0.1", "BE"});
  return lines;
}

// A binary counter of `bits` markers from M0.0, one up every pass with no input: one state a pass,
// 2^bits of them, each reached only after all that come before it. M5.0 carries into the next bit, M6.0
// holds the carry out of the bit being counted.
inline std::vector<std::string> BinaryCounter(int bits) {
  std::vector<std::string> lines = {"ONM5.0", "=M5.0"};
  for (int i = 0; i < bits; ++i) {
    const std::string m = MarkerBit(0, i);
    lines.insert(lines.end(), {"U" + m, "UM5.0", "=M6.0", "U" + m, "UNM5.0", "O", "UN" + m, "UM5.0", "=" + m, "UM6.0", "=M5.0"});
  }
  lines.push_back("BE");
  return lines;
}

}  // namespace prove_test
