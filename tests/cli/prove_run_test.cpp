// Running a prove block: the answer in the words of a scenario run, the replay of the run it finds, and
// the scenario file made of that replay.
#include "cli/prove_run.h"
#include "cli/scenario_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "scenario/prove_block.h"
#include "scenario/scenario.h"
#include "tests/support/list_lines.h"

namespace {

struct Answer {
  std::vector<std::string> failures, notes;
  std::string file;  // the replay's scenario file, "" without one
};

// The block "p" of `block` (from line 2) proved on the list.
Answer Prove(const std::vector<std::string>& list, const std::string& block, bool stats = false,
             prove::Engines engines = prove::Engines::kBoth) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(list, store), "");
  const scenario::Scenario s = scenario::ParseScenario("prove \"p\"\n" + block, "s.test", true);
  EXPECT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  cli::ProveSettings settings;
  settings.threads = 2;
  settings.stats = stats;
  settings.engines = engines;
  const cli::ProveOutcome o = cli::RunProveBlock(store, s, s.tests[0], settings, {});
  Answer a{o.outcome.failures, o.outcome.notes, ""};
  if (o.found()) a.file = cli::ReplayFileText(o, "l.awl", "A comment.");
  return a;
}

const std::vector<std::string> kSetDominantLatch = {"UE0.1", "RA0.0", "UE0.0", "SA0.0", "BE"};
const std::vector<std::string> kLatch = {"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"};
const std::vector<std::string> kEdgeCounter = {"UE0.0", "UNM0.0", "ZVZ1", "UE0.0", "=M0.0", "BE"};

// A counterexample is told as the failure of its replay, with the inputs of each pass; its file replays
// it with the inputs the block leaves free set before the pass and the goal as an expect of what fails.
TEST(ProveRunTest, ACounterexampleIsTheFailureOfItsReplay) {
  const Answer a = Prove(kSetDominantLatch, "  never A0.0=1 E0.1=1\n");
  EXPECT_EQ(a.failures,
            std::vector<std::string>{"s.test:2: never A0.0=1 E0.1=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, "
                                     "last written by line 4 \"SA0.0\"; E0.1 is 1, last set by s.test:1; inputs from "
                                     "pass 1: E0.0=1 E0.1=1"});
  EXPECT_TRUE(a.notes.empty());
  EXPECT_EQ(a.file,
            "# A comment.\n"
            "# never A0.0=1 E0.1=1 fails at 0.0004 s, the end of pass 1 (step 4).\n"
            "list l.awl\n"
            "\n"
            "test \"p\"\n"
            "  set E0.0=1 E0.1=1             # the inputs of pass 1\n"
            "  pass\n"
            "  expect not A0.0=1 E0.1=1      # never A0.0=1 E0.1=1\n");
}

