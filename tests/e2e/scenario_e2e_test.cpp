// omrix test as a CI job runs it: no terminal, its output, its status, its JUnit report read by xmllint
// and its traces read back through the standard converters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/tmux.h"
#include "tests/support/vcd_reader.h"

namespace {

using e2e::Lines;
using e2e::Omrix;
using e2e::RunCommand;

const std::string kOmrix = OMRIX_BIN;
const std::string kSchema = std::string(SOURCE_DIR) + "/tests/e2e/junit.xsd";


constexpr const char* kLatchList = "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n";

// One test passes, one fails twice: a hold on line 9 and a later check that still runs.
constexpr const char* kLatchScenario =
    "list latch.awl\n"
    "\n"
    "test \"E0.0 sets A0.0\"\n"
    "  set E0.0=1\n"
    "  pass\n"
    "  expect A0.0=1\n"
    "test \"the reset is ignored\"   # it is not\n"
    "  set E0.0=1\n"
    "  pass\n"
    "  set E0.0=0 E0.1=1\n"
    "  hold A0.0=1 for 3 passes\n"
    "  expect A0.0=1 E0.1=0\n";

const std::vector<std::string> kLatchReport = {
    "PASS E0.0 sets A0.0",
    "FAIL the reset is ignored",
    "  latch.test:11: hold A0.0=1 failed at the end of pass 2 (step 8): A0.0 is 0, last written by line 4 \"RA0.0\"",
    "  latch.test:12: expect A0.0=1 E0.1=0 failed at the end of pass 4 (step 16): A0.0 is 0, last written by line 4 "
    "\"RA0.0\"; E0.1 is 1, last set by latch.test:10",
};

TEST(ScenarioE2e, PassingAndFailingTests) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  auto r = RunCommand(Omrix({"test", "latch.test"}), dir.path());
  EXPECT_EQ(r.status, 1);
  std::vector<std::string> expected = kLatchReport;
  expected.push_back("1 passed, 1 failed");
  EXPECT_EQ(r.out, Lines(expected));
  EXPECT_EQ(r.err, "");

