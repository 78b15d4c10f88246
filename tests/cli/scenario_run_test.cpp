// Running the tests of a scenario: when each command looks, what a failure says, and how a test ends.
#include "cli/scenario_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/scenario.h"
#include "tests/support/list_lines.h"

namespace {

const std::vector<std::string> kLatch = {"UE0.0", "SA0.0", "UE0.1", "RA0.0", "BE"};
// Halts at the end of the first pass that sees E0.0.
const std::vector<std::string> kHalting = {"UE0.0", "SM127.2", "BE"};
// The printer echo of A0.0 and A0.7.
const std::vector<std::string> kPrinter = {"ONE0.0", "SM127.0", "UE0.0", "=A0.0", "UE0.7", "=A0.7", "BE"};

// Each test of the scenario, "PASS name" or "FAIL name" and its failures, one a line.
std::vector<std::string> Outcomes(const std::vector<std::string>& list, const std::string& scenario,
                                  int64_t max_steps = 100000) {
  syntax::AWL_STORE store;
  EXPECT_EQ(testing_support::LoadLines(list, store), "");
  const scenario::Scenario s = scenario::ParseScenario(scenario, "s.test", true);
  EXPECT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  std::vector<std::string> out;
  for (const scenario::ScenarioTest& t : s.tests) {
    const cli::TestOutcome o = cli::RunTest(store, s, t, max_steps, {});
    out.push_back((o.passed() ? "PASS " : "FAIL ") + std::string(t.name));
    for (const std::string& f : o.failures) out.push_back("  " + f);
  }
  return out;
}

// The failures of a scenario of one test, its commands given line by line from line 2.
std::vector<std::string> Failures(const std::vector<std::string>& list, const std::string& commands,
                                  int64_t max_steps = 100000) {
  std::vector<std::string> out = Outcomes(list, "test \"t\"\n" + commands, max_steps);
  out.erase(out.begin());
  for (std::string& f : out) f = f.substr(2);
  return out;
}

// The moment that a check after `commands` names when it fails, and how many failures there are in all.
std::string MomentAfter(const std::vector<std::string>& list, const std::string& commands, size_t* failed = nullptr) {
  const std::vector<std::string> failures = Failures(list, commands + "expect A7.7=1\n");
  if (failed != nullptr) *failed = failures.size();
  if (failures.empty()) return "";
  const std::string& last = failures.back();
  const size_t at = last.find(" failed ") + 8;
  return last.substr(at, last.find(": A7.7 is 0") - at);
}

TEST(ScenarioRunTest, AFailureNamesTheLineThatLastWroteTheValue) {
  EXPECT_EQ(Failures(kLatch,
                     "set E0.0=1\n"
                     "pass\n"
                     "set E0.0=0 E0.1=1\n"
                     "hold A0.0=1 for 3 passes\n"
                     "expect A0.0=1 E0.1=0 E0.0=0 T1=0 AB0=1\n"),
            (std::vector<std::string>{
                "s.test:5: hold A0.0=1 failed at 0.0008 s, the end of pass 2 (step 8): A0.0 is 0, last written by line 4 \"RA0.0\"",
                // A later check still runs, and names every condition that fails.
                "s.test:6: expect A0.0=1 E0.1=0 E0.0=0 T1=0 AB0=1 failed at 0.0016 s, the end of pass 4 (step 16): A0.0 is 0, "
                "last written by line 4 \"RA0.0\"; E0.1 is 1, last set by s.test:4; AB0 is 0, last written by line 4 "
                "\"RA0.0\""}));
  // A value nobody wrote, and the last writer of a byte: the last write of any of its bits.
  EXPECT_EQ(Failures(kPrinter, "set E0.0=1\npass\nexpect E0.1=1 AB0=0 MB127=0 T5=1\n"),
            std::vector<std::string>{
                "s.test:4: expect E0.1=1 AB0=0 MB127=0 T5=1 failed at 0.0006 s, the end of pass 1 (step 6): E0.1 is 0, not "
                "written since the test began; AB0 is 1, last written by line 6 \"=A0.7\"; MB127 is 129, last written "
                "by the block end of pass 1; T5 is 0, not written since the test began"});
  // The markers that change by themselves name what changed them: at speed 1 a pass of two steps lasts
  // 20 ms, and the second first changes when pass 51 starts, a second in.
  EXPECT_EQ(Failures({"UE0.0", "=A0.0", "BE"}, "speed 1\nhold M127.6=0 for 60 passes\nexpect M127.7=1 M127.6=0\n"),
            (std::vector<std::string>{
                "s.test:3: hold M127.6=0 failed at 1.0200 s, the end of pass 51 (step 102): M127.6 is 1, last written by the "
                "clock at the start of pass 51",
                "s.test:4: expect M127.7=1 M127.6=0 failed at 1.2000 s, the end of pass 60 (step 120): M127.7 is 0, last written "
                "by the block end of pass 60; M127.6 is 1, last written by the clock at the start of pass 51"}));
  // A list that writes them itself is named as any writer, until the block end writes them again.
  EXPECT_EQ(Failures({"ONE0.0", "=M127.7", "BE"}, "step 2\nexpect M127.7=0\npass\nexpect M127.7=1\n"),
            (std::vector<std::string>{
                "s.test:3: expect M127.7=0 failed at 0.0002 s, after step 2 (in pass 1): M127.7 is 1, last written by line 2 "
                "\"=M127.7\"",
                "s.test:5: expect M127.7=1 failed at 0.0002 s, the end of pass 1 (step 2): M127.7 is 0, last written by the block "
                "end of pass 1"}));
}

// expect not fails only where every one of its conditions holds at once, and names them all then.
TEST(ScenarioRunTest, AnExpectNotFailsWhereAllItsConditionsHold) {
  const struct Case {
    const char* commands;
    std::vector<std::string> failures;
  } cases[] = {
      {"expect not A0.0=1 E0.1=1\n", {}},
      {"set E0.1=1\nexpect not A0.0=1 E0.1=1\n", {}},
      {"set E0.0=1\npass\nexpect not A0.0=1 E0.1=1\n", {}},
      {"set E0.0=1\npass\nset E0.1=1\nexpect not A0.0=1 E0.1=1 T1<5\n",
       {"s.test:5: expect not A0.0=1 E0.1=1 T1<5 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, last "
        "written by line 2 \"SA0.0\"; E0.1 is 1, last set by s.test:4; T1 is 0, not written since the test began"}},
      {"set E0.0=1\npass\nexpect not A0.0=1\n",
       {"s.test:4: expect not A0.0=1 failed at 0.0004 s, the end of pass 1 (step 4): A0.0 is 1, last written by line 2 "
        "\"SA0.0\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Failures(kLatch, c.commands), c.failures) << c.commands;
}

// A failure names the first ten conditions that fail (or, for expect not, that hold) and counts the rest,
// and a command is named by its first conditions: a check of millions of conditions fails in a line.
TEST(ScenarioRunTest, AFailureNamesTenConditionsAndCountsTheRest) {
  std::string conditions, named;
  for (int bit = 0; bit < 12; ++bit) conditions += " M" + std::to_string(bit / 8) + "." + std::to_string(bit % 8) + "=1";
  for (int bit = 0; bit < 10; ++bit)
    named += std::string(bit ? "; " : "") + "M" + std::to_string(bit / 8) + "." + std::to_string(bit % 8) +
             " is 0, not written since the test began";
  EXPECT_EQ(Failures(kLatch, "expect" + conditions + "\n"),
            std::vector<std::string>{"s.test:2: expect M0.0=1 M0.1=1 M0.2=1 M0.3=1 M0.4=1 M0.5=1 M0.6=1 M0.7=1 M1.0=1 "
                                     "M1.1=1 ... failed at 0.0000 s, the start: " + named + "; and 2 more"});
  std::string zeros = conditions;
  for (size_t at = zeros.find("=1"); at != std::string::npos; at = zeros.find("=1", at)) zeros[at + 1] = '0';
  const std::vector<std::string> held = Failures(kLatch, "expect not" + zeros + "\n");
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NE(held[0].find(": " + named + "; and 2 more"), std::string::npos) << held[0];
}

// Where a test stands after each kind of run: the moment its next check names.
TEST(ScenarioRunTest, TheMomentOfACheck) {
  const struct {
    std::vector<std::string> list;
    const char* commands;
    const char* moment;
  } cases[] = {
      {kLatch, "", "at 0.0000 s, the start"},
      {kLatch, "step 3\n", "at 0.0003 s, after step 3 (in pass 1)"},
      {kLatch, "pass\n", "at 0.0004 s, the end of pass 1 (step 4)"},
      // The pass ends inside step 5: the next step is the rest of it, instruction 1.
      {kLatch, "pass\nstep\n", "at 0.0005 s, after step 5 (in pass 2)"},
      {kLatch, "step 4\n", "at 0.0004 s, after step 4 (in pass 1)"},  // the block end of pass 1 is in step 5
      {kLatch, "step 2\npass 2\n", "at 0.0008 s, the end of pass 2 (step 8)"},
      {kLatch, "hold A0.0=0 for 9 steps\n", "at 0.0009 s, after step 9 (in pass 3)"},
      {kLatch, "hold A0.0=0 for 2 passes each step\n", "at 0.0008 s, the end of pass 2 (step 8)"},
      {kLatch, "until M127.7=1 within 9 steps\n", "at 0.0004 s, the end of pass 1 (step 4)"},
      {kHalting, "set E0.0=1\npass 5\n", "at 0.0003 s, after the halt at the end of pass 1 (step 3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(MomentAfter(c.list, c.commands), c.moment) << c.commands;
}

// A hold in passes looks at pass ends only; "each step" and a hold in steps look after every step too, and
// find what lasts only inside a pass. A failed hold runs on to its end.
TEST(ScenarioRunTest, AHoldLooksAtItsMomentsAndRunsToItsEnd) {
  // With both inputs on, "S" sets A0.0 in step 2 and "R" resets it in step 4 of every pass.
  const std::string both = "set E0.0=1 E0.1=1\n";
  EXPECT_EQ(Failures(kLatch, both + "hold A0.0=0 for 3 passes\n"), std::vector<std::string>{});
  const std::string inside = "A0.0 is 1, last written by line 2 \"SA0.0\"";
  EXPECT_EQ(Failures(kLatch, both + "hold A0.0=0 for 3 passes each step\nexpect A7.7=1\n"),
            (std::vector<std::string>{"s.test:3: hold A0.0=0 failed at 0.0002 s, after step 2 (in pass 1): " + inside,
                                      "s.test:4: expect A7.7=1 failed at 0.0012 s, the end of pass 3 (step 12): A7.7 is 0, not "
                                      "written since the test began"}));
  EXPECT_EQ(Failures(kLatch, both + "step 4\nhold A0.0=0 for 3 steps\n"),
            std::vector<std::string>{"s.test:4: hold A0.0=0 failed at 0.0006 s, after step 6 (in pass 2): " + inside});
  // The halt ends a hold early: that fails it, unless a check has failed first.
  EXPECT_EQ(Failures(kHalting, "set E0.0=1\nhold M127.2=1 for 3 passes\nhold A0.0=0 for 1 pass\n"),
            (std::vector<std::string>{
                "s.test:3: hold M127.2=1 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted",
                "s.test:4: hold A0.0=0 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}));
  EXPECT_EQ(Failures(kHalting, "set E0.0=1\nhold M127.2=0 for 3 passes each step\n"),
            std::vector<std::string>{"s.test:3: hold M127.2=0 failed at 0.0002 s, after step 2 (in pass 1): M127.2 is 1, last "
                                     "written by line 2 \"SM127.2\""});
}

TEST(ScenarioRunTest, AnUntilStopsAtTheFirstMomentItsConditionsHold) {
  EXPECT_EQ(Failures(kLatch, "set E0.0=1\nuntil A0.0=1 within 5 passes\nexpect A7.7=1\n"),
            std::vector<std::string>{"s.test:4: expect A7.7=1 failed at 0.0004 s, the end of pass 1 (step 4): A7.7 is 0, not "
                                     "written since the test began"});
  EXPECT_EQ(Failures(kLatch, "set E0.0=1\nuntil A0.0=1 within 5 steps\nexpect A7.7=1\n"),
            std::vector<std::string>{"s.test:4: expect A7.7=1 failed at 0.0002 s, after step 2 (in pass 1): A7.7 is 0, not "
                                     "written since the test began"});
  EXPECT_EQ(Failures(kLatch, "until A0.0=1 within 3 passes\n"),
            std::vector<std::string>{"s.test:2: until A0.0=1 failed at 0.0012 s, the end of pass 3 (step 12): not within 3 "
                                     "passes: A0.0 is 0, not written since the test began"});
  // The halt is the end of a pass: an until may hold there.
  EXPECT_EQ(Failures(kHalting, "set E0.0=1\nuntil M127.2=1 within 3 passes\nexpect halted\n"), std::vector<std::string>{});
}

// No count can hang a test: the step limit ends the command that reaches it, and the test with it. The
// limit counts the steps that ran: a command that looks at every pass end still sees the end of pass 250,
// whose block end completes no step.
TEST(ScenarioRunTest, TheStepLimitEndsTheTest) {
  const struct {
    const char* command;
    const char* shown;
    const char* moment;
  } cases[] = {
      {"pass 4000000000", "pass 4000000000", "at 0.1000 s, after step 1000 (in pass 250)"},
      {"step 4000000000", "step 4000000000", "at 0.1000 s, after step 1000 (in pass 250)"},
      {"hold A0.0=0 for 4000000000 passes", "hold A0.0=0", "at 0.1000 s, the end of pass 250 (step 1000)"},
      {"until A0.0=1 within 4611686018427387904 steps", "until A0.0=1", "at 0.1000 s, the end of pass 250 (step 1000)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Failures(kLatch, std::string(c.command) + "\nexpect A7.7=1\n", 1000),
              std::vector<std::string>{"s.test:2: " + std::string(c.shown) + " failed " + c.moment +
                                       ": the test reached the step limit of 1000 steps (--max-steps)"})
        << c.command;
  }
  // A run that does what it was asked within the limit is never cut.
  EXPECT_EQ(Failures(kLatch, "pass 250\nexpect M127.7=0\n", 1000), std::vector<std::string>{});
  // One step, one pass: said so.
  EXPECT_EQ(Failures(kLatch, "pass\n", 1), std::vector<std::string>{"s.test:2: pass failed at 0.0001 s, after step 1 "
                                                                     "(in pass 1): the test reached the step limit of 1 "
                                                                     "step (--max-steps)"});
  EXPECT_EQ(Failures(kLatch, "until A0.0=1 within 1 step\nuntil A0.0=1 within 1 pass\n"),
            (std::vector<std::string>{"s.test:2: until A0.0=1 failed at 0.0001 s, after step 1 (in pass 1): not within 1 "
                                      "step: A0.0 is 0, not written since the test began",
                                      "s.test:3: until A0.0=1 failed at 0.0004 s, the end of pass 1 (step 4): not within 1 "
                                      "pass: A0.0 is 0, not written since the test began"}));
}

// The halt ends its pass at the block end: a command whose last pass or step ends there is complete, and
// only a command that needs a step after the halt fails.
TEST(ScenarioRunTest, APassThatEndsInTheHaltIsComplete) {
  const std::vector<std::string> halts = {"UE0.0", "=M127.2", "BE"};  // halts in step 3
  const struct {
    const char* commands;
    std::vector<std::string> failures;
  } cases[] = {
      {"pass\nexpect halted\nexpect M127.2=1\n", {}},
      {"step 3\nexpect halted\n", {}},
      {"step 2\nstep\nexpect halted\n", {}},
      {"hold M127.2=0 for 1 pass\n",
       {"s.test:3: hold M127.2=0 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): M127.2 is 1, last written by line "
        "2 \"=M127.2\""}},
      {"hold E0.0=1 for 3 steps\nexpect halted\n", {}},
      {"until M127.2=1 within 1 pass\n", {}},
      {"step 4\n", {"s.test:3: step 4 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}},
      {"pass 2\n", {"s.test:3: pass 2 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}},
      {"hold E0.0=1 for 2 passes\n",
       {"s.test:3: hold E0.0=1 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}},
      {"pass\nstep\n", {"s.test:4: step failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failures(halts, std::string("set E0.0=1\n") + c.commands), c.failures) << c.commands;
}

// After the halt nothing more runs, and every command that would run fails; checks still look.
TEST(ScenarioRunTest, AfterTheHaltNothingRuns) {
  EXPECT_EQ(Failures(kHalting, "expect halted\nset E0.0=1\npass 5\nstep\nexpect halted\nexpect M127.2=1\n"),
            (std::vector<std::string>{
                "s.test:2: expect halted failed at 0.0000 s, the start: the list has not halted",
                "s.test:4: pass 5 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted",
                "s.test:5: step failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted"}));
  // A list that can execute nothing more: "BE" alone has nothing after its first step.
  EXPECT_EQ(Failures({"BE"}, "pass\nhold M127.7=0 for 2 steps\n"),
            (std::vector<std::string>{"s.test:2: pass failed at 0.0001 s, after step 1 (in pass 1): the list has nothing left to run",
                                      "s.test:3: hold M127.7=0 failed at 0.0001 s, after step 1 (in pass 1): the list has nothing "
                                      "left to run"}));
}

TEST(ScenarioRunTest, ThePrinterBytesSinceTheLastLook) {
  // E0.0 is on already: the first of these passes sends nothing, the other 19 a byte each.
  std::string flips;
  for (int i = 0; i < 10; ++i) flips += "set E0.0=1\npass\nset E0.0=0\npass\n";
  EXPECT_EQ(Failures(kPrinter,
                     "set E0.0=1 E0.7=1\n"
                     "pass\n"
                     "expect printer 129\n"  // line 4
                     "set E0.7=0\n"
                     "pass 3\n"
                     "expect printer 129\n"  // line 7: the byte was 1
                     "pass 5\n"
                     "expect printer 1\n"    // line 9: no change, no byte
                     + flips +               // lines 10 to 49
                     "expect printer\n"),    // line 50
            (std::vector<std::string>{
                "s.test:7: expect printer 129 failed at 0.0024 s, the end of pass 4 (step 24): the printer got 1",
                "s.test:9: expect printer 1 failed at 0.0054 s, the end of pass 9 (step 54): the printer got no byte",
                "s.test:50: expect printer failed at 0.0174 s, the end of pass 29 (step 174): the printer got 0 1 0 1 0 1 0 1 0 1 "
                "0 1 0 1 0 1 ... (19 bytes)"}));
}

// Each test starts from a fresh controller: nothing of the test before it, the printer's last byte neither.
TEST(ScenarioRunTest, EachTestOnAFreshController) {
  EXPECT_EQ(Outcomes(kPrinter,
                     "test \"one\"\nset E0.0=1 E0.7=1\npass\nexpect printer 129\n"
                     "test \"two\"\nexpect AB0=0 E0.0=0\nset E0.0=1 E0.7=1\npass\nexpect printer 129\n"),
            (std::vector<std::string>{"PASS one", "PASS two"}));
}

// A test's own speed and clock: the second marker follows the virtual time of the steps.
TEST(ScenarioRunTest, ATestsOwnSettings) {
  const std::vector<std::string> second = {"UM127.6", "=A0.0", "BE"};  // a pass of 2 steps
  EXPECT_EQ(Outcomes(second,
                     "speed 100\n"
                     "test \"a second is 5000 passes at speed 100\"\nhold A0.0=0 for 5000 passes\npass\nexpect A0.0=1\n"
                     "test \"and 50 at speed 1\"\nspeed 1\nhold A0.0=0 for 50 passes\npass\nexpect A0.0=1\n"
                     "test \"from second 30 it flips at once\"\nclock 2026-01-05 08:00:30\npass\nexpect A0.0=1\n"),
            (std::vector<std::string>{"PASS a second is 5000 passes at speed 100", "PASS and 50 at speed 1",
                                      "PASS from second 30 it flips at once"}));
}

// A time in place of a count: whole passes, or whole steps, until at least that much virtual time has
// passed since the command began; at speed 100 a step of the latch is 0.1 ms and its pass 0.4 ms.
TEST(ScenarioRunTest, RunningForATime) {
  const struct {
    std::vector<std::string> list;
    const char* commands;
    const char* moment;
  } cases[] = {
      {kLatch, "pass 1ms\n", "at 0.0012 s, the end of pass 3 (step 12)"},
      {kLatch, "pass 0.8ms\n", "at 0.0008 s, the end of pass 2 (step 8)"},
      {kLatch, "step 0.35ms\n", "at 0.0004 s, after step 4 (in pass 1)"},
      {kLatch, "step 1ms\n", "at 0.0010 s, after step 10 (in pass 3)"},
      // From where the command begins: 0.1 ms after step 3 is step 4, and the pass ends in the step after.
      {kLatch, "step 3\npass 0.1ms\n", "at 0.0004 s, the end of pass 1 (step 4)"},
      {kLatch, "pass\nstep 0.1ms\n", "at 0.0005 s, after step 5 (in pass 2)"},
      // At speed 91 a step is 1 ms: the first pass already lasts longer than asked.
      {kLatch, "speed 91\npass 2.5ms\n", "at 0.0040 s, the end of pass 1 (step 4)"},
      {kLatch, "hold A0.0=0 for 1ms\n", "at 0.0012 s, the end of pass 3 (step 12)"},
      {kLatch, "hold A0.0=0 for 0.5ms each step\n", "at 0.0008 s, the end of pass 2 (step 8)"},
      {kLatch, "set E0.0=1\nuntil A0.0=1 within 1s\n", "at 0.0004 s, the end of pass 1 (step 4)"},
      // The halt ends a pass: one at or after the time completes the command.
      {kHalting, "set E0.0=1\npass 0.3ms\nexpect halted\n", "at 0.0003 s, after the halt at the end of pass 1 (step 3)"},
  };
  for (const auto& c : cases) {
    size_t failed = 0;
    EXPECT_EQ(MomentAfter(c.list, c.commands, &failed), c.moment) << c.commands;
    EXPECT_EQ(failed, 1u) << c.commands << ": only the check after them fails";
  }
  EXPECT_EQ(Failures(kLatch, "until A0.0=1 within 1ms\n"),
            std::vector<std::string>{"s.test:2: until A0.0=1 failed at 0.0012 s, the end of pass 3 (step 12): not within "
                                     "1ms: A0.0 is 0, not written since the test began"});
  EXPECT_EQ(Failures(kHalting, "set E0.0=1\npass 1s\n"),
            std::vector<std::string>{"s.test:3: pass 1s failed at 0.0003 s, after the halt at the end of pass 1 (step 3): "
                                     "the list has halted"});
}

// A list whose pass is two steps: A0.0 copies E0.0 in step 2 of each pass, whose block end then runs at
// the start of the step after, with line 1. A change due at a time is made between the two steps where
// the run's time first reaches it, before a block end that comes next, and every check from then on sees
// it; a pulse is its bit on, and off again when its time has passed.
TEST(ScenarioRunTest, PulsesAndTimedSets) {
  const std::vector<std::string> copy = {"UE0.0", "=A0.0", "BE"};
  const struct {
    const char* commands;
    std::vector<std::string> failures;
  } cases[] = {
      {"pulse E0.0 for 0.5ms\nhold E0.0=1 for 4 steps\nstep\nexpect E0.0=0 A0.0=1\n", {}},
      // A pulse at a pass end: the rest of its step and the next see it; it ends before the block end of
      // pass 2, which ends at 0.4 ms.
      {"pass\npulse E0.0 for 0.2ms\npass\nexpect A0.0=1 E0.0=0\npass\nexpect A0.0=0\n", {}},
      // Made after step 3, which has read E0.0 at line 1 already: A0.0 follows in the pass after.
      {"set E0.0=1 at 0.3ms\npass 2\nexpect A0.0=0 E0.0=1\npass\nexpect A0.0=1\n", {}},
      {"pass 2\nset E0.0=1 at 0.4ms\nexpect E0.0=1\n", {}},
      {"pass 2\nset E0.0=1 at 0.3ms\nexpect E0.0=0\n",
       {"s.test:3: set E0.0=1 at 0.3ms failed at 0.0004 s, the end of pass 2 (step 4): 0.3ms has passed already"}},
      // A bit set again before its pulse ends keeps what it was set to; a pulse to 0 comes back to 1.
      {"pulse E0.0 for 0.3ms\nset E0.0=1\npass 5\nexpect E0.0=1\n", {}},
      {"pulse E0.0 for 0.3ms\nstep\npulse E0.0 for 0.3ms\nstep 2\nexpect E0.0=1\nstep\nexpect E0.0=0\n", {}},
      {"set E0.1=1\npulse E0.1=0 E0.2 for 0.2ms\nexpect E0.1=0 E0.2=1\nstep 2\nexpect E0.1=1 E0.2=0\n", {}},
      // A byte written writes its bits, and a timed set when it is made writes its bit: either forgets the end
      // of a pulse on it; a write of another bit forgets nothing.
      {"pulse E0.3 for 0.3ms\nset EB0=8\npass 5\nexpect E0.3=1\n", {}},
      {"pulse E0.0 for 0.5ms\nset E0.0=1 at 0.2ms\npass 5\nexpect E0.0=1\n", {}},
      {"pulse E0.0 for 0.3ms\nset E0.1=1\npass 5\nexpect E0.0=0\n", {}},
      // Asked for latest first, made earliest first.
      {"set E0.2=1 at 0.3ms\nset E0.1=1 at 0.2ms\nset E0.0=1 at 0.1ms\nstep\nexpect E0.0=1 E0.1=0\nstep\n"
       "expect E0.1=1 E0.2=0\nstep\nexpect E0.2=1\n", {}},
      // Due at the same time: in the order they were asked for.
      {"set EB0=255 at 1ms\nset E0.0=0 at 1ms\nstep 20\nexpect E0.0=0 E0.1=1\n", {}},
      // Who set a value last, and when.
      {"pulse E0.0 for 0.5ms\nset E0.1=1 at 0.2ms\npass 3\nexpect E0.0=1 E0.1=0\n",
       {"s.test:5: expect E0.0=1 E0.1=0 failed at 0.0006 s, the end of pass 3 (step 6): E0.0 is 0, last set by the end "
        "of the pulse of s.test:2 at 0.0005 s; E0.1 is 1, last set by s.test:3 at 0.0002 s"}},
      {"pulse E0.0 for 1s\nexpect E0.0=0\n",
       {"s.test:3: expect E0.0=0 failed at 0.0000 s, the start: E0.0 is 1, last set by the pulse of s.test:2"}},
      // At speed 3 a step is 9.8 ms: a change due at 20 ms is made after the third, at 29.4 ms.
      {"speed 3\nset E0.0=1 at 20ms\nstep 3\nexpect E0.0=0\n",
       {"s.test:5: expect E0.0=0 failed at 0.0294 s, after step 3 (in pass 2): E0.0 is 1, last set by s.test:3 at "
        "0.0294 s"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Failures(copy, c.commands), c.failures) << c.commands;
}

}  // namespace
