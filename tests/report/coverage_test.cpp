// The coverage of lists: what each line shows, the counts of a run in the tracefile, the summary, and the
// records of several runs put together.
#include "report/coverage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/scenario_run.h"
#include "scenario/scenario.h"
#include "tests/support/list_lines.h"
#include "tests/support/prefixed_lines.h"

namespace {

using testing_support::LinesAfter;

syntax::AWL_STORE StoreOf(const std::vector<std::string>& lines) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(lines, store), "");
  return store;
}

// Every test of the scenario run against the list, its tally added to `coverage` as `path`.
void RunAll(report::Coverage& coverage, const std::string& path, const syntax::AWL_STORE& store,
            const std::string& scenario) {
  const scenario::Scenario s = scenario::ParseScenario(scenario, "s.test", true);
  ASSERT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  for (const scenario::ScenarioTest& t : s.tests) {
    auto tally = std::make_unique<engine::LineTally>();
    cli::RunTest(store, s, t, 100000, {}, {nullptr, false, tally.get()});
    coverage.Add(path, store, *tally);
  }
}

// What each line of the list shows, as its tracefile says before anything ran: "operand result",
// "result" or "".
std::vector<std::string> Shown(const std::vector<std::string>& lines) {
  report::Coverage coverage;
  auto nothing = std::make_unique<engine::LineTally>();
  coverage.Add("l.awl", StoreOf(lines), *nothing);
  std::vector<std::string> shown(lines.size());
  for (const std::string& brda : LinesAfter(coverage.Tracefile(), "BRDA:")) {
    int line = 0, block = 0, branch = 0;
    char taken = 0;
    EXPECT_EQ(std::sscanf(brda.c_str(), "%d,%d,%d,%c", &line, &block, &branch, &taken), 4) << brda;
    EXPECT_EQ(taken, '-') << "a line that never ran has no counts: " << brda;
    std::string& s = shown.at(line - 1);
    if (branch == 0) s += std::string(s.empty() ? "" : " ") + (block == 0 ? "operand" : "result");
  }
  return shown;
}

// A line has operand states when the step scans its operand, and result states when its result can come
// out either way.
TEST(CoverageTest, WhatEachLineShows) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> shown;
  };
  const std::string both = "operand result", result = "result";
  const Case cases[] = {
      // Logic on everything with a state: cells, a timer, a counter, clock fields.
      {{"UE0.0", "UNA0.1", "OM3.4", "ONT1", "UZ2", "UDH8", "UYM3", "=A0.0", "BE"},
       {both, both, both, both, both, both, both, result, ""}},
      // The operand of an output operation is written or acted on, not scanned; "L" scans a constant no more.
      {{"LKT5.1", "SIT1", "SVT2", "SET3", "SST4", "SAT5", "ST6", "RT7", "LKZ5", "SZ1", "RZ1", "ZVZ1", "ZRZ1", "SA0.0",
        "RM1.1", "BE"},
       {result, result, result, result, result, result, result, result, result, result, result, result, result, result,
        result, ""}},
      // "L" on an operand with a state scans it, as the panel shows.
      {{"LE0.0", "LT1", "BE"}, {both, both, ""}},
      // Nothing to scan: constants, "DD", byte addresses.
      {{"UKT5.1", "UKZ3", "UDD5", "UIA1.0", "OJX2.1", "BE"}, {result, result, result, result, result, ""}},
      // A new bracket level starts true; the closing bracket and the bare "O" give a result.
      {{"U(", "UE0.0", ")", "O(", "UE0.1", ")", "O", "UE0.2", "=A0.0", "BE"},
       {"", both, result, "", both, result, result, both, result, ""}},
      // A "BEB" shows whether it ended the pass; a block end on line 1 never ends one.
      {{"BE", "UE0.0", "BEB", "=A0.0", "BE"}, {"", both, result, result, ""}},
      {{"BEB", "UE0.0", "=A0.0", "BE"}, {"", both, result, ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.lines), c.shown) << c.lines.front();
}

