// omrix test as a CI job runs it: no terminal, its output, its status, its JUnit report read by xmllint
// and its traces read back through the standard converters.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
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

// Every failure begins with its place, unindented, where editors and CI servers look for one.
const std::vector<std::string> kLatchReport = {
    "PASS E0.0 sets A0.0",
    "FAIL the reset is ignored",
    "latch.test:11: hold A0.0=1 failed at 0.0008 s, the end of pass 2 (step 8): A0.0 is 0, last written by line 4 \"RA0.0\"",
    "latch.test:12: expect A0.0=1 E0.1=0 failed at 0.0016 s, the end of pass 4 (step 16): A0.0 is 0, last written by line 4 "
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
// other files still do. A list that is not usable shows its faults as check shows them; one that cannot be
// read is told at the line that names it, and is not usable, status 3, as in omrix prove.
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
  EXPECT_EQ(r.status, 3) << "a test failed (1), a scenario is malformed (2) and the list of another cannot be read (3, "
                            "as for omrix prove and --list): the highest";
  std::vector<std::string> expected = {
      "bad.test:3: pass: 0 is too small (at least 1)",
      "bad.test:4: expect: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != "
      "< <= > >=",
      "bad.test:5: unknown command 'frob' (one of list, speed, clock, seed, test, set, pulse, pass, step, expect, hold, until, prove, free, fix, always, never, reach, within)",
      "lost.test:1: list missing.awl: not found",
  };
  // With several files a test's name comes with its file's; the summary counts the files not run.
  expected.insert(expected.end(), {"PASS latch.test: E0.0 sets A0.0", "FAIL latch.test: the reset is ignored"});
  expected.insert(expected.end(), kLatchReport.begin() + 2, kLatchReport.end());
  expected.push_back("nowhere.test: not found");
  expected.push_back("1 passed, 1 failed; 3 scenario files not run (1 malformed: bad.test; 1 cannot be read: "
                     "nowhere.test; 1 with an unusable list: lost.test)");
  EXPECT_EQ(r.out, Lines(expected));
  EXPECT_EQ(r.err, "");

  // Two files of one broken list: its faults are shown once, status 3.
  r = RunCommand(Omrix({"test", "broken.test", "also-broken.test", "bad.test"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out.substr(0, r.out.find("bad.test")),
            Lines({"broken.awl:2: error 4: Operation unknown", "  UQ1", "broken.awl:3: error: the list does not end with BE"}));
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1),
            "0 passed, 0 failed; 3 scenario files not run (1 malformed: bad.test; 2 with an unusable list: "
            "broken.test, also-broken.test)\n");
  r = RunCommand(Omrix({"test", "latch.test", "--list", "missing.awl"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines({"missing.awl: not found",
                          "0 passed, 0 failed; 1 scenario file not run (1 with an unusable list: latch.test)"}));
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
      {{"test", "x.test", "./a/../x.test", "--vcd-dir", "t"},
       "omrix test: --vcd-dir: x.test and ./a/../x.test would write the same traces"},
      {{"test", "x.test", "./a/../x.test", "--svg-dir", "t"},
       "omrix test: --svg-dir: x.test and ./a/../x.test would write the same charts"},
      {{"test", "x.test", "-j", "0"}, "omrix test: --jobs: 0 is too small (at least 1)"},
      {{"test", "x.test", "-jx"}, "omrix test: --jobs: 'x' is not a whole number"},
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
  EXPECT_NE(r.out.find("\n       omrix test SCENARIO... [--list LIST.awl]... [--lists DIR] [--max-steps N] [--junit FILE] [--csv FILE]\n"
                       "                  [--vcd-dir DIR] [--chart] [--svg-dir DIR] [--coverage FILE] [--counterexample-dir DIR]\n"
                       "                  [--stats] [--max-states N] [--engine search|induction|both] [-W] [-j N]\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a"}) << "a usage error writes nothing";
}

// The markers that change by themselves are said to be written by what changed them, not by the line the
// pass ended or started on.
TEST(ScenarioE2e, TheClockAndTheBlockEndAsWriters) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("second.test",
            "list latch.awl\nclock 2026-01-05 08:00:30\ntest \"t\"\n  pass 3\n  expect M127.6=0 M127.7=0\n");
  const auto r = RunCommand(Omrix({"test", "second.test"}), dir.path());
  EXPECT_EQ(r.out, Lines({"FAIL t",
                          "second.test:5: expect M127.6=0 M127.7=0 failed at 0.0012 s, the end of pass 3 (step 12): M127.6 is 1, "
                          "last written by the clock at the start of pass 1; M127.7 is 1, last written by the block end "
                          "of pass 3",
                          "0 passed, 1 failed"}));
}

// A list that halts is tested as a person writes it: the pass that ends in the halt is a pass like any
// other, and only what needs a step after the halt fails.
TEST(ScenarioE2e, APassThatEndsInTheHaltIsComplete) {
  e2e::TempDir dir;
  dir.Write("halt.awl", "UE0.0\n=M127.2\nBE\n");
  dir.Write("halt.test",
            "list halt.awl\n"
            "test \"halts after one pass\"\n  set E0.0=1\n  pass\n  expect halted\n"
            "test \"and not after two\"\n  set E0.0=1\n  step 5\n");
  const auto r = RunCommand(Omrix({"test", "halt.test"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"PASS halts after one pass", "FAIL and not after two",
                          "halt.test:8: step 5 failed at 0.0003 s, after the halt at the end of pass 1 (step 3): the list has halted",
                          "1 passed, 1 failed"}));
}

// What omrix test prints of a file is bounded and cannot steer the terminal: names and commands with
// bytes a terminal acts on are escaped as check escapes a list's lines, a long command is cut short, and
// a file that is no text at all, or text that is no scenario, gives a few short lines.
TEST(ScenarioE2e, MessagesAreBoundedAndSafe) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  std::string conditions;
  for (int i = 0; i < 20; ++i) conditions += " A0." + std::to_string(i % 8) + "=" + (i == 19 ? "1" : "0");
  dir.Write("odd.test", "list latch.awl\ntest \"CSI \xc2\x9b" "2J, a lone \xff, an \xc3\xa4\"\n  expect" + conditions + "\n");
  auto r = RunCommand(Omrix({"test", "odd.test"}), dir.path());
  EXPECT_EQ(r.out, Lines({"FAIL CSI \\xc2\\x9b" "2J, a lone \\xff, an \xc3\xa4",
                          "odd.test:3: expect" + conditions.substr(0, 71) +
                              "... failed at 0.0000 s, the start: A0.3 is 0, not written since the test began",
                          "0 passed, 1 failed"}));

  // The program itself as a scenario; and lines of bytes without a NUL among them.
  std::string noise;
  for (int line = 0; line < 200; ++line) {
    for (int i = 0; i < 300; ++i) noise.push_back(static_cast<char>(1 + (line * 7 + i * 13) % 255));
    noise.push_back('\n');
  }
  dir.Write("noise.test", noise);
  r = RunCommand(Omrix({"test", kOmrix, "noise.test"}), dir.path());
  EXPECT_EQ(r.status, 2);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> v;
    for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) v.push_back(r.out.substr(at, end - at));
    return v;
  }();
  EXPECT_EQ(lines.front(), kOmrix + ":1: a NUL byte: this is no text file");
  EXPECT_LE(lines.size(), 14u) << r.out;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 500u) << line;
    for (char c : line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 32 && c != 127) << line;
  }
  const std::string& more = lines[lines.size() - 2];
  EXPECT_EQ(more.rfind("noise.test:", 0), 0u) << r.out;
  EXPECT_NE(more.find(" more mistakes from this line on, not shown"), std::string::npos) << r.out;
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
                          "long.test:3: pass 4000000000 failed at 10.0000 s, after step 100000 (in pass 25000): the test reached "
                          "the step limit of 100000 steps (--max-steps)",
                          "FAIL next",
                          "long.test:6: until A0.0=1 failed at 10.0000 s, the end of pass 25000 (step 100000): the test reached "
                          "the step limit of 100000 steps (--max-steps)",
                          "0 passed, 2 failed"}));
}

