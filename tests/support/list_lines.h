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

}  // namespace testing_support