  // The file names its list relative to itself, wherever omrix runs; every test passing is status 0.
  mkdir(dir.File("sub").c_str(), 0755);
  dir.Write("sub/latch.awl", kLatchList);
  dir.Write("sub/on.test", "list latch.awl\ntest \"on\"\nset E0.0=1\npass\nexpect A0.0=1\n");
  r = RunCommand(Omrix({"test", "sub/on.test"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"PASS on", "1 passed, 0 failed"}));
  // --list puts another list in the place of the one the file names.
  dir.Write("elsewhere.test", "list nowhere.awl\ntest \"on\"\nset E0.0=1\npass\nexpect A0.0=1\n");
  r = RunCommand(Omrix({"test", "elsewhere.test", "--list", "sub/latch.awl"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, Lines({"PASS on", "1 passed, 0 failed"}));
}

// A malformed scenario is an error of its file: its mistakes are shown, its tests do not run, and the
// other files still do. A list that is not usable shows its faults as check shows them.
TEST(ScenarioE2e, MalformedScenariosAndListsThatAreNotUsable) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("bad.test", "list latch.awl\ntest \"t\"\n  pass 0\n  expect A0.0\n  frob\n");
  dir.Write("lost.test", "list missing.awl\ntest \"t\"\n");
  dir.Write("broken.awl", "UE0.0\nUQ1\n=A0.0\n");
  dir.Write("broken.test", "list broken.awl\ntest \"t\"\n");
  dir.Write("also-broken.test", "list broken.awl\ntest \"u\"\n");

  auto r = RunCommand(Omrix({"test", "bad.test", "lost.test", "latch.test", "nowhere.test"}), dir.path());
  EXPECT_EQ(r.status, 2) << "a test failed (1) and a scenario is malformed (2): the higher";
  std::vector<std::string> expected = {
      "bad.test:3: pass: 0 is too small (at least 1)",
      "bad.test:4: expect: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != "
      "< <= > >=",
      "bad.test:5: unknown command 'frob' (one of list, speed, clock, seed, test, set, pass, step, expect, hold, until)",
      "lost.test:1: list missing.awl: not found",
  };
  expected.insert(expected.end(), kLatchReport.begin(), kLatchReport.end());
  expected.push_back("nowhere.test: not found");
  expected.push_back("1 passed, 1 failed");
  EXPECT_EQ(r.out, Lines(expected));
  EXPECT_EQ(r.err, "");

  // Two files of one broken list: its faults are shown once, status 3.
  r = RunCommand(Omrix({"test", "broken.test", "also-broken.test", "bad.test"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.substr(0, r.out.find("bad.test")),
            Lines({"broken.awl:2: error 4: Operation unknown", "  UQ1", "broken.awl:3: error: the list does not end with BE"}));
  r = RunCommand(Omrix({"test", "latch.test", "--list", "missing.awl"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines({"missing.awl: not found", "0 passed, 0 failed"}));
}

TEST(ScenarioE2e, UsageErrors) {
  e2e::TempDir dir;
  mkdir(dir.File("a").c_str(), 0755);
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"test"}, "omrix test: no scenario to run"},
      {{"test", "x.test", "--fast"}, "omrix test: unknown option --fast"},
      {{"test", "x.test", "--max-steps", "0"}, "omrix test: --max-steps: 0 is too small (at least 1)"},
      {{"test", "x.test", "--list"}, "omrix test: --list needs a value"},
      {{"test", "x.test", "--junit="}, "omrix test: --junit needs a file name"},
      {{"test", "a/x.test", "x.test", "--vcd-dir", "t"}, "omrix test: --vcd-dir: a/x.test and x.test would write the same traces"},
  };
  for (const auto& c : cases) {
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.out, "") << c.reason;
    EXPECT_EQ(r.err, std::string(c.reason) + "\nTry 'omrix test --help'.\n");
  }
  auto r = RunCommand(Omrix({"test", "--help"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: omrix test SCENARIO...", 0), 0u) << r.out;
  r = RunCommand(Omrix({"--help"}));
  EXPECT_NE(r.out.find("\n       omrix test SCENARIO... [--list LIST.awl] [--max-steps N] [--junit FILE] [--vcd-dir DIR]\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a"}) << "a usage error writes nothing";
}

// No count can hang a test: the step limit fails the command that reaches it and ends its test.
TEST(ScenarioE2e, HugeCountsEndAtTheStepLimit) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("long.test",
            "list latch.awl\ntest \"long\"\n  pass 4000000000\n  expect A0.0=1\ntest \"next\"\n  until A0.0=1 within "
            "4000000000 passes\n");
  const auto r = RunCommand(Omrix({"test", "long.test", "--max-steps", "100000"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"FAIL long",
                          "  long.test:3: pass 4000000000 failed after step 100000 (in pass 25000): the test reached "
                          "the step limit of 100000 steps (--max-steps)",
                          "FAIL next",
                          "  long.test:6: until A0.0=1 failed after step 100000 (in pass 25000): the test reached the "
                          "step limit of 100000 steps (--max-steps)",
                          "0 passed, 2 failed"}));
}

// What xmllint finds at an XPath, without the line end it adds.
std::string XPath(const std::string& dir, const std::string& file, const std::string& path) {
  std::string found = RunCommand({"xmllint", "--xpath", path, file}, dir).out;
  if (!found.empty() && found.back() == '\n') found.pop_back();
  return found;
}

// The report as a CI server reads it: well-formed, of the common schema, and saying what the run said.
TEST(ScenarioE2e, TheJunitReport) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("bad.test", "list latch.awl\ntest \"t\"\n  frob\n");
  // Names with what XML gives a meaning, and names that are not UTF-8.
  const std::string odd = "odd & <\"name\"> \xff.test";
  dir.Write(odd, "list latch.awl\ntest \"a & b < c >\"\n  pass\ntest \"\xc3\xa4 \xe4\"\n  expect A0.0=1\n");
  const auto r = RunCommand(Omrix({"test", "latch.test", "bad.test", odd, "--junit", "report.xml"}), dir.path());
  EXPECT_EQ(r.status, 2);

  EXPECT_EQ(RunCommand({"xmllint", "--noout", "report.xml"}, dir.path()).status, 0);
  const auto valid = RunCommand({"xmllint", "--noout", "--schema", kSchema, "report.xml"}, dir.path());
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_EQ(RunCommand({"head", "-n", "1", "report.xml"}, dir.path()).out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

  const std::string report = dir.File("report.xml");
  EXPECT_EQ(XPath(dir.path(), report, "count(/testsuites/testsuite)"), "3");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@tests)"), "5");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@failures)"), "2");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@errors)"), "1");
  EXPECT_EQ(XPath(dir.path(), report, "count(//testcase)"), "5");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/testsuite[1]/@name)"), "latch.test");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/testsuite[1]/@failures)"), "1");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/@classname)"), "latch.test");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/@name)"), "the reset is ignored");
  EXPECT_EQ(XPath(dir.path(), report, "count(//testsuite[1]/testcase[1]/*)"), "0") << "a test that passed";
  // The failure's message is its first message; its text holds all of them.
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/failure/@message)"),
            kLatchReport[2].substr(2) + " (and 1 more)");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/failure)"),
            kLatchReport[2].substr(2) + "\n" + kLatchReport[3].substr(2) + "\n");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[2]/testcase/error/@message)"),
            "bad.test:3: unknown command 'frob' (one of list, speed, clock, seed, test, set, pass, step, expect, hold, "
            "until)");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[2]/@errors)"), "1");
  // What the names hold comes back, a byte that is no UTF-8 as U+FFFD.
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[3]/@name)"), "odd & <\"name\"> \xef\xbf\xbd.test");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[3]/testcase[1]/@name)"), "a & b < c >");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[3]/testcase[2]/@name)"), "\xc3\xa4 \xef\xbf\xbd");
}