// What xmllint finds at an XPath, without the line end it adds.
std::string XPath(const std::string& dir, const std::string& file, const std::string& path) {
  std::string found = RunCommand({"xmllint", "--xpath", path, file}, dir).out;
  if (!found.empty() && found.back() == '\n') found.pop_back();
  return found;
}

// The report as a CI server reads it: well-formed, of the layout CI servers validate against, and saying
// what the run said.
TEST(ScenarioE2e, TheJunitReport) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("bad.test", "list latch.awl\ntest \"t\"\n  frob\n");
  // Names with what XML gives a meaning, and names that are not UTF-8.
  const std::string odd = "odd & <\"name\"> \xff.test";
  dir.Write(odd, "list latch.awl\ntest \"a & b < c >\"\n  pass\ntest \"\xc3\xa4 \xe4\"\n  expect A0.0=1\n");
  // A file in a directory, whose name holds a dot.
  for (const char* sub : {"lists", "lists/v1.2"}) mkdir(dir.File(sub).c_str(), 0755);
  dir.Write("lists/v1.2/latch.awl", kLatchList);
  dir.Write("lists/v1.2/main.test", "list latch.awl\ntest \"t\"\n  pass\n");
  const auto r = RunCommand(Omrix({"test", "latch.test", "bad.test", odd, "lists/v1.2/main.test", "--junit", "report.xml"}),
                            dir.path());
  EXPECT_EQ(r.status, 2);

  EXPECT_EQ(RunCommand({"xmllint", "--noout", "report.xml"}, dir.path()).status, 0);
  const auto valid = RunCommand({"xmllint", "--noout", "--schema", kSchema, "report.xml"}, dir.path());
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_EQ(RunCommand({"head", "-n", "1", "report.xml"}, dir.path()).out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

  const std::string report = dir.File("report.xml");
  EXPECT_EQ(XPath(dir.path(), report, "count(/testsuites/testsuite)"), "4");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@tests)"), "6");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@failures)"), "2");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/@errors)"), "1");
  EXPECT_EQ(XPath(dir.path(), report, "count(//testcase)"), "6");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/testsuite[1]/@name)"), "latch.test");
  EXPECT_EQ(XPath(dir.path(), report, "string(/testsuites/testsuite[1]/@failures)"), "1");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/@classname)"), "latch");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[2]/testcase/@classname)"), "bad");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[4]/@name)"), "lists/v1.2/main.test");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[4]/testcase/@classname)"), "lists_v1_2_main");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/@name)"), "the reset is ignored");
  EXPECT_EQ(XPath(dir.path(), report, "count(//testsuite[1]/testcase[1]/*)"), "0") << "a test that passed";
  // The failure's message is its first message; its text holds all of them, and the chart of the first
  // in plain ASCII: A0.0 over the passes up to the hold's failure.
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/failure/@message)"),
            kLatchReport[2] + " (and 1 more)");
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[1]/testcase[2]/failure)"),
            kLatchReport[2] + "\n" + kLatchReport[3] + "\n" +
                Lines({"  E0.0 -_", "  E0.1 _-", "  A0.0 -_", "       -+", "  pass  2", "  s     0.0008"}));
  EXPECT_EQ(XPath(dir.path(), report, "string(//testsuite[2]/testcase/error/@message)"),
            "bad.test:3: unknown command 'frob' (one of list, speed, clock, seed, test, set, pulse, pass, step, expect, hold, "
            "until, prove, free, fix, always, never, reach, within)");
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
  // Speed 51: a step lasts 50 units of 100 us, and step k's changes show at 50 k. The second test sets
  // A0.0 back right after step 2 set it: under that step's time stamp it changes once, to 0.
  dir.Write("slow.test",
            "list latch.awl\nspeed 51\ntest \"t\"\n  set E0.0=1\n  pass 2\n  set E0.0=0 E0.1=1\n  step 6\n"
            "test \"u\"\n  set E0.0=1\n  step 2\n  set A0.0=0\n  step\n  expect A0.0=0\n");
  auto r = RunCommand(Omrix({"test", "latch.test", "slow.test", "--vcd-dir", "traces"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.Entries("traces"), (std::vector<std::string>{"latch.1.vcd", "latch.2.vcd", "slow.1.vcd", "slow.2.vcd"}));
  for (const std::string& name : dir.Entries("traces"))
    EXPECT_EQ(e2e::ChangedTwiceAtOnce(e2e::ReadFile(dir.File("traces/" + name))), std::vector<std::string>{}) << name;
  const e2e::Trace set_back = e2e::ReadTrace(e2e::ReadFile(dir.File("traces/slow.2.vcd")));
  EXPECT_EQ(set_back.TimesOf("A0_0"), (std::vector<long>{0}));

  // Traces keep the directories of their scenario files, so that files of one name do not clash.
  for (const char* sub : {"lists", "lists/a", "lists/b"}) mkdir(dir.File(sub).c_str(), 0755);
  for (const char* sub : {"lists/a/", "lists/b/"}) {
    dir.Write(std::string(sub) + "latch.awl", kLatchList);
    dir.Write(std::string(sub) + "main.test", "list latch.awl\ntest \"t\"\n  pass\n");
  }
  r = RunCommand(Omrix({"test", "lists/a/main.test", "./lists/b/main.test", "--vcd-dir", "more"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(dir.Entries("more/lists"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(dir.Entries("more/lists/a"), std::vector<std::string>{"main.1.vcd"});
  EXPECT_EQ(dir.Entries("more/lists/b"), std::vector<std::string>{"main.1.vcd"});

  ASSERT_EQ(RunCommand({"vcd2fst", "traces/slow.1.vcd", "slow.fst"}, dir.path()).status, 0);
  r = RunCommand({"fst2vcd", "slow.fst"}, dir.path());
  ASSERT_EQ(r.status, 0);
  const e2e::Trace trace = e2e::ReadTrace(r.out);
  EXPECT_EQ(e2e::ReadTrace(e2e::ReadFile(dir.File("traces/slow.1.vcd"))).changes, trace.changes);
  constexpr long kStep = 50;
  EXPECT_EQ(trace.At("E0_0", 0), "1") << "set before the first step: there at time 0";
  EXPECT_EQ(trace.At("A0_0", 2 * kStep), "1") << "set by line 2 in step 2";
  // The second set comes at the end of pass 2, inside step 9, and shows with that step's changes; the reset
  // by line 4 comes in the 4th step after the 8th.
  EXPECT_EQ(trace.TimesOf("E0_1"), (std::vector<long>{0, 9 * kStep}));
  EXPECT_EQ(trace.At("E0_0", 8 * kStep), "1");
  EXPECT_EQ(trace.At("E0_0", 9 * kStep), "0");
  EXPECT_EQ(trace.At("A0_0", 11 * kStep), "1");
  EXPECT_EQ(trace.At("A0_0", 12 * kStep), "0");
  EXPECT_EQ(trace.TimesOf("line").back(), 14 * kStep) << "the trace ends with the test, after step 14";
  EXPECT_EQ(trace.At("line", 14 * kStep), "3");

  // The first test of latch.test is a trace of its own, from a fresh controller.
  const e2e::Trace first = e2e::ReadTrace(e2e::ReadFile(dir.File("traces/latch.1.vcd")));
  EXPECT_EQ(first.At("E0_0", 0), "1");
  // It ends at the end of pass 1, inside step 5: what the block end changed shows at the time of step 5.
  EXPECT_EQ(first.TimesOf("M127_7"), (std::vector<long>{0, 5}));
}

// Pulses and timed sets in a test's trace, read back through the standard converters: each change shows
// at the time stamp of the step after which it was made, the first whose end reaches its time, and one
// still to come when the test ends never shows.
TEST(ScenarioE2e, PulsesAndTimedSetsInTheTrace) {
  e2e::TempDir dir;
  // At speed 91 a step is 1 ms, 10 units of the trace; a pass of the list is two steps, line 2 copying
  // E0.0 into A0.0.
  dir.Write("copy.awl", "UE0.0\n=A0.0\nBE\n");
  dir.Write("timed.test",
            "list copy.awl\nspeed 91\ntest \"t\"\n  pulse E0.0 for 3ms\n  set E0.1=1 at 4.5ms\n  pulse E0.2 for 1s\n"
            "  pass 4\n  expect E0.0=1\n");
  const auto r = RunCommand(Omrix({"test", "timed.test", "--vcd-dir", "traces"}), dir.path());
  EXPECT_EQ(r.out, Lines({"FAIL t",
                          "timed.test:8: expect E0.0=1 failed at 0.0080 s, the end of pass 4 (step 8): E0.0 is 0, last "
                          "set by the end of the pulse of timed.test:4 at 0.0030 s",
                          "0 passed, 1 failed"}));
  ASSERT_EQ(RunCommand({"vcd2fst", "traces/timed.1.vcd", "timed.fst"}, dir.path()).status, 0);
  const auto back = RunCommand({"fst2vcd", "timed.fst"}, dir.path());
  ASSERT_EQ(back.status, 0);
  const e2e::Trace trace = e2e::ReadTrace(back.out);
  EXPECT_EQ(e2e::ChangedTwiceAtOnce(back.out), std::vector<std::string>{});
  EXPECT_EQ(trace.TimesOf("E0_0"), (std::vector<long>{0, 30}));
  EXPECT_EQ(trace.At("E0_0", 0), "1");
  EXPECT_EQ(trace.TimesOf("E0_1"), (std::vector<long>{0, 50}));
  EXPECT_EQ(trace.At("E0_1", 50), "1");
  EXPECT_EQ(trace.TimesOf("E0_2"), (std::vector<long>{0})) << "its end would come after the test";
  EXPECT_EQ(trace.At("E0_2", 80), "1");
  // Step 3 read E0.0 before the pulse ended after it: step 4 still copies a 1, step 6 the 0.
  EXPECT_EQ(trace.TimesOf("A0_0"), (std::vector<long>{0, 20, 60}));
}

// omrix test -j N runs the tests on N threads and prints, reports and traces exactly what one thread
// does: on the examples and on a file whose tests fail, one of them long, with the JUnit times, which are
// wall-clock times, left out.
TEST(ScenarioE2e, TheSameOnAnyNumberOfThreads) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("long.test", "list latch.awl\ntest \"long\"\n  set E0.0=1\n  hold A0.0=1 for 300000 passes\n"
                         "  expect A0.0=0\ntest \"short\"\n  pass\n");
  std::vector<std::string> files = {"latch.test", "long.test"};
  const std::string examples = std::string(SOURCE_DIR) + "/examples";
  for (const char* name : {"blinker", "brackets", "counter", "latch", "printer", "traffic"})
    files.push_back(examples + "/" + name + ".test");
  struct Outcome {
    e2e::CommandResult result;
    std::string report;
    std::string traces;
  };
  auto run = [&](std::vector<std::string> jobs, const std::string& name) {
    std::vector<std::string> args = {"test"};
    args.insert(args.end(), files.begin(), files.end());
    args.insert(args.end(), jobs.begin(), jobs.end());
    args.insert(args.end(), {"--junit", name + ".xml", "--vcd-dir", name});
    Outcome o{RunCommand(Omrix(args), dir.path()), std::regex_replace(e2e::ReadFile(dir.File(name + ".xml")),
                                                                       std::regex("time=\"[0-9.]+\""), "time=\"\""),
              {}};
    // Every trace, its path before it.
    const auto traces = RunCommand(
        {"sh", "-c", "cd " + name + " && find . -type f | sort | while read -r f; do echo \"== $f\"; cat \"$f\"; done"},
        dir.path());
    o.traces = traces.out;
    return o;
  };
  const Outcome one = run({"-j", "1"}, "one");
  EXPECT_EQ(one.result.status, 1);
  EXPECT_NE(one.result.out.find("FAIL long.test: long\n"), std::string::npos) << one.result.out;
  EXPECT_GT(one.traces.size(), 1000000u);
  for (const auto& jobs : std::vector<std::vector<std::string>>{{"-j4"}, {"--jobs=3"}, {}}) {
    const Outcome many = run(jobs, "many");
    const std::string shown = jobs.empty() ? "one thread a core" : jobs[0];
    EXPECT_EQ(many.result.status, one.result.status) << shown;
    EXPECT_EQ(many.result.out, one.result.out) << shown;
    EXPECT_EQ(many.result.err, one.result.err) << shown;
    EXPECT_EQ(many.report, one.report) << shown;
    EXPECT_TRUE(many.traces == one.traces) << shown;  // megabytes: no diff shown
    RunCommand({"rm", "-r", "many", "many.xml"}, dir.path());
  }
}

// Every status of omrix test that the other tests do not show: a report or trace that cannot be written
// (a stop signal's is in stop_signals_e2e_test.cpp).
TEST(ScenarioE2e, ReportsThatCannotBeWritten) {
  e2e::TempDir dir;
  dir.Write("latch.awl", kLatchList);
  dir.Write("latch.test", kLatchScenario);
  dir.Write("file", "");
  auto r = RunCommand(Omrix({"test", "latch.test", "--junit", "file/r.xml"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "omrix test: file/r.xml: cannot be written (Not a directory)\n");
  EXPECT_EQ(r.out, "") << "nothing runs when the report cannot be written";
  r = RunCommand(Omrix({"test", "latch.test", "--vcd-dir", "file"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "omrix test: file: cannot be written (Not a directory)\n");
}

}  // namespace