// Each kind of answer of the search, predicted by hand (the lists are those of the proof's own tests); the
// induction proves some of them at once, and says so in words of its own.
TEST(ProveRunTest, EachAnswerInWords) {
  const struct {
    std::vector<std::string> list;
    const char* block;
    std::vector<std::string> failures, notes;
  } cases[] = {
      // At a pass end the reset has the last word: A0.0 off and on are the states.
      {kLatch, "  never A0.0=1 E0.1=1\n", {},
       {"s.test:2: never A0.0=1 E0.1=1: proved for every input sequence (2 states, all reached within 1 pass)"}},
      // Five rising edges of E0.0 take 9 passes of 5 steps each at the least.
      {kEdgeCounter, "  reach Z1=5\n", {},
       {"s.test:2: reach Z1=5: reached at 0.0045 s, the end of pass 9 (step 45); inputs from pass 1: E0.0=1, from pass 2: "
        "E0.0=0, from pass 3: E0.0=1, from pass 4: E0.0=0, from pass 5: E0.0=1, from pass 6: E0.0=0, from pass 7: "
        "E0.0=1, from pass 8: E0.0=0, from pass 9: E0.0=1"}},
      // A counter of every pass, 0 to 999: within 999 passes every state is reached, but the runs of the last
      // pass are not followed, so whether more come is not known; one pass more shows none do.
      {{"UE0.0", "ZVZ0", "UZ0", "=A0.0", "BE"}, "  always Z0<=999\n  within 999 passes\n",
       {"s.test:2: always Z0<=999: not decided within 999 passes: 1000 states reached, longer runs not looked at"}, {}},
      {{"UE0.0", "ZVZ0", "UZ0", "=A0.0", "BE"}, "  always Z0<=999\n  within 1000 passes\n", {},
       {"s.test:2: always Z0<=999: proved for every input sequence (1000 states, all reached within 999 passes)"}},
      // The block end alone: nothing to execute, so no pass ends, and the run stops in its first.
      {{"BE"}, "  never A0.0=1\n", {},
       {"s.test:2: never A0.0=1: proved for every input sequence (2 states, and no run ends its first pass)"}},
      // Held off, nothing sets the latch: the start is the only state.
      {kLatch, "  fix E0.0=0\n  reach A0.0=1\n",
       {"s.test:3: reach A0.0=1: unreachable, no input sequence gets there (1 state, the start alone)"}, {}},
      // A pass of two steps is 200 us: the hour stays 8 for 100 passes, each a state of its own.
      {{"UDH8", "=A0.0", "BE"}, "  never A0.0=1\n  within 100 passes\n", {},
       {"s.test:2: never A0.0=1: holds for every input sequence of up to 100 passes, not proved: the list reads the "
        "clock at line 1 \"UDH8\", so virtual time is part of every state and no state comes again (101 states)"}},
      {{"UDH8", "=A0.0", "BE"}, "  reach A0.0=1\n  within 100 passes\n",
       {"s.test:2: reach A0.0=1: not reached by any input sequence of up to 100 passes, not unreachable: the list "
        "reads the clock at line 1 \"UDH8\", so virtual time is part of every state and no state comes again (101 "
        "states)"},
       {}},
      // A bound in time: a pass of two steps at speed 100 is 200 us, so 20ms is the 100 passes above.
      {{"UDH8", "=A0.0", "BE"}, "  never A0.0=1\n  within 20ms\n", {},
       {"s.test:2: never A0.0=1: holds for every input sequence of up to 20ms (100 passes), not proved: the list "
        "reads the clock at line 1 \"UDH8\", so virtual time is part of every state and no state comes again (101 "
        "states)"}},
      // The edge counter's 9 passes of 5 steps are 4.5 ms: found within that time, and within 4 ms, 8 passes,
      // only counts up to 4, each with M0.0 on or off, besides the start.
      {kEdgeCounter, "  reach Z1=5\n  within 4.5ms\n", {},
       {"s.test:2: reach Z1=5: reached at 0.0045 s, the end of pass 9 (step 45); inputs from pass 1: E0.0=1, from "
        "pass 2: E0.0=0, from pass 3: E0.0=1, from pass 4: E0.0=0, from pass 5: E0.0=1, from pass 6: E0.0=0, from "
        "pass 7: E0.0=1, from pass 8: E0.0=0, from pass 9: E0.0=1"}},
      {kEdgeCounter, "  reach Z1=5\n  within 4ms\n",
       {"s.test:2: reach Z1=5: not decided within 4ms (8 passes): 9 states reached, longer runs not looked at"},
       {}},
      // A conditional block end makes a pass as short as the lines before it, 3 steps: a bound in time looks
      // as deep as passes that short would go, 3 passes in 0.9 ms, where passes to the end take 6 steps.
      {{"UE0.0", "ZVZ1", "UE0.0", "BEB", "UE0.1", "=A0.0", "BE"}, "  reach Z1=3\n  within 0.9ms\n", {},
       {"s.test:2: reach Z1=3: reached at 0.0009 s, the end of pass 3 (step 9); inputs from pass 1: E0.0=1 E0.1=0"}},
      // Two counters that count on: within 5 passes their counts up to 5 each, 36 states.
      {{"UE0.0", "ZVZ1", "UE0.1", "ZVZ2", "UZ1", "UZ2", "=A0.0", "BE"}, "  never Z1>10 Z2>10\n  within 5 passes\n",
       {"s.test:2: never Z1>10 Z2>10: not decided within 5 passes: 36 states reached, longer runs not looked at"},
       {}},
      // E0.0 sets the halt marker, and the halt ends the run at the first block end: the moment after it is
      // looked at, and the replay's pass that halts is a whole pass (4 steps, and the halting one).
      {{"UE0.0", "=M127.2", "UE0.1", "=A0.0", "BE"}, "  reach A0.0=1 M127.2=1\n", {},
       {"s.test:2: reach A0.0=1 M127.2=1: reached at 0.0005 s, after the halt at the end of pass 1 (step 5); inputs from pass 1: "
        "E0.0=1 E0.1=1"}},
      // The random marker is 1 at the end of pass 1, so A0.0 is on at the end of pass 2; then it is chosen 0
      // first, which changes nothing of A0.0.
      {{"UM127.5", "=A0.0", "BE"}, "  reach A0.0=1\n", {},
       {"s.test:2: reach A0.0=1: reached at 0.0004 s, the end of pass 2 (step 4); M127.5 from the end of pass 1: 1, from the "
        "end of pass 2: 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.block);
    const Answer a = Prove(c.list, c.block, false, prove::Engines::kSearch);
    EXPECT_EQ(a.failures, c.failures);
    EXPECT_EQ(a.notes, c.notes);
  }
}

// The replay of a run with the random marker sets it after each pass; a run that ends inside a pass
// steps into it; the statistics are a note of their own.
TEST(ProveRunTest, TheReplayAndTheStatistics) {
  Answer a = Prove({"UM127.5", "=A0.0", "BE"}, "  reach A0.0=1\n");
  EXPECT_EQ(a.file,
            "# A comment.\n"
            "# reach A0.0=1 is reached at 0.0004 s, the end of pass 2 (step 4).\n"
            "list l.awl\n"
            "\n"
            "test \"p\"\n"
            "  pass\n"
            "  set M127.5=1                  # the random marker at the end of pass 1\n"
            "  pass\n"
            "  set M127.5=0                  # the random marker at the end of pass 2\n"
            "  expect A0.0=1                 # reach A0.0=1\n");
  a = Prove(kLatch, "  set A0.0=1\n  never A0.0=1 E0.1=1 each step\n", true);
  EXPECT_EQ(a.file,
            "# A comment.\n"
            "# never A0.0=1 E0.1=1 each step fails at 0.0001 s, after step 1 (in pass 1).\n"
            "list l.awl\n"
            "\n"
            "test \"p\"\n"
            "  set A0.0=1\n"
            "  set E0.0=0 E0.1=1             # the inputs of pass 1\n"
            "  step 1                        # into pass 1\n"
            "  expect not A0.0=1 E0.1=1      # never A0.0=1 E0.1=1 each step\n");
  ASSERT_EQ(a.notes.size(), 1u);
  EXPECT_EQ(a.notes[0].rfind("s.test:3: statistics: 1 state, ", 0), 0u) << a.notes[0];
  EXPECT_NE(a.notes[0].find(" MiB, 2 threads, keys of 8 bytes kept whole"), std::string::npos) << a.notes[0];
}

// Whether the replay of the run found on `found_on`, written as its file and read back, passes against
// `list`.
bool ReplayPasses(const std::string& file, const std::vector<std::string>& list) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(list, store), "");
  const scenario::Scenario replay = scenario::ParseScenario(file, "r.test", true);
  EXPECT_TRUE(replay.usable()) << file;
  if (!replay.usable()) return false;
  return cli::RunTest(store, replay, replay.tests[0], 1000, {}).passed();
}

