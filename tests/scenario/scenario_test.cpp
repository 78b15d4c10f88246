// The scenario reader: what a file says, and every mistake with its line and its reason.
#include "scenario/scenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

std::vector<scenario::Command> CommandsOf(const scenario::ScenarioTest& test) { return {test.commands.begin(), test.commands.end()}; }

std::vector<std::string> Faults(const std::string& text, bool list_given = false) {
  const scenario::Scenario s = scenario::ParseScenario(text, "x.test", list_given);
  std::vector<std::string> out;
  for (const auto& f : s.faults) out.push_back(scenario::FaultMessage(s, f));
  return out;
}

// The example of the manual, comments and blank lines included.
constexpr const char* kExample = R"(list latch.awl                 # the list under test
speed 100
clock 2026-01-05 08:00:00
seed 1

test "set, then hold"          # a fresh controller
  set E0.0=1 E0.1=0
  pass
  step 3
  expect A0.0=1 T1<5 Z2>=1
  hold A0.0=1 for 3 passes
  until A0.0=0 within 20 passes
  expect printer 129 1
  expect halted

test "a # in a name"
  speed 51
  seed 7
	pass 4000000000
  hold AB0!=3 for 2 passes each step
  hold M127.7<=1 for 9 steps
  until Z63>0 within 5 steps

test "in seconds"
  set E0.0=1 EB1=3 at 1.5s
  pulse E0.1 E0.2=0 for 200ms
  pass 2.5s
  step 300ms
  hold A0.0=1 for 1min each step
  until A0.0=0 within 2h
)";

