// omrix prove, and prove blocks in omrix test, as a user and a CI job run them: the answers, the
// counterexample written and replayed by omrix test with the same values, the trace of it read back by the
// standard converters, the JUnit report, and the mistakes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/prove/table_lists.h"
#include "tests/support/command.h"
#include "tests/support/tmux.h"
#include "tests/support/vcd_reader.h"

namespace {

using e2e::Lines;
using e2e::Omrix;
using e2e::RunCommand;

const std::string kSchema = std::string(SOURCE_DIR) + "/tests/e2e/junit.xsd";

// Set after reset: with both on, A0.0 ends the pass on.
constexpr const char* kSetDominant = "UE0.1\nRA0.0\nUE0.0\nSA0.0\nBE\n";

// Two counters of 16 inputs: a million states, seconds on one thread for the search, which induction
// proves at once.
const std::string kTwoCounters = prove_test::FileText(prove_test::Counters(2));

// The part of a failure message after the command: the moment, the values and the writers of the list.
std::string WhatFailed(const std::string& message) {
  const size_t at = message.find(" failed ");
  return at == std::string::npos ? "" : message.substr(at);
}

TEST(ProveE2e, ACounterexampleWrittenAndReplayed) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kSetDominant);
  auto r = RunCommand(Omrix({"prove", "latch.awl", "--never", "A0.0=1 E0.1=1", "--counterexample", "cex.test", "--vcd",
                             "cex.vcd"}),
                      dir.path());
  EXPECT_EQ(r.status, 1);
  const std::string failure =
      "latch.awl: never A0.0=1 E0.1=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, last written by line 4 "
      "\"SA0.0\"; E0.1 is 1, last set from the command line; inputs from pass 1: E0.0=1 E0.1=1";
  EXPECT_EQ(r.out, failure + "\n");
  EXPECT_EQ(r.err, "");

  // The file fails in omrix test at its expect, at the same moment with the same values; the writer of
  // an input it sets is its own line.
  r = RunCommand(Omrix({"test", "cex.test"}), dir.path());
  EXPECT_EQ(r.status, 1);
  const std::vector<std::string> expected = {
      "FAIL never A0.0=1 E0.1=1",
      "cex.test:8: expect not A0.0=1 E0.1=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, last written by line 4 "
      "\"SA0.0\"; E0.1 is 1, last set by cex.test:6",
      "0 passed, 1 failed"};
  EXPECT_EQ(r.out, Lines(expected));
  EXPECT_EQ(WhatFailed(expected[1]).substr(0, WhatFailed(failure).find("; E0.1")),
            WhatFailed(failure).substr(0, WhatFailed(failure).find("; E0.1")));

  // The trace is that of the replay: both inputs on from time 0, A0.0 on after step 4.
  ASSERT_EQ(RunCommand({"vcd2fst", "cex.vcd", "cex.fst"}, dir.path()).status, 0);
  r = RunCommand({"fst2vcd", "cex.fst"}, dir.path());
  ASSERT_EQ(r.status, 0);
  const e2e::Trace trace = e2e::ReadTrace(r.out);
  EXPECT_EQ(trace.At("E0_0", 0), "1");
  EXPECT_EQ(trace.At("E0_1", 0), "1");
  EXPECT_EQ(trace.At("A0_0", 4), "1");
}