// A conditional block end both ways, an input never on and an output never changed: the tracefile with
// every count, and its summary.
TEST(CoverageTest, TheCountsOfARun) {
  const syntax::AWL_STORE store = StoreOf({"UE0.0", "BEB", "UE0.1", "=A0.0", "UE0.2", "SA0.1", "BE"});
  report::Coverage coverage;
  RunAll(coverage, "l.awl", store,
         "test \"t\"\n"
         "  pass\n"      // every line, A0.0 written 0 as it was, "SA0.1" false
         "  set E0.1=1\n"
         "  pass\n"      // A0.0 becomes 1
         "  set E0.0=1\n"
         "  pass 2\n");  // from now on the block end ends each pass right after line 1
  EXPECT_EQ(coverage.Tracefile(),
            "TN:\n"
            "SF:l.awl\n"
            "FN:4,A0.0\n"
            "FN:6,A0.1\n"
            "FNDA:1,A0.0\n"
            "FNDA:0,A0.1\n"
            "FNF:2\n"
            "FNH:1\n"
            "BRDA:1,0,0,2\n"
            "BRDA:1,0,1,2\n"
            "BRDA:1,1,0,2\n"
            "BRDA:1,1,1,2\n"
            "BRDA:2,1,0,2\n"
            "BRDA:2,1,1,2\n"
            "BRDA:3,0,0,1\n"
            "BRDA:3,0,1,1\n"
            "BRDA:3,1,0,1\n"
            "BRDA:3,1,1,1\n"
            "BRDA:4,1,0,1\n"
            "BRDA:4,1,1,1\n"
            "BRDA:5,0,0,2\n"
            "BRDA:5,0,1,0\n"
            "BRDA:5,1,0,2\n"
            "BRDA:5,1,1,0\n"
            "BRDA:6,1,0,2\n"
            "BRDA:6,1,1,0\n"
            "BRF:18\n"
            "BRH:15\n"
            "DA:1,4\n"
            "DA:2,4\n"
            "DA:3,2\n"
            "DA:4,2\n"
            "DA:5,2\n"
            "DA:6,2\n"
            "DA:7,2\n"
            "LF:7\n"
            "LH:7\n"
            "end_of_record\n");
  EXPECT_EQ(coverage.Summary(), std::vector<std::string>{"l.awl: 7 of 7 lines run, 15 of 18 states seen; A0.1 never changed"});

  // Lines after a block end that always takes effect never run; a list of a block end alone shows nothing.
  report::Coverage short_ones;
  RunAll(short_ones, "a.awl", StoreOf({"UE0.0", "BE", "=A0.0", "BE"}), "test \"t\"\n  pass 3\n");
  RunAll(short_ones, "b.awl", StoreOf({"BE"}), "test \"t\"\n  step\n");
  EXPECT_EQ(short_ones.Summary(), (std::vector<std::string>{
                                      "a.awl: 2 of 4 lines run, 2 of 6 states seen; A0.0 never changed",
                                      "b.awl: 1 of 1 line run, 0 of 0 states seen",
                                  }));
  EXPECT_EQ(LinesAfter(short_ones.Tracefile(), "BRDA:3,"), (std::vector<std::string>{"1,0,-", "1,1,-"}));
}

// One record a list: the runs of a list named alike add up, whatever their order; other lists have records
// of their own, in the order they first came.
TEST(CoverageTest, RecordsOfSeveralRuns) {
  const syntax::AWL_STORE latch = StoreOf({"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"});
  const std::string on = "test \"on\"\n  set E0.0=1\n  pass\n";
  const std::string off = "test \"off\"\n  set E0.1=1\n  pass 3\n";
  report::Coverage one, other;
  RunAll(one, "dir/latch.awl", latch, on);
  RunAll(one, "other.awl", StoreOf({"UE0.0", "=A0.0", "BE"}), on);
  RunAll(one, "./dir//latch.awl", latch, off);
  RunAll(other, "dir/latch.awl", latch, off);
  RunAll(other, "other.awl", StoreOf({"UE0.0", "=A0.0", "BE"}), on);
  RunAll(other, "dir/./latch.awl", latch, on);
  EXPECT_EQ(one.Tracefile(), other.Tracefile());
  EXPECT_EQ(LinesAfter(one.Tracefile(), "SF:"), (std::vector<std::string>{"dir/latch.awl", "other.awl"}));
  // Pass 1 with E0.0, passes 1 to 3 with E0.1: each line of the latch runs in four passes.
  EXPECT_EQ(LinesAfter(one.Tracefile(), "DA:"),
            (std::vector<std::string>{"1,4", "2,4", "3,4", "4,4", "5,4", "1,1", "2,1", "3,1"}));
  EXPECT_EQ(LinesAfter(one.Tracefile(), "FNDA:"), (std::vector<std::string>{"1,A0.0", "1,A0.0"}));

  // A name is one line of the tracefile, and a line of the summary a terminal shows as it is.
  report::Coverage odd;
  RunAll(odd, "new\nline.awl", latch, on);
  EXPECT_EQ(LinesAfter(odd.Tracefile(), "SF:"), std::vector<std::string>{"new\\x0aline.awl"});
  EXPECT_EQ(odd.Summary().front().substr(0, 14), "new\\x0aline.aw");
}

}  // namespace