TEST(ScenarioTest, ReadsTheExample) {
  const scenario::Scenario s = scenario::ParseScenario(kExample, "latch.test", false);
  ASSERT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  EXPECT_EQ(s.list, "latch.awl");
  EXPECT_EQ(s.list_line, 1);
  ASSERT_EQ(s.tests.size(), 3u);

  const scenario::ScenarioTest& first = s.tests[0];
  EXPECT_EQ(first.name, "set, then hold");
  EXPECT_EQ(first.line, 6);
  using Kind = scenario::Command::Kind;
  std::vector<Kind> kinds;
  for (const auto& c : first.commands) kinds.push_back(c.kind);
  const std::vector<scenario::Command> commands = CommandsOf(first);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::kSet, Kind::kPass, Kind::kStep, Kind::kExpect, Kind::kHold, Kind::kUntil,
                                      Kind::kExpectPrinter, Kind::kExpectHalted}));
  EXPECT_EQ(commands[2].count, 3);
  EXPECT_EQ(commands[3].text, "expect A0.0=1 T1<5 Z2>=1");
  EXPECT_EQ(commands[3].conditions.size(), 3u);
  EXPECT_EQ(commands[3].conditions[2].comparison, scenario::Comparison::kGreaterOrEqual);
  EXPECT_EQ(commands[4].text, "hold A0.0=1") << "messages name the check without its count";
  EXPECT_EQ(commands[4].line, 11);
  EXPECT_EQ(commands[6].bytes, (std::vector<uint8_t>{129, 1}));

  // The file's settings, and a test's own in their place for that test alone.
  EXPECT_EQ(first.settings.speed, 100);
  EXPECT_EQ(first.settings.seed, 1u);
  const scenario::ScenarioTest& second = s.tests[1];
  EXPECT_EQ(second.name, "a # in a name");
  EXPECT_EQ(second.settings.speed, 51);
  EXPECT_EQ(second.settings.seed, 7u);
  EXPECT_EQ(second.settings.clock_start, first.settings.clock_start);
  const std::vector<scenario::Command> seconds = CommandsOf(second);
  EXPECT_EQ(seconds[0].count, 4000000000);
  // How each hold and until is looked at.
  const auto& each = seconds[1];
  EXPECT_TRUE(each.every_step && !each.in_steps);
  EXPECT_EQ(each.count, 2);
  EXPECT_TRUE(seconds[2].in_steps);
  EXPECT_TRUE(seconds[3].in_steps);
  EXPECT_EQ(seconds[3].kind, Kind::kUntil);

  // A time in place of a count, in microseconds: a set at one, and a pulse of bits that lasts one.
  const std::vector<scenario::Command> thirds = CommandsOf(s.tests[2]);
  EXPECT_EQ(thirds[0].at, 1'500'000);
  EXPECT_EQ(thirds[0].sets.size(), 2u);
  EXPECT_EQ(thirds[0].text, "set E0.0=1 EB1=3 at 1.5s");
  EXPECT_EQ(commands[0].at, -1) << "a set without at is made at once";
  const auto& pulse = thirds[1];
  EXPECT_EQ(pulse.kind, Kind::kPulse);
  EXPECT_EQ(pulse.micros, 200'000);
  ASSERT_EQ(pulse.sets.size(), 2u);
  EXPECT_EQ(scenario::NameOf(pulse.sets[1].first) + "=" + std::to_string(pulse.sets[1].second), "E0.2=0");
  EXPECT_EQ(pulse.sets[0].second, 1) << "a pulse turns a bit on unless told otherwise";
  std::vector<int64_t> micros;
  for (const auto& c : thirds) micros.push_back(c.micros);
  EXPECT_EQ(micros, (std::vector<int64_t>{0, 200'000, 2'500'000, 300'000, 60'000'000, 7'200'000'000}));
  EXPECT_TRUE(thirds[4].every_step && !thirds[4].in_steps);
  EXPECT_EQ(thirds[5].time_text, "2h") << "an until that fails names its time as written";
}

TEST(ScenarioTest, ConditionsCompareAsTheySay) {
  const scenario::Scenario s = scenario::ParseScenario("list l.awl\ntest \"t\"\nexpect Z1=5 Z1!=5 Z1<5 Z1<=5 Z1>5 Z1>=5\n", "x", false);
  ASSERT_TRUE(s.usable());
  const auto conditions = CommandsOf(s.tests[0])[0].conditions;
  // Each condition at the values 4, 5 and 6.
  const char* expected[] = {"010", "101", "100", "110", "001", "011"};
  for (size_t i = 0; i < conditions.size(); ++i) {
    std::string got;
    for (int64_t v : {4, 5, 6}) got += scenario::Holds(conditions[i], v) ? '1' : '0';
    EXPECT_EQ(got, expected[i]) << i;
  }
}

// Every kind of operand, at the ends of its ranges, is named as it is written.
TEST(ScenarioTest, AnOperandIsNamedAsItIsWritten) {
  for (const char* name : {"E0.0", "A31.7", "M127.7", "M10.3", "EB0", "AB31", "MB127", "T0", "T63", "Z9", "Z10"}) {
    scenario::Operand operand;
    std::string error;
    ASSERT_TRUE(scenario::ParseOperand(name, operand, error)) << name << ": " << error;
    EXPECT_EQ(scenario::NameOf(operand), name);
  }
}

// A mistake in a test, each in a file of its own with a good list line and test line before it; the
// message is for line 3.
TEST(ScenarioTest, EveryMistakeInATestHasItsLineAndItsReason) {
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"frob", "unknown command 'frob' (one of list, speed, clock, seed, test, set, pulse, pass, step, expect, hold, until, prove, free, fix, always, never, reach, within)"},
      // A slip of the finger is answered as the command line answers one in an option.
      {"Pass", "unknown command 'Pass' (did you mean 'pass'?)"},
      {"expcet A0.0=1", "unknown command 'expcet' (did you mean 'expect'?)"},
      {"exepct A0.0=1", "unknown command 'exepct' (did you mean 'expect'?)"},
      {"unitl A0.0=1 within 3 passes", "unknown command 'unitl' (did you mean 'until'?)"},
      {"set", "set needs OPERAND=VALUE, such as set E0.0=1"},
      {"set E0.0", "set: 'E0.0' is not OPERAND=VALUE"},
      {"set E0.0=2", "set E0.0: the value 2 is too big (at most 1)"},
      {"set EB0=256", "set EB0: the value 256 is too big (at most 255)"},
      {"set T1=1000", "set T1: the value 1000 is too big (at most 999)"},
      {"set E0.0=-1", "set E0.0: the value '-1' is not a whole number"},
      {"set E32.0=1", "set: 'E32.0': 32 is out of range for inputs (0 to 31)"},
      {"set M127.8=1", "set: 'M127.8': bit 8 is out of range (0 to 7)"},
      {"set Z64=1", "set: 'Z64': 64 is out of range for counters (0 to 63)"},
      {"set e0.0=1", "set: 'e0.0' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)"},
      {"set E0=1", "set: 'E0' needs a bit: Esegment.bit, such as E0.0"},
      // A name the operands do not have, such as the accumulator's, is told from a bit left out.
      {"set AKKU=1", "set: 'AKKU' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)"},
      {"pass 0", "pass: 0 is too small (at least 1)"},
      {"pass x", "pass: 'x' is not a number or a time, such as 3 or 2.5s"},
      {"step 99999999999999999999", "step: 99999999999999999999 is too big (at most 4611686018427387904)"},
      {"step 1 2", "step takes at most one number or time"},
      // A time, wherever one stands: the reader's mistakes, named by the command.
      {"pass 2.5", "pass: '2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h"},
      {"step 0s", "step: 0s is too short (more than 0)"},
      {"pass 2 s", "pass takes at most one number or time"},
      {"step 1.5us", "step: '1.5us' has an unknown unit 'us' (one of ms, s, min, h)"},
      {"hold A0.0=1 for 3 s", "hold: write a time as one word, 3s"},
      {"hold A0.0=1 for 0.5ms passes", "hold: unexpected 'passes' at its end"},
      {"hold A0.0=1 for 1s each", "hold: 'each' is not each step"},
      {"until A0.0=1 within 0.0000001s", "until: '0.0000001s' is finer than a microsecond"},
      {"set E0.0=1 at", "set: at needs a time from the start of the test, such as at 1.5s"},
      {"set at 1s", "set needs OPERAND=VALUE, such as set E0.0=1"},
      {"set E0.0=1 at 1", "set: '1' has no unit: 1ms, 1s, 1min or 1h"},
      {"set E0.0=1 at 1s 2s", "set: at and one time stand at its end, such as set E0.0=1 at 1.5s"},
      {"pulse", "pulse needs bits and for TIME, such as pulse E0.0 for 200ms"},
      {"pulse E0.0", "pulse needs bits and for TIME, such as pulse E0.0 for 200ms"},
      {"pulse for 1s", "pulse needs bits and for TIME, such as pulse E0.0 for 200ms"},
      {"pulse E0.0 for 3 passes", "pulse needs bits and for TIME, such as pulse E0.0 for 200ms"},
      {"pulse E0.0 for 0ms", "pulse: 0ms is too short (more than 0)"},
      {"pulse E0.0 for 1e3", "pulse: '1e3' has an unknown unit 'e3' (one of ms, s, min, h)"},
      {"pulse T1 for 1s", "pulse: T1 is no bit: a pulse turns bits on or off, such as E0.0"},
      {"pulse EB0=3 for 1s", "pulse: EB0 is no bit: a pulse turns bits on or off, such as E0.0"},
      {"pulse E0.0=2 for 1s", "pulse E0.0: the value 2 is too big (at most 1)"},
      {"pulse E40.0 for 1s", "pulse: 'E40.0': 40 is out of range for inputs (0 to 31)"},
      {"expect", "expect needs conditions, not and conditions, printer BYTE... or halted"},
      {"expect A0.0", "expect: 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >="},
      {"expect A0.0==1", "expect A0.0: the value '=1' is not a whole number"},
      {"expect A0.0=>1", "expect A0.0: the value '>1' is not a whole number"},
      {"expect =1", "expect: '=1' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >="},
      {"expect A0.0=1 T1<1000", "expect T1: the value 1000 is too big (at most 999)"},
      {"expect printer 256", "expect printer: 256 is too big (at most 255)"},
      {"expect halted now", "expect halted takes nothing after it"},
      {"hold A0.0=1", "hold needs for N passes, for N steps or for a time such as 2.5s at its end"},
      {"hold for 3 passes", "hold needs a condition before for"},
      {"hold A0.0=1 for", "hold: for needs a number of passes or steps, or a time"},
      {"hold A0.0=1 for 3", "hold: 'for 3' needs passes or steps after the number, or a unit: for 3 passes, for 3 steps or for 3s"},
      {"until A0.0=1 within 20", "until: 'within 20' needs passes or steps after the number, or a unit: within 20 passes, within 20 steps or within 20s"},
      {"hold A0.0=1 for 3 pases", "hold: 'pases' is not passes or steps (did you mean 'passes'?)"},
      {"hold A0.0=1 for 0 passes", "hold: 0 is too small (at least 1)"},
      {"hold A0.0=1 for 3 seconds", "hold: 'seconds' is not passes or steps"},
      {"hold A0.0=1 for 3 passes each", "hold: 'each' is not each step"},
      {"hold A0.0=1 for 3 steps each step", "hold: unexpected 'each step' at its end"},
      {"hold A0.0=1 within 3 passes", "hold needs for N passes, for N steps or for a time such as 2.5s at its end"},
      {"until A0.0=1 for 3 passes", "until needs within N passes, within N steps or within a time such as 2.5s at its end"},
      {"until A0.0=1 within 3 passes each step", "until: unexpected 'each step' at its end"},
      {"until X=1 within 3 passes", "until: 'X' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a number)"},
      {"list other.awl", "list stands before the first test"},
      {"test \"t\"", "test \"t\" is named already on line 2"},
      {"test", "test needs a name in double quotes: test \"NAME\""},
      {"test t", "test needs a name in double quotes: test \"NAME\""},
      {"test \"u", "the name of the test has no closing quote"},
      {"test \"\"", "the name of the test is empty"},
      {"test \"u\" v", "unexpected 'v' after the name of the test"},
      {"test \"a\tb\"", "the name of the test holds a control character"},
      // A byte a terminal would act on is shown, not sent.
      {"\x1b[2J", "unknown command '\\x1b[2J' (one of list, speed, clock, seed, test, set, pulse, pass, step, expect, hold, until, prove, free, fix, always, never, reach, within)"},
      {"set E0.0=1 \xc2\x9b" "2J\xff", "set: '\\xc2\\x9b" "2J\\xff' is not OPERAND=VALUE"},
      // What a message quotes of the file is cut to 80 characters.
      {"frob" "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
       "unknown command 'frob0123456789012345678901234567890123456789012345678901234567890123456789012...' (one of "
       "list, speed, clock, seed, test, set, pulse, pass, step, expect, hold, until, prove, free, fix, always, never, reach, within)"},
      {"set E0.0=1 E0.1=1 E0.2=1 E0.3=1 E0.4=1 E0.5=1 E0.6=1 E0.7=1 E1.0=1 E1.1=1 E1.2=1 E1.3=1 E1.4=1 E1.5=1 E1.6=1 "
       "E1.7=1 E2.0=1 E2.1",
       "set: 'E2.1' is not OPERAND=VALUE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Faults(std::string("list l.awl\ntest \"t\"\n") + c.line + "\n"),
              std::vector<std::string>{std::string("x.test:3: ") + c.message})
        << c.line;
  }
}