// Each test's trace, read back through vcd2fst and fst2vcd: the values the test set and the run made, at
// their times.
TEST(ScenarioE2e, ATracePerTest) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  // Speed 51: a step lasts 50 units of 100 us, and step k's changes show at 50 k.
  dir.Write("slow.test", "list latch.awl\nspeed 51\ntest \"t\"\n  set E0.0=1\n  pass 2\n  set E0.0=0 E0.1=1\n  step 6\n");
  auto r = RunCommand(Omrix({"test", "latch.test", "slow.test", "--vcd-dir", "traces"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.Entries("traces"), (std::vector<std::string>{"latch.1.vcd", "latch.2.vcd", "slow.1.vcd"}));

  ASSERT_EQ(RunCommand({"vcd2fst", "traces/slow.1.vcd", "slow.fst"}, dir.path()).status, 0);
  r = RunCommand({"fst2vcd", "slow.fst"}, dir.path());
  ASSERT_EQ(r.status, 0);
  const e2e::Trace trace = e2e::ReadTrace(r.out);
  EXPECT_EQ(e2e::ReadTrace(e2e::ReadFile(dir.File("traces/slow.1.vcd"))).changes, trace.changes);
  constexpr long kStep = 50;
  EXPECT_EQ(trace.At("E0_0", 0), "1") << "set before the first step: there at time 0";
  EXPECT_EQ(trace.At("A0_0", 2 * kStep), "1") << "set by line 2 in step 2";
  // The second set comes at the end of pass 2, after 8 steps; the reset by line 4 in the 4th step after.
  EXPECT_EQ(trace.TimesOf("E0_1"), (std::vector<long>{0, 8 * kStep}));
  EXPECT_EQ(trace.At("E0_0", 8 * kStep), "0");
  EXPECT_EQ(trace.At("A0_0", 11 * kStep), "1");
  EXPECT_EQ(trace.At("A0_0", 12 * kStep), "0");
  EXPECT_EQ(trace.TimesOf("line").back(), 14 * kStep) << "the trace ends with the test, after step 14";
  EXPECT_EQ(trace.At("line", 14 * kStep), "3");

  // The first test of latch.test is a trace of its own, from a fresh controller.
  const e2e::Trace first = e2e::ReadTrace(e2e::ReadFile(dir.File("traces/latch.1.vcd")));
  EXPECT_EQ(first.At("E0_0", 0), "1");
  // It ends at the end of pass 1, inside step 5: what the block end changed shows as the trace ends.
  EXPECT_EQ(first.TimesOf("M127_7"), (std::vector<long>{0, 4}));
}

// Every status of omrix test that the other tests do not show: a report or trace that cannot be written,
// and a stop signal, which leaves no file half written.
TEST(ScenarioE2e, ReportsThatCannotBeWrittenAndStopSignals) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("file", "");
  auto r = RunCommand(Omrix({"test", "latch.test", "--junit", "no/such/dir/r.xml"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_NE(r.err.find("omrix test: no/such/dir/r.xml: cannot be written"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "nothing runs when the report cannot be written";
  r = RunCommand(Omrix({"test", "latch.test", "--vcd-dir", "file"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "omrix test: file: cannot be written (Not a directory)\n");

  dir.Write("long.test", "list latch.awl\ntest \"long\"\n  pass 4000000000\n");
  const std::string script = e2e::ShellQuote(kOmrix) +
                             " test long.test --max-steps 100000000000 --junit r.xml --vcd-dir traces & pid=$!; " +
                             e2e::WaitUntilWritten("$pid", 1000000) + "kill -TERM $pid; wait $pid; echo $?";
  r = RunCommand({"sh", "-c", script}, dir.path());
  EXPECT_EQ(r.out, "143\n");
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"file", "latch.awl", "latch.test", "long.test", "traces"}));
  EXPECT_EQ(dir.Entries("traces"), std::vector<std::string>{});
}

}  // namespace
