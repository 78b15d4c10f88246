// The warnings of a list: for each, the smallest list that shows it and lists like it that must not warn.
#include "lint/warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/list_lines.h"

namespace {

// "LINE: TEXT" for each warning of the list.
std::vector<std::string> WarningsOf(const std::vector<std::string>& lines) {
  // A new store for each call, so no line of one list can reach the warnings of the next.
  syntax::AWL_STORE store;
  const std::string refused = testing_support::LoadLines(lines, store);
  // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
  // function has to return one. After a refusal the warnings are still collected, and this failure
  // tells that the list itself was the cause.
  EXPECT_EQ(refused, "") << "the line check refuses it";
  std::vector<std::string> said;
  // The warnings keep the order in which the linter gives them; sorting them here would hide a
  // wrong order.
  for (const lint::Warning& w : lint::WarningsOf(store)) said.push_back(std::to_string(w.line) + ": " + lint::WarningText(w));
  return said;
}

TEST(WarningsTest, EachWarningAndTheListsLikeItThatMustNotWarn) {
  const struct {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::string> warnings;
  } cases[] = {
      {"an output assigned twice", {"UE0.0", "=A0.0", "UE0.1", "=A0.0", "BE"},
       {"4: A0.0 is also assigned at line 2; the last assignment wins"}},
      {"a marker assigned three times", {"UE0.0", "=M3.1", "UE0.1", "=M3.1", "UE0.2", "=M3.1", "BE"},
       {"4: M3.1 is also assigned at line 2; the last assignment wins",
        "6: M3.1 is also assigned at line 2; the last assignment wins"}},
      {"two outputs assigned once each", {"UE0.0", "=A0.0", "UE0.1", "=A0.1", "BE"}, {}},
      {"a latch: set and reset of one output", {"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"}, {}},
      {"one result assigned to two outputs", {"UE0.0", "=A0.0", "=A0.1", "BE"}, {}},
      {"the second assignment after the BE that ends every pass", {"UE0.0", "=A0.0", "BE", "UE0.1", "=A0.0", "BE"}, {}},
      {"a BE on line 1 ends no pass", {"BE", "UE0.0", "=A0.0", "UE0.1", "=A0.0", "BE"},
       {"5: A0.0 is also assigned at line 3; the last assignment wins"}},
      {"the second assignment after a BEB, where a pass may end", {"UE0.0", "=A0.0", "UE0.2", "BEB", "UE0.1", "=A0.0", "BE"},
       {}},

      {"a timer started and never read", {"UE0.0", "LKT5.0", "SIT1", "BE"}, {"3: T1 is started but never read"}},
      {"a timer started twice and never read", {"UE0.0", "LKT5.0", "SET1", "UE0.1", "SAT1", "BE"},
       {"3: T1 is started but never read"}},
      {"a timer started and read", {"UE0.0", "LKT5.0", "SIT1", "UT1", "=A0.0", "BE"}, {}},
      {"a timer read by UN", {"UE0.0", "LKT5.0", "SVT2", "UNT2", "=A0.0", "BE"}, {}},
      {"a timer read only after the BE that ends every pass", {"UE0.0", "LKT5.0", "SIT1", "BE", "UT1", "=A0.0", "BE"},
       {"3: T1 is started but never read"}},
      {"a timer read and never started", {"UT1", "=A0.0", "BE"}, {"1: T1 is read but never started, so it always reads 1"}},
      {"a timer read and only reset", {"UE0.1", "RT1", "OT1", "=A0.0", "BE"},
       {"3: T1 is read but never started, so it always reads 1"}},
      {"a timer started with S", {"UE0.0", "LKT5.0", "ST1", "UT1", "=A0.0", "BE"}, {}},

      {"a counter counted and never read", {"UE0.0", "ZVZ1", "BE"}, {"2: Z1 is counted but never read"}},
      {"a counter counted down and never read", {"UE0.0", "ZRZ7", "UE0.1", "ZVZ7", "BE"},
       {"2: Z7 is counted but never read"}},
      {"a counter counted and read", {"UE0.0", "ZVZ1", "UZ1", "=A0.0", "BE"}, {}},
      {"a counter only set and read", {"LKZ5", "UE0.0", "SZ1", "ONZ1", "=A0.0", "BE"}, {}},

      {"every warning of one list, in the order of their lines",
       {"UT3", "=A0.0", "UE0.0", "ZVZ2", "LKT5.0", "SIT1", "UE0.1", "=A0.0", "BE"},
       {"1: T3 is read but never started, so it always reads 1", "4: Z2 is counted but never read",
        "6: T1 is started but never read", "8: A0.0 is also assigned at line 2; the last assignment wins"}},
  };
  // A case that differs does not end the loop, so one run shows all that fail, each under its
  // description.
  for (const auto& c : cases) EXPECT_EQ(WarningsOf(c.list), c.warnings) << c.what;
}

}  // namespace