// Settings before the first test, or at the start of one; each file below ends with a test.
// A file's name and a test's name in double quotes, with escapes; a file without them as written. Every
// name a scenario file's writer may give is written so that it reads back as it was.
TEST(ScenarioTest, NamesInQuotesReadBackAsTheyWere) {
  const struct Case {
    const char* line;  // the list line
    std::string list;
  } lists[] = {
      {"list a#b.awl", "a"},
      {"list \"a#b.awl\"", "a#b.awl"},
      {"list \"a#b.awl\"  # a comment", "a#b.awl"},
      {"list \"say \\\"hi\\\".awl\"", "say \"hi\".awl"},
      {"list \"back\\\\slash\"", "back\\slash"},
      {"list \"C:\\temp\"", "C:\\temp"},
      {"list \"new\\x0Aline\\x7f\"", "new\nline\x7f"},
      {"list \"  blanks  \"", "  blanks  "},
      {"list my list.awl   # unquoted, blanks inside", "my list.awl"},
  };
  for (const Case& c : lists) {
    const scenario::Scenario s = scenario::ParseScenario(std::string(c.line) + "\ntest \"t\"\n  pass\n", "x.test", false);
    EXPECT_TRUE(s.usable()) << c.line;
    EXPECT_EQ(s.list, c.list) << c.line;
  }
  const std::string names[] = {"l.awl", "../a#b.awl", "say \"hi\".awl", "back\\slash", "new\nline", " lead", "trail ",
                               "\"quoted", "C:\\x41", ""};
  for (const std::string& name : names) {
    // A test's name may hold no control character, and a list's name is not empty.
    const std::string list = name.empty() ? "x" : name, test = name.find('\n') == std::string::npos ? name : "t";
    const std::string text =
        "list " + scenario::FileText(list) + "\ntest " + scenario::QuotedText(test.empty() ? "x" : test) + "\n  pass\n";
    const scenario::Scenario s = scenario::ParseScenario(text, "x.test", false);
    ASSERT_TRUE(s.usable()) << text;
    EXPECT_EQ(s.list, list) << text;
    EXPECT_EQ(s.tests[0].name, test.empty() ? "x" : test) << text;
  }
  EXPECT_EQ(scenario::FileText("../a#b.awl"), "\"../a#b.awl\"");
  EXPECT_EQ(scenario::FileText("dir/l.awl"), "dir/l.awl");
  EXPECT_EQ(scenario::FileText(""), "\"\"");
  EXPECT_EQ(Faults("list \"a.awl\" b\ntest \"t\"\n  pass\n", true),
            std::vector<std::string>{"x.test:1: unexpected 'b' after the name of the list"});
  EXPECT_EQ(Faults("list \"a.awl\ntest \"t\"\n  pass\n", true),
            std::vector<std::string>{"x.test:1: the name of the list has no closing quote"});
  EXPECT_EQ(Faults("list l.awl\ntest \"a \\\"b\\\"\"\n  pass\ntest \"a \\\"b\\\"\"\n  pass\n"),
            std::vector<std::string>{"x.test:4: test \"a \"b\"\" is named already on line 2"});
}