// The user's way from a counterexample to a list that keeps the property: the set-wins latch breaks "stop
// wins", its counterexample fails as it should; with the stop-wins list in its place the same file passes,
// for a replay asks the block's question (the conditions all at once), even where a condition is an input
// it sets itself; and the next proof, which holds, removes the file it no longer stands for, and the trace
// of its run, and says so.
TEST(ProveE2e, ACounterexampleReplaysTheQuestionUntilTheListIsMended) {
  e2e::TempDir dir;
  dir.Write("l.awl", kSetDominant);
  dir.Write("p.test", "list l.awl\nprove \"stop wins\"\n  never A0.0=1 E0.1=1\n");
  auto r = RunCommand(Omrix({"test", "p.test", "--counterexample-dir", "found", "--vcd-dir", "traces"}), dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(dir.Entries("traces"), std::vector<std::string>{"p.1.vcd"});
  r = RunCommand(Omrix({"test", "found/p.1.test"}), dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  dir.Write("l.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  r = RunCommand(Omrix({"test", "found/p.1.test"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Lines({"PASS stop wins", "1 passed, 0 failed"}));
  // The directories given with slashes at their ends, which the names below them do not double.
  r = RunCommand(Omrix({"test", "p.test", "--counterexample-dir", "found/", "--vcd-dir", "traces//"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Lines({"PASS stop wins",
                          "  p.test:3: never A0.0=1 E0.1=1: proved for every input sequence (2 states, all reached within 1 "
                          "pass)",
                          "  found/p.1.test: the run of an earlier proof removed, as no run gets there now",
                          "  traces/p.1.vcd: the trace of the run of an earlier proof removed, as no run gets there now",
                          "1 passed, 0 failed"}));
  EXPECT_EQ(dir.Entries("found"), std::vector<std::string>{});
  EXPECT_EQ(dir.Entries("traces"), std::vector<std::string>{});
  // omrix prove alike; a file of that name that omrix did not make stays.
  dir.Write("l.awl", kSetDominant);
  ASSERT_EQ(RunCommand(Omrix({"prove", "l.awl", "--never", "A0.0=1 E0.1=1", "--counterexample", "x.test"}), dir.path()).status, 1);
  dir.Write("l.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  r = RunCommand(Omrix({"prove", "l.awl", "--never", "A0.0=1 E0.1=1", "--counterexample", "x.test"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"l.awl: never A0.0=1 E0.1=1: proved for every input sequence (2 states, all reached within 1 pass)",
                          "x.test: the run of an earlier proof removed, as no run gets there now"}));
  dir.Write("mine.test", "# my own notes\n");
  r = RunCommand(Omrix({"prove", "l.awl", "--never", "A0.0=1 E0.1=1", "--counterexample", "mine.test"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.Read("mine.test"), "# my own notes\n");
}

// A class: the runs and traces of the list that breaks the property lie in a directory of its own below
// each directory option; once it is mended they go, and so does that directory, as a class whose blocks
// are all proved makes none.
TEST(ProveE2e, AMendedListOfAClassLeavesNoDirectoryOfItsRuns) {
  e2e::TempDir dir;
  mkdir(dir.File("class").c_str(), 0755);
  dir.Write("class/a.awl", kSetDominant);
  dir.Write("class/b.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("p.test", "prove \"stop wins\"\n  never A0.0=1 E0.1=1\n");
  const std::vector<std::string> command = {"test", "p.test", "--lists", "class", "--counterexample-dir", "found",
                                            "--vcd-dir", "traces"};
  auto r = RunCommand(Omrix(command), dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(dir.Entries("found/class/a"), std::vector<std::string>{"p.1.test"});
  EXPECT_EQ(dir.Entries("traces/class/a"), std::vector<std::string>{"p.1.vcd"});
  dir.Write("class/a.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  r = RunCommand(Omrix(command), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(dir.Entries("found"), std::vector<std::string>{});
  EXPECT_EQ(dir.Entries("traces"), std::vector<std::string>{});
}

// A list whose name holds what a scenario file's line would otherwise read another way: the
// counterexample names it in quotes, and omrix test reads it back.
TEST(ProveE2e, ACounterexampleNamesAnyListSoThatItReadsBack) {
  e2e::TempDir dir;
  mkdir(dir.File("sub dir").c_str(), 0755);
  for (const std::string name : {"a#b.awl", "say \"hi\".awl", " lead.awl"}) {
    SCOPED_TRACE(name);
    dir.Write(name, kSetDominant);
    auto r = RunCommand(Omrix({"prove", name, "--never", "A0.0=1 E0.1=1", "--counterexample", "sub dir/x.test"}), dir.path());
    EXPECT_EQ(r.status, 1) << r.err;
    r = RunCommand(Omrix({"test", "sub dir/x.test"}), dir.path());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("FAIL never A0.0=1 E0.1=1\n"), std::string::npos) << r.out << r.err;
    if (name == "a#b.awl") {
      EXPECT_NE(dir.Read("sub dir/x.test").find("\nlist \"../a#b.awl\"\n"), std::string::npos) << dir.Read("sub dir/x.test");
    }
  }
}

TEST(ProveE2e, ProvedReachedAndTheStatistics) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  auto r = RunCommand(Omrix({"prove", "latch.awl", "--never", "A0.0=1 E0.1=1", "--counterexample", "none.test"}),
                      dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "latch.awl: never A0.0=1 E0.1=1: proved for every input sequence (2 states, all reached within 1 "
                   "pass)\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"latch.awl"}) << "nothing found, nothing written";
  // A witness passes when omrix test replays it.
  r = RunCommand(Omrix({"prove", "latch.awl", "--reach", "A0.0=1", "--counterexample", "w.test", "--stats", "-j", "3"}),
                 dir.path());
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> out = {r.out.substr(0, r.out.find('\n')), r.out.substr(r.out.find('\n') + 1)};
  EXPECT_EQ(out[0], "latch.awl: reach A0.0=1: reached at 0.0004 s, the end of pass 1 (step 4); inputs from pass 1: E0.0=1 E0.1=0");
  EXPECT_EQ(out[1].rfind("latch.awl: statistics: 1 state, ", 0), 0u) << out[1];
  EXPECT_NE(out[1].find(", 3 threads, "), std::string::npos) << out[1];
  r = RunCommand(Omrix({"test", "w.test"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"PASS reach A0.0=1", "1 passed, 0 failed"}));
  // Held off, unreachable: status 1.
  r = RunCommand(Omrix({"prove", "latch.awl", "--reach", "A0.0=1", "--fix", "E0.0=0"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "latch.awl: reach A0.0=1: unreachable, no input sequence gets there (1 state, the start alone)\n");
}

// The examples: the traffic light's red and green never at once at any step, 53 states.
TEST(ProveE2e, TheTrafficExample) {
  const auto r = RunCommand(Omrix({"prove", std::string(SOURCE_DIR) + "/examples/traffic.awl", "--always",
                                   "AB0!=5 AB0!=7", "--each-step"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(": always AB0!=5 AB0!=7 each step: proved for every input sequence (53 states, all reached "
                       "within 52 passes)\n"),
            std::string::npos)
      << r.out;
}

TEST(ProveE2e, ProveBlocksInOmrixTest) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kSetDominant);
  dir.Write("latch.test",
            "list latch.awl\n"
            "test \"sets\"\n"
            "  set E0.0=1\n"
            "  pass\n"
            "  expect A0.0=1\n"
            "prove \"never on while reset\"\n"
            "  never A0.0=1 E0.1=1\n"
            "prove \"can be set\"\n"
            "  free E0.0\n"
            "  reach A0.0=1\n");
  auto r = RunCommand(Omrix({"test", "latch.test", "--junit", "report.xml", "--counterexample-dir", "found"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"PASS sets",
                          "FAIL never on while reset",
                          "latch.test:7: never A0.0=1 E0.1=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, last "
                          "written by line 4 \"SA0.0\"; E0.1 is 1, last set by latch.test:6; inputs from pass 1: E0.0=1 "
                          "E0.1=1",
                          "PASS can be set",
                          "  latch.test:10: reach A0.0=1: reached at 0.0004 s, the end of pass 1 (step 4); inputs from pass 1: "
                          "E0.0=1",
                          "2 passed, 1 failed"}));
  EXPECT_EQ(dir.Entries("found"), (std::vector<std::string>{"latch.2.test", "latch.3.test"}));
  // Each found run replays: the counterexample fails, the witness passes; the list is named from there.
  r = RunCommand(Omrix({"test", "found/latch.2.test", "found/latch.3.test"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("FAIL found/latch.2.test: never on while reset\nfound/latch.2.test:8: expect not A0.0=1 E0.1=1 failed at 0.0004 s, the end of "
                       "pass 1 (step 4): A0.0 is 1, last written by line 4 \"SA0.0\""),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("PASS found/latch.3.test: can be set\n"), std::string::npos) << r.out;
  EXPECT_NE(dir.Read("found/latch.2.test").find("\nlist ../latch.awl\n"), std::string::npos);

  // The report holds the blocks as test cases, the failed one with its counterexample.
  EXPECT_EQ(RunCommand({"xmllint", "--noout", "--schema", kSchema, "report.xml"}, dir.path()).status, 0);
  const auto xpath = [&](const std::string& path) {
    std::string found = RunCommand({"xmllint", "--xpath", path, "report.xml"}, dir.path()).out;
    if (!found.empty() && found.back() == '\n') found.pop_back();
    return found;
  };
  EXPECT_EQ(xpath("string(/testsuites/@tests)"), "3");
  EXPECT_EQ(xpath("string(/testsuites/@failures)"), "1");
  EXPECT_EQ(xpath("string(//testcase[2]/@name)"), "never on while reset");
  EXPECT_EQ(xpath("string(//testcase[2]/failure/@message)").rfind("latch.test:7: never A0.0=1 E0.1=1 failed at 0.0004 s, the end of pass 1", 0),
            0u);
  EXPECT_EQ(xpath("count(//testcase[3]/*)"), "0") << "a block that passed";
}

TEST(ProveE2e, Mistakes) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kSetDominant);
  dir.Write("broken.awl", "UE0.0\nUQ1\n");
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } usage[] = {
      {{"prove", "latch.awl"}, "omrix prove: no goal: give one of --always, --never and --reach"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--reach", "A0.0=1"},
       "omrix prove: one goal at a time: give one of --always, --never and --reach"},
      {{"prove", "--never", "A0.0=1"}, "omrix prove: no list to prove"},
      {{"prove", "latch.awl", "--never", ""}, "omrix prove: --never needs a condition, such as never A0.0=1"},
      {{"prove", "latch.awl", "--never", "A0.0"},
       "omrix prove: --never: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != "
       "< <= > >="},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--free", "A0.0"},
       "omrix prove: --free: 'A0.0' is not an input (free takes inputs such as E0.0 or EB0)"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--free", "E0.0", "--fix", "E0.0=1"},
       "omrix prove: --fix E0.0 is free"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--free", "E0.0", "--set", "E0.0=1"},
       "omrix prove: --set E0.0: the input is free, so it takes either value in every pass (fix holds an input at one)"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--within", "0"}, "omrix prove: --within: 0 is too small (at least 1)"},
      // As a block's second within line is.
      {{"prove", "latch.awl", "--never", "A0.0=1", "--within", "3", "--within", "4"},
       "omrix prove: --within is given already: a proof has one bound"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "-j", "0"}, "omrix prove: --jobs: 0 is too small (at least 1)"},
      // Its files are checked before it runs, as every command's.
      {{"prove", "latch.awl", "--never", "A0.0=1", "--vcd", "latch.awl"}, "omrix prove: --vcd latch.awl is the list being proved"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--vcd", "c.test", "--counterexample", "c.test"},
       "omrix prove: --counterexample c.test is also the trace (--vcd)"},
      // The one given later is the one that clashes.
      {{"prove", "latch.awl", "--never", "A0.0=1", "--counterexample", "c.test", "--vcd", "c.test"},
       "omrix prove: --vcd c.test is also the counterexample (--counterexample)"},
  };
  for (const auto& c : usage) {
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.err, std::string(c.reason) + "\nTry 'omrix prove --help'.\n");
  }
  // A list that is not usable: its faults as check prints them, status 3. One that is missing is not usable
  // either, here as in omrix test, whether the scenario names it or --list does.
  auto r = RunCommand(Omrix({"prove", "broken.awl", "--never", "A0.0=1"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.rfind("broken.awl:2: error 4: Operation unknown\n", 0), 0u) << r.out;
  dir.Write("missing.test", "list missing.awl\nprove \"p\"\n  never A0.0=1\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"prove", "missing.awl", "--never", "A0.0=1"},
                                                {"test", "missing.test"}, {"test", "missing.test", "--list", "missing.awl"}}) {
    r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, 3) << args[0] << " " << args[1] << "\n" << r.out;
  }
  // A counterexample that cannot be written is found before the proof runs.
  r = RunCommand(Omrix({"prove", "latch.awl", "--never", "A0.0=1", "--counterexample", "latch.awl/c.test"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "omrix prove: latch.awl/c.test: cannot be written (Not a directory)\n");
}

// The engines: by default both, the induction proving at once what the search would count state by state,
// and saying how; the same counterexample whichever engine finds it; what the induction does not take.
TEST(ProveE2e, TheEnginesAndWhatTheirAnswersSay) {
  e2e::TempDir dir;
  dir.Write("counters.awl", kTwoCounters);
  dir.Write("latch.awl", kSetDominant);
  dir.Write("clock.awl", "UDH8\n=A0.0\nBE\n");
  // A million states for the search; one pass from any state for the induction.
  auto r = RunCommand(Omrix({"prove", "counters.awl", "--never", "A0.0=1 Z2>0", "--stats"}), dir.path());
  EXPECT_EQ(r.status, 0);
  const std::string proved = "counters.awl: never A0.0=1 Z2>0: proved by induction (k = 1)\n";
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), proved);
  EXPECT_NE(r.out.find("counters.awl: statistics: answered by induction, 1 pass looked at from the start, "), std::string::npos)
      << r.out;
  r = RunCommand(Omrix({"prove", "counters.awl", "--never", "A0.0=1 Z2>0", "--engine", "induction", "-j", "1"}), dir.path());
  EXPECT_EQ(r.out, proved);
  // The search alone, held to a few passes, cannot tell.
  r = RunCommand(Omrix({"prove", "counters.awl", "--never", "A0.0=1 Z2>0", "--engine", "search", "--within", "2"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "counters.awl: never A0.0=1 Z2>0: not decided within 2 passes: 9 states reached, longer runs not looked at\n");
  // The induction alone, held to fewer passes than its shortest run: no decision, and that run's length,
  // not a want of work.
  r = RunCommand(Omrix({"prove", "counters.awl", "--reach", "Z1=3", "--engine", "induction", "--within", "2"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "counters.awl: reach Z1=3: not decided within 2 passes: the shortest run that gets there has 3 passes\n");
  // Unreachable by an invariant: a count never above what the inputs let it reach in one pass.
  r = RunCommand(Omrix({"prove", "counters.awl", "--reach", "A0.0=1 Z1=1", "--engine", "induction"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("counters.awl: reach A0.0=1 Z1=1: unreachable, no input sequence gets there (by induction, ", 0), 0u)
      << r.out;
  // The same counterexample, to the input and the step, whichever engine finds it.
  const std::vector<std::string> cex = {"prove", "latch.awl", "--never", "A0.0=1 E0.1=1", "--each-step", "--engine"};
  std::vector<std::string> search = cex, induction = cex;
  search.push_back("search");
  induction.push_back("induction");
  const auto by_search = RunCommand(Omrix(search), dir.path());
  const auto by_induction = RunCommand(Omrix(induction), dir.path());
  EXPECT_EQ(by_search.status, 1);
  EXPECT_EQ(by_induction.status, 1);
  EXPECT_EQ(by_induction.out, by_search.out);
  EXPECT_NE(by_search.out.find(" failed at 0.0004 s, after step 4 (in pass 1): "), std::string::npos) << by_search.out;
  // A list that reads the clock is the search's: its bounded answer by default, none from the induction alone.
  r = RunCommand(Omrix({"prove", "clock.awl", "--never", "A0.0=1 A0.1=1", "--within", "3", "--engine", "induction"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "clock.awl: never A0.0=1 A0.1=1: not decided: induction does not take this list, since the list reads the "
                   "clock at line 1 \"UDH8\" (--engine search or both explores it)\n");
  r = RunCommand(Omrix({"prove", "clock.awl", "--never", "A0.0=1 A0.1=1", "--within", "3"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find(": holds for every input sequence of up to 3 passes, not proved: "), std::string::npos) << r.out;
  // A prove block in omrix test takes --engine too; a word it does not know is a usage error.
  dir.Write("c.test", "list counters.awl\n\nprove \"zero\"\n  never A0.0=1 Z2>0\n");
  r = RunCommand(Omrix({"test", "c.test", "--engine", "induction"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"PASS zero", "  c.test:4: never A0.0=1 Z2>0: proved by induction (k = 1)", "1 passed, 0 failed"}));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"prove", "counters.awl", "--never", "A0.0=1"}, std::vector<std::string>{"test", "c.test"}}) {
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--engine", "guess"});
    r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, 2) << command[0];
    EXPECT_NE(r.err.find("--engine takes search, induction or both, not \"guess\""), std::string::npos) << r.err;
  }
}

// A stop signal ends a long proof soon, by that signal, and leaves none of its files behind.
TEST(ProveE2e, AStopSignalEndsAProof) {
  e2e::TempDir dir;
  dir.Write("big.awl", kTwoCounters);
  const std::string script = e2e::ShellQuote(OMRIX_BIN) +
                             " prove big.awl --never 'A0.0=1 Z2>0' --engine search -j 1 --counterexample c.test --vcd c.vcd & pid=$!; "
                             "sleep 0.3; kill -TERM $pid; wait $pid; echo $?";
  const auto r = RunCommand({"sh", "-c", script}, dir.path());
  EXPECT_EQ(r.out, "143\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"big.awl"});
}

}  // namespace