// A counterexample replays the question of its block: found on one list, its file passes against every list
// on which the property holds along the run, and fails against every one on which it breaks there. A
// witness of a reach, the other way round, passes where the run gets there. The inputs the replay sets
// are those of the run found (E0.0 and E0.1 on in pass 1, where the list reads both).
TEST(ProveRunTest, AReplayFailsExactlyWhereThePropertyBreaks) {
  using List = std::vector<std::string>;
  const List never_on = {"UE0.0", "=A0.1", "BE"};
  const struct Case {
    const char* block;
    List found_on;
    std::vector<List> passes, fails;
  } cases[] = {
      // Not on while the stop is pressed: the stop-wins latch and a list that never sets A0.0 keep it; the
      // set-wins latch, and one that sets it and never resets it, break it.
      {"  never A0.0=1 E0.1=1\n", kSetDominantLatch, {kLatch, {"UE0.1", "=A0.1", "BE"}},
       {kSetDominantLatch, {"UE0.0", "UE0.1", "SA0.0", "BE"}}},
      {"  never A0.0=1 E0.1=1 each step\n", kSetDominantLatch, {{"UE0.1", "RA0.0", "BE"}},
       {kSetDominantLatch}},
      {"  never A0.0=1\n", {"UE0.0", "=A0.0", "BE"}, {never_on}, {{"UE0.0", "=A0.0", "BE"}, {"UE0.0", "SA0.0", "BE"}}},
      // Always both off: it breaks where either comes on.
      {"  always A0.0=0 A0.1=0\n", never_on, {{"UE0.0", "=M0.0", "BE"}},
       {never_on, {"UE0.0", "=A0.0", "BE"}}},
      {"  always A0.0!=1 T1<5\n", {"UE0.0", "=A0.0", "BE"}, {never_on}, {{"UE0.0", "=A0.0", "BE"}}},
      // A witness: where the run gets there it passes.
      {"  reach A0.0=1 A0.1=0\n", {"UE0.0", "=A0.0", "BE"}, {{"UE0.0", "=A0.0", "BE"}, {"UE0.0", "SA0.0", "BE"}},
       {never_on, {"UE0.0", "=A0.0", "=A0.1", "BE"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    const Answer a = Prove(c.found_on, c.block);
    ASSERT_FALSE(a.file.empty());
    for (const List& list : c.passes) EXPECT_TRUE(ReplayPasses(a.file, list)) << list.front() << "\n" << a.file;
    for (const List& list : c.fails) EXPECT_FALSE(ReplayPasses(a.file, list)) << list.front() << "\n" << a.file;
  }
}

// A list named relative to the counterexample's file, wherever the two are.
TEST(ProveRunTest, TheListAsTheCounterexampleNamesIt) {
  char dir[] = "/tmp/omrix-prove-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string root = dir;
  ASSERT_EQ(mkdir((root + "/lists").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root + "/out").c_str(), 0755), 0);
  std::ofstream(root + "/lists/latch.awl") << "BE\n";
  EXPECT_EQ(cli::ListSeenFrom(root + "/out/c.test", root + "/lists/latch.awl"), "../lists/latch.awl");
  EXPECT_EQ(cli::ListSeenFrom(root + "/lists/c.test", root + "/lists/latch.awl"), "latch.awl");
  EXPECT_EQ(cli::ListSeenFrom(root + "/c.test", root + "/lists/latch.awl"), "lists/latch.awl");
  // A directory still to be made, as one below --counterexample-dir is when its file is written.
  EXPECT_EQ(cli::ListSeenFrom(root + "/out/new/deeper/c.test", root + "/lists/latch.awl"), "../../../lists/latch.awl");
  // Where the list cannot be found the name stays as given.
  EXPECT_EQ(cli::ListSeenFrom(root + "/none/c.test", "lists/latch.awl"), "lists/latch.awl");
  std::remove((root + "/lists/latch.awl").c_str());
  rmdir((root + "/lists").c_str());
  rmdir((root + "/out").c_str());
  rmdir(dir);
}

}  // namespace