TEST(ScenarioTest, SettingsStandBeforeTheFirstTestOrAtTheStartOfOne) {
  const struct {
    const char* text;
    std::vector<std::string> faults;
  } cases[] = {
      {"list l.awl\nspeed 0\n", {"x.test:2: speed: 0 is too small (at least 1)"}},
      {"list l.awl\nspeed 101\n", {"x.test:2: speed: 101 is too big (at most 100)"}},
      {"list l.awl\nspeed\n", {"x.test:2: speed takes one number from 1 to 100"}},
      {"list l.awl\nspeed 5 6\n", {"x.test:2: speed takes one number from 1 to 100"}},
      {"list l.awl\nspeed 5\nspeed 6\n", {"x.test:3: speed is given already on line 2"}},
      {"list l.awl\nseed -1\n", {"x.test:2: seed: '-1' is not a whole number"}},
      {"list l.awl\nseed 99999999999999999999\n",
       {"x.test:2: seed: 99999999999999999999 is too big (at most 9223372036854775807)"}},
      {"list l.awl\nclock\n", {"x.test:2: clock needs a date and time: clock YYYY-MM-DD HH:MM:SS"}},
      {"list l.awl\nclock 2026-01-05\n",
       {"x.test:2: clock: '2026-01-05' is not a date and time of the form \"YYYY-MM-DD HH:MM:SS\""}},
      {"list l.awl\nclock 2025-02-29 08:00:00\n", {"x.test:2: clock: '2025-02-29 08:00:00' has no day 29 in its month"}},
      {"list l.awl\nclock 0999-12-31 23:59:59\n", {"x.test:2: clock: '0999-12-31 23:59:59' has a year before 1000"}},
      {"list l.awl\nclock 2026-01-05 08:60:00\n", {"x.test:2: clock: '2026-01-05 08:60:00' has no such time of day"}},
      // In double quotes as well, as --clock takes it.
      {"list l.awl\nclock \"2026-01-05 08:00:00\"\n", {}},
      {"list l.awl\nclock \"2026-01-05 08:60:00\"\n", {"x.test:2: clock: '2026-01-05 08:60:00' has no such time of day"}},
      {"list l.awl\nclock \"2026-01-05 08:00:00\n", {"x.test:2: the date and time have no closing quote"}},
      {"list l.awl\nclock \"2026-01-05 08:00:00\" 9\n", {"x.test:2: unexpected '9' after the date and time"}},
      {"list\nlist l.awl\n", {"x.test:1: list needs a file name"}},
      {"list a.awl\nlist b.awl\n", {"x.test:2: list is named already on line 1"}},
      // In a test a setting comes first; a faulty line counts as the start of its run just the same.
      {"list l.awl\ntest \"t\"\nspeed 7\nspeed 8\n", {"x.test:4: speed is given already on line 3"}},
      {"list l.awl\ntest \"t\"\npass\nseed 2\n", {"x.test:4: seed stands at the start of a test, before its other commands"}},
      {"list l.awl\ntest \"t\"\npass 0\nclock 2026-01-05 08:00:00\n",
       {"x.test:3: pass: 0 is too small (at least 1)",
        "x.test:4: clock stands at the start of a test, before its other commands"}},
      // A test's own speed is not the file's: the next test may have its own again.
      {"list l.awl\nspeed 5\ntest \"t\"\nspeed 6\ntest \"u\"\nspeed 7\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Faults(std::string(c.text) + "test \"last\"\n"), c.faults) << c.text;
  const auto clock_of = [](const std::string& line) {
    return scenario::ParseScenario("list l.awl\n" + line + "\ntest \"t\"\n  pass\n", "x.test", false).tests[0].settings.clock_start;
  };
  EXPECT_EQ(clock_of("clock \"2026-03-04 10:20:00\""), clock_of("clock 2026-03-04 10:20:00"));
  EXPECT_NE(clock_of("clock 2026-03-04 10:20:00"), clock_of("clock 2026-01-05 08:00:00"));
}

