#pragma once
// A statement list written out line by line, put into a program store through the real line check as
// a load puts it. Header only, on the syntax library alone, so that tests of the core use it too.
#include <string>
#include <vector>

#include "syntax/check.h"
#include "syntax/store.h"

namespace testing_support {

// Every line must be one the line check accepts; the rules between lines do not matter here, since a test
// list may repeat a line or leave brackets open on purpose. The store holds the lines afterwards, from
// entry 1; returns the first line refused, or "".
inline std::string LoadLines(const std::vector<std::string>& lines, syntax::AWL_STORE& store) {
  store = syntax::AWL_STORE{};
  syntax::CheckState state;
  for (const auto& line : lines) {
    const syntax::LineOutcome checked = syntax::CheckLine(syntax::AWTYP(line), state);
    if (!checked.stored()) return line;
    state = checked.after;
    store.AWL[++store.ANZAW] = checked.entry;
  }
  return "";
}

// A list with something of every kind: logic, brackets, the bare or, outputs, timers, counters, constants,
// clock operands, the system markers (pass, second, random, printer echo, beep) and a conditional block
// end, so that every part of a controller's state moves as it runs.
inline const std::vector<std::string> kMixedList = {
    "UE0.0", "U(",    "OE0.1", "ON(",    "UM127.6", ")",      ")",     "O",      "UNM127.7", "=A0.0", "UE0.2",
    "LKT5.1", "SIT3", "UT3",   "=A0.1",  "LKZ20",   "UE0.3",  "SZ4",   "UM127.7", "ZVZ4",    "UE0.4", "ZRZ4",
    "UYY2000", "UDS59", "=M10.0", "UKZ3", "=A3.7",  "ONE0.0", "=M127.0", "UM127.5", "=A0.7", "UE0.5",
    "=M126.7", "UE0.6", "BEB",  "SM9.7",  "RM9.7",   "BE"};

}  // namespace testing_support