TEST(ScenarioTest, AFileAsAWhole) {
  // Commands before the first test, a test whose header is faulty (its commands are still read, and not
  // reported again as outside a test), no list, no test.
  EXPECT_EQ(Faults("list l.awl\npass\ntest \"\"\npass\nexpect A0.0=1\n"),
            (std::vector<std::string>{"x.test:2: pass stands outside a test: begin one with test \"NAME\"",
                                      "x.test:3: the name of the test is empty"}));
  EXPECT_EQ(Faults("# nothing\n\ntest \"t\"\n"),
            std::vector<std::string>{"x.test:3: no list to test: name one with list FILE before the first test, or give --list"});
  EXPECT_EQ(Faults("test \"t\"\n", true), std::vector<std::string>{}) << "with --list the file need not name one";
  EXPECT_EQ(Faults("list l.awl\nspeed 5\n"), std::vector<std::string>{"x.test:2: the scenario has no test"});
  EXPECT_EQ(Faults(""), (std::vector<std::string>{
                            "x.test:1: the scenario has no test",
                            "x.test:1: no list to test: name one with list FILE before the first test, or give --list"}));
  // A byte order mark, CR LF line ends, tabs and a comment after a name that holds a "#".
  EXPECT_EQ(Faults("\xEF\xBB\xBFlist l.awl\r\n\ttest \"a#b\"\t# c\r\n  pass 2\r\n"), std::vector<std::string>{});
  // Every mistake of a file at once, in the order of the lines.
  EXPECT_EQ(Faults("list l.awl\ntest \"t\"\npass 0\nstep x\n").size(), 2u);
}

// A failure message names the command as the file has it, cut as any quote of the file.
TEST(ScenarioTest, ACommandIsNamedShortly) {
  std::string conditions;
  for (int i = 0; i < 32; ++i) conditions += " M" + std::to_string(i) + ".0=0";
  const scenario::Scenario s = scenario::ParseScenario("list l.awl\ntest \"t\"\nexpect" + conditions + "\n", "x", false);
  ASSERT_TRUE(s.usable());
  const std::vector<scenario::Command> c = CommandsOf(s.tests[0]);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].text, "expect" + conditions.substr(0, 71) + "...");
  EXPECT_EQ(c[0].conditions.size(), 32u);
}

// A file that holds a NUL byte is no text: one mistake at the line of the first, whatever else it holds.
TEST(ScenarioTest, AFileWithANulByteIsNoText) {
  EXPECT_EQ(Faults(std::string("list l.awl\ntest \"t\"\nfrob\npa\0ss\n\x7f" "ELF\0\0\n", 31)),
            std::vector<std::string>{"x.test:4: a NUL byte: this is no text file"});
}

// Each command is kept in a few bytes and read back as it was given: its values, its count, its line, and
// its text for messages as written where its values would spell it otherwise.
TEST(ScenarioTest, CommandsComeBackAsTheyWereGiven) {
  std::string many = "set";
  for (int i = 0; i < 200; ++i) many += " M" + std::to_string(i % 128) + "." + std::to_string(i % 8) + "=" + std::to_string(i % 2);
  const std::string text = "list l.awl\ntest \"t\"\n"
                           "  expect A00.0=01 T1<5\n"
                           "  pass 03\n"
                           "  pass 1\n"
                           "  step\n"
                           "  hold\tA0.0=1   T2>=7 for 4000000000 steps\n"
                           "  until Z01=1 within 2 passes\n"
                           "  expect printer 007 255\n" +
                           many + "\n" + std::string(100000, '\n') + "  expect halted\n";
  const scenario::Scenario s = scenario::ParseScenario(text, "x.test", false);
  ASSERT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  const std::vector<scenario::Command> c = CommandsOf(s.tests[0]);
  ASSERT_EQ(c.size(), 9u);
  const struct {
    int line;
    const char* text;
    int64_t count;
  } expected[] = {
      {3, "expect A00.0=01 T1<5", 1}, {4, "pass 03", 3},   {5, "pass 1", 1},
      {6, "step", 1},                 {7, "hold A0.0=1 T2>=7", 4000000000}, {8, "until Z01=1", 2},
      {9, "expect printer 007 255", 1}, {10, "set", 1},    {100011, "expect halted", 1},
  };
  for (size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i].line, expected[i].line);
    EXPECT_EQ(c[i].text, expected[i].text);
    EXPECT_EQ(c[i].count, expected[i].count);
  }
  EXPECT_EQ(c[0].conditions[0].operand.area, 'A');
  EXPECT_EQ(c[0].conditions[1].comparison, scenario::Comparison::kLess);
  EXPECT_TRUE(c[4].in_steps);
  EXPECT_EQ(c[4].conditions[1].value, 7);
  EXPECT_EQ(c[6].bytes, (std::vector<uint8_t>{7, 255}));
  ASSERT_EQ(c[7].sets.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(c[7].sets[i].first.area, 'M');
    EXPECT_EQ(c[7].sets[i].first.segment, i % 128);
    EXPECT_EQ(c[7].sets[i].first.bit, i % 8);
    EXPECT_EQ(c[7].sets[i].second, i % 2);
  }
}

// A time is kept in microseconds, and its text for messages as the file wrote it, where that is not how the
// time would be written plainly; a command without a time after one with a time has none of it.
TEST(ScenarioTest, TimesComeBackAsTheyWereWritten) {
  const scenario::Scenario s = scenario::ParseScenario("list l.awl\ntest \"t\"\n"
                                             "  pass 2.5s\n"
                                             "  pass 2500ms\n"
                                             "  step 0.50s\n"
                                             "  hold A0.0=1 for 60s each step\n"
                                             "  until A00.0=1 within 1min\n"
                                             "  set E0.0=1 at 0s\n"
                                             "  set E0.0=01 EB1=3 at 1.5s\n"
                                             "  pulse E0.0 E0.1=0 for 200ms\n"
                                             "  pulse E0.0=1 for 0.2s\n"
                                             "  pass 3\n"
                                             "  set E0.0=1\n",
                                             "x.test", false);
  ASSERT_TRUE(s.usable()) << scenario::FaultMessage(s, s.faults[0]);
  const std::vector<scenario::Command> c = CommandsOf(s.tests[0]);
  const struct {
    const char* text;
    const char* time_text;
    int64_t micros, at;
  } expected[] = {
      {"pass 2.5s", "2.5s", 2'500'000, -1},
      {"pass 2500ms", "2500ms", 2'500'000, -1},
      {"step 0.50s", "0.50s", 500'000, -1},
      {"hold A0.0=1", "60s", 60'000'000, -1},
      {"until A00.0=1", "1min", 60'000'000, -1},
      {"set E0.0=1 at 0s", "0s", 0, 0},
      {"set E0.0=01 EB1=3 at 1.5s", "1.5s", 0, 1'500'000},
      {"pulse E0.0 E0.1=0 for 200ms", "200ms", 200'000, -1},
      {"pulse E0.0=1 for 0.2s", "0.2s", 200'000, -1},
      {"pass 3", "", 0, -1},
      {"set", "", 0, -1},
  };
  ASSERT_EQ(c.size(), std::size(expected));
  for (size_t i = 0; i < c.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(c[i].text, expected[i].text);
    EXPECT_EQ(c[i].time_text, expected[i].time_text);
    EXPECT_EQ(c[i].micros, expected[i].micros);
    EXPECT_EQ(c[i].at, expected[i].at);
  }
  EXPECT_TRUE(c[3].every_step);
  EXPECT_EQ(c[9].count, 3);
  EXPECT_EQ(c[7].sets.size(), 2u);
}

// A file of nonsense gets its first mistakes by line and a count of the rest, so that neither its report
// nor the memory of the reader grows with it.
TEST(ScenarioTest, MistakesBeyondTheFirstFewAreCounted) {
  std::string text = "list l.awl\ntest \"t\"\n";
  for (int i = 0; i < 150; ++i) text += "frob\n";
  text += "test \"t\"\n";  // on line 153, found when the whole file is read
  const std::vector<std::string> faults = Faults(text);
  ASSERT_EQ(faults.size(), scenario::kMaxFaultsShown + 1);
  EXPECT_EQ(faults.front().substr(0, 26), "x.test:3: unknown command ");
  EXPECT_EQ(faults[scenario::kMaxFaultsShown - 1].substr(0, 27), "x.test:12: unknown command ");
  EXPECT_EQ(faults.back(), "x.test:13: 141 more mistakes from this line on, not shown");
}

// A file is read in pieces as it comes, and reads as the same text read whole: a byte order mark, lines
// across the pieces, a CR LF split between two of them.
TEST(ScenarioTest, AFileReadInPiecesIsTheTextReadWhole) {
  e2e::TempDir dir;
  std::string text = "\xEF\xBB\xBFlist l.awl\r\ntest \"t\"\r\n";
  for (int i = 0; text.size() < 65536 * 3; ++i) text += "  expect A0.0=0" + std::string(i % 7, ' ') + "\r\n";
  // The piece ends between a CR and its LF, and a faulty line stands across the end of the next one.
  const size_t cr = text.find('\r', 65535 - 20);
  text.insert(cr, std::string(65535 - cr, ' '));
  const size_t next = text.rfind('\n', 2 * 65536 - 4) + 1;
  text.insert(next, "  frob\r\n");
  dir.Write("x.test", text);
  ASSERT_EQ(text[65535], '\r');
  const scenario::Scenario read = scenario::ReadScenarioFile(dir.File("x.test"), false);
  const scenario::Scenario whole = scenario::ParseScenario(text, dir.File("x.test"), false);
  ASSERT_EQ(read.faults.size(), 1u);
  ASSERT_EQ(whole.faults.size(), 1u);
  EXPECT_EQ(scenario::FaultMessage(read, read.faults[0]), scenario::FaultMessage(whole, whole.faults[0]));
  ASSERT_EQ(read.tests.size(), 1u);
  const std::vector<scenario::Command> a = CommandsOf(read.tests[0]), b = CommandsOf(whole.tests[0]);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].line, b[i].line);
}

// A file bigger than the limit is refused before it is read, with its size and the limit.
TEST(ScenarioTest, AFileTooBigIsRefused) {
  e2e::TempDir dir;
  dir.Write("x.test", "list l.awl\ntest \"t\"\n  pass\n");
  const scenario::Scenario fits = scenario::ReadScenarioFile(dir.File("x.test"), false, 27);
  EXPECT_TRUE(fits.usable());
  const scenario::Scenario s = scenario::ReadScenarioFile(dir.File("x.test"), false, 26);
  ASSERT_EQ(s.faults.size(), 1u);
  EXPECT_EQ(scenario::FaultMessage(s, s.faults[0]), dir.File("x.test") + ": too big (27 bytes, at most 26)");
  EXPECT_TRUE(s.tests.empty());
}

TEST(ScenarioTest, AFileThatCannotBeRead) {
  const scenario::Scenario s = scenario::ReadScenarioFile("/nonexistent/x.test", false);
  ASSERT_EQ(s.faults.size(), 1u);
  EXPECT_EQ(scenario::FaultMessage(s, s.faults[0]), "/nonexistent/x.test: not found");
  const scenario::Scenario dir = scenario::ReadScenarioFile("/", false);
  EXPECT_EQ(scenario::FaultMessage(dir, dir.faults[0]), "/: is a directory");
}

}  // namespace
