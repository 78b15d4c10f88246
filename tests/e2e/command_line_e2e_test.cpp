// omrix from the command line, run as a script or a CI job runs it: in a session of its own with no
// terminal, its output and status read back, its traces read back through the standard converters.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "omrix_version.h"
#include "tests/support/command.h"
#include "tests/support/tmux.h"
#include "tests/support/vcd_reader.h"

namespace {

using e2e::ReadFile;
using e2e::ReadTrace;
using e2e::Lines;
using e2e::Omrix;
using e2e::RunCommand;
using e2e::Trace;

const std::string kOmrix = OMRIX_BIN;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples/";


TEST(CommandLineE2e, VersionAndHelp) {
  auto r = RunCommand(Omrix({"--version"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "omrix " + std::string(kOmrixVersion) + "\nReleased under the MIT licence.\n");
  EXPECT_EQ(r.err, "");
  // -h is --help wherever --help is.
  for (const std::string command : {"", "check", "run", "test"}) {
    std::vector<std::string> args;
    if (!command.empty()) args.push_back(command);
    args.push_back("--help");
    r = RunCommand(Omrix(args));
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_EQ(r.out.rfind("usage: omrix" + (command.empty() ? "" : " " + command), 0), 0u) << command << ": " << r.out;
    EXPECT_EQ(r.err, "") << command;
    args.back() = "-h";
    EXPECT_EQ(RunCommand(Omrix(args)).out, r.out) << command;
  }
}

// --help anywhere among a command's arguments wins over any other mistake, and over what the command
// would do; after -- it is a file like any other.
TEST(CommandLineE2e, HelpWinsOverEveryMistake) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  const std::vector<std::vector<std::string>> cases = {
      {"run", "--speed", "0", "--help"},
      {"run", "latch.awl", "latch.awl", "-h"},
      {"run", "--colour", "latch.awl", "--vcd", "t.vcd", "--help"},
      {"run", "latch.awl", "--vcd", "--help"},  // not the name of a trace
      {"test", "--max-steps=x", "-h", "--", "x.test"},
      {"check", "--fast", "--help"},
      {"--colour", "--help"},
      {"chek", "-h"},
      {"latch.awl", "latch.awl", "--help"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    const auto r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, 0) << shown;
    EXPECT_EQ(r.out.rfind("usage: omrix", 0), 0u) << shown << r.out;
    EXPECT_EQ(r.err, "") << shown;
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"latch.awl"}) << "nothing ran";
  auto r = RunCommand(Omrix({"check", "--", "--help"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "--help: not found\n");
}

// -- ends the options of every command, so that a file whose name begins with - can be named.
TEST(CommandLineE2e, TwoDashesEndTheOptions) {
  e2e::TempDir dir;
  dir.Write("-x.awl", "UE0.0\n=A0.0\nBE\n");
  dir.Write("-bad.awl", "UQ0.0\nBE\n");
  dir.Write("-x.test", "list -x.awl\ntest \"on\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n");
  auto r = RunCommand(Omrix({"run", "--set", "E0.0=1", "--", "-x.awl"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"A0.0=1", "M127.7=1", "passes=1 steps=2"}));
  r = RunCommand(Omrix({"check", "--", "-x.awl", "-bad.awl"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"-bad.awl:1: error 4: Operation unknown", "  UQ0.0"}));
  r = RunCommand(Omrix({"test", "--", "-x.test"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, Lines({"PASS on", "1 passed, 0 failed"}));
  // Before the --, a name that begins with - is an option; and -- is never the value of one.
  r = RunCommand(Omrix({"run", "-x.awl"}), dir.path());
  EXPECT_EQ(r.err, "omrix run: unknown option -x.awl\nTry 'omrix run --help'.\n");
  r = RunCommand(Omrix({"run", "--vcd", "--", "-x.awl"}), dir.path());
  EXPECT_EQ(r.err, "omrix run: --vcd needs a value\nTry 'omrix run --help'.\n");
}

// A slip of the finger in a command's name is caught, unless a file of that name is the list to load; a
// word like no command is a list, as it always was.
TEST(CommandLineE2e, AnUnknownCommandCloseToAKnownOneSaysSo) {
  e2e::TempDir dir;
  const struct {
    const char* arg;
    const char* says;
  } cases[] = {
      {"chek", "omrix: unknown command 'chek' (did you mean 'check'?)\nTry 'omrix --help'.\n"},
      {"tset", "omrix: unknown command 'tset' (did you mean 'test'?)\nTry 'omrix --help'.\n"},
      {"rnu", "omrix: unknown command 'rnu' (did you mean 'run'?)\nTry 'omrix --help'.\n"},
      {"checks", "omrix: unknown command 'checks' (did you mean 'check'?)\nTry 'omrix --help'.\n"},
  };
  for (const auto& c : cases) {
    const auto r = RunCommand(Omrix({c.arg, "latch.awl"}), dir.path());
    EXPECT_EQ(r.status, 2) << c.arg;
    EXPECT_EQ(r.err, c.says);
    EXPECT_EQ(r.out, "");
  }
  // The interactive program, which has no terminal here.
  const std::string no_terminal = "omrix: no terminal to run in";
  dir.Write("chek", "BE\n");
  for (const char* list : {"chek", "latch", "tests.awl"}) {
    const auto r = RunCommand(Omrix({list}), dir.path());
    EXPECT_EQ(r.status, 2) << list;
    EXPECT_EQ(r.err.rfind(no_terminal, 0), 0u) << list << ": " << r.err;
  }
}

TEST(CommandLineE2e, CheckPrintsEachFaultWhereAnEditorJumpsTo) {
  e2e::TempDir dir;
  dir.Write("good.awl", "UE0.0\r\n=A0.0\r\nBE\r\n");
  // A repeated line, a blank inside a line, a segment over its maximum, an operand after "BE", a line of
  // control bytes, and no "BE" at the end: the check goes on after each fault as if the line were not there,
  // so the line after the refused repeat is judged against the first "UE0.0".
  dir.Write("bad.awl", std::string("UE0.0\nUE0.0\nU E1.0\nUE32.0\nBE1\n\x1b[2J\a\n=A0.0\nUE0.0\n"));
  auto r = RunCommand(Omrix({"check", "good.awl", "bad.awl"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({
                       "bad.awl:2: error 1: Last 2 actual instruction ???",
                       "  UE0.0",
                       "  hint: the same instruction as line 1: a list never has one twice in a row",
                       "bad.awl:3: error 4: Operation unknown",
                       "  U E1.0",
                       "  hint: the line has blanks between its parts; write it as UE1.0",
                       "bad.awl:4: error 10: Segment/BitNo over Maximum",
                       "  UE32.0",
                       "bad.awl:5: error 5: Operand u/o Segm./BitNo not ok",
                       "  BE1",
                       "bad.awl:6: error 4: Operation unknown",
                       "  \\x1b[2J\\x07",
                       "bad.awl:8: error: the list does not end with BE",
                   }));
  EXPECT_EQ(r.err, "");
  // A year is four digits: a segment under the least of its kind is said to be so.
  dir.Write("year.awl", "UYY999\nUYY10000\nBE\n");
  r = RunCommand(Omrix({"check", "year.awl"}), dir.path());
  EXPECT_EQ(r.out, Lines({"year.awl:1: error 10: Segment under Minimum", "  UYY999",
                          "year.awl:2: error 10: Segment/BitNo over Maximum", "  UYY10000"}));
  r = RunCommand(Omrix({"check", "good.awl", kExamples + "traffic.awl"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

TEST(CommandLineE2e, CheckSaysWhyAFileCannotBeRead) {
  e2e::TempDir dir;
  std::string long_list;
  for (int i = 0; i < 512; ++i) long_list += "UE0." + std::to_string(i % 2) + "\n";
  dir.Write("long.awl", long_list + "BE\n");
  dir.Write("empty.awl", "");
  mkdir(dir.File("folder.awl").c_str(), 0755);
  mkfifo(dir.File("pipe.awl").c_str(), 0644);
  // A file that claims no size and reads on without end is refused by its bytes.
  const auto r = RunCommand(
      Omrix({"check", "missing.awl", "folder.awl", "pipe.awl", "long.awl", "empty.awl", "/proc/self/pagemap"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({
                       "missing.awl: not found",
                       "folder.awl: is a directory",
                       "pipe.awl: is not a plain file",
                       "long.awl: has more than 512 lines",
                       "empty.awl:1: error: the list does not end with BE",
                       "  hint: the file is empty: a list is an instruction a line, and its last line is BE",
                       "/proc/self/pagemap: has more than 4194304 bytes",
                   }));
}

// A usage error: one line of reason and one hint at the usage, on standard error; nothing else happens.
TEST(CommandLineE2e, UsageErrorsSayWhyAndGiveAHint) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"check"}, "omrix check: no list to check"},
      {{"check", "--fast", "latch.awl"}, "omrix check: unknown option --fast"},
      {{"run"}, "omrix run: no list to run"},
      {{"run", "latch.awl", "latch.awl"}, "omrix run: one list at a time: latch.awl and latch.awl"},
      {{"run", "latch.awl", "--speed", "0"}, "omrix run: --speed: 0 is too small (at least 1)"},
      {{"run", "latch.awl", "--speed=101"}, "omrix run: --speed: 101 is too big (at most 100)"},
      {{"run", "latch.awl", "--speed"}, "omrix run: --speed needs a value"},
      {{"run", "latch.awl", "--passes", "-3"}, "omrix run: --passes: -3 is too small (at least 1)"},
      {{"run", "latch.awl", "--speed", "-5"}, "omrix run: --speed: -5 is too small (at least 1)"},
      {{"run", "latch.awl", "--seed", "-1"}, "omrix run: --seed: -1 is too small (at least 0)"},
      {{"--history", "-1"}, "omrix: --history: -1 is too small (at least 0)"},
      {{"run", "latch.awl", "--passes", "0"}, "omrix run: --passes: 0 is too small (at least 1)"},
      {{"run", "latch.awl", "--steps=0"}, "omrix run: --steps: 0 is too small (at least 1)"},
      {{"run", "latch.awl", "--passes", "2", "--steps", "4"},
       "omrix run: --passes, --steps and --time cannot be given together"},
      {{"run", "latch.awl", "--time", "1s", "--steps", "4"},
       "omrix run: --passes, --steps and --time cannot be given together"},
      {{"run", "latch.awl", "--time", "2.5"}, "omrix run: --time: '2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h"},
      {{"run", "latch.awl", "--time=0ms"}, "omrix run: --time: 0ms is too short (more than 0)"},
      {{"run", "latch.awl", "--steps", "99999999999999999999"},
       "omrix run: --steps: 99999999999999999999 is too big (at most 4611686018427387904)"},
      {{"run", "latch.awl", "--set", "E32.0=1"}, "omrix run: --set: 'E32.0': 32 is out of range for inputs (0 to 31)"},
      {{"run", "latch.awl", "--set", "E0.8=1"}, "omrix run: --set: 'E0.8': bit 8 is out of range (0 to 7)"},
      {{"run", "latch.awl", "--set", "E0.0=2"}, "omrix run: --set E0.0: the value 2 is too big (at most 1)"},
      {{"run", "latch.awl", "--set", "EB0=256"}, "omrix run: --set EB0: the value 256 is too big (at most 255)"},
      {{"run", "latch.awl", "--set", "T64=1"}, "omrix run: --set: 'T64': 64 is out of range for timers (0 to 63)"},
      {{"run", "latch.awl", "--set", "Z1=1000"}, "omrix run: --set Z1: the value 1000 is too big (at most 999)"},
      {{"run", "latch.awl", "--set", "Q1=1"},
       "omrix run: --set: 'Q1' is not an operand (E, A, M with segment.bit, EB, AB, MB with a segment, T or Z with a "
       "number)"},
      {{"run", "latch.awl", "--set", "E0.0"}, "omrix run: --set: 'E0.0' is not OPERAND=VALUE"},
      {{"run", "latch.awl", "--clock", "2026-02-30 08:00:00"},
       "omrix run: --clock: '2026-02-30 08:00:00' has no day 30 in its month"},
      {{"run", "latch.awl", "--clock", "2026-01-05"},
       "omrix run: --clock: '2026-01-05' is not a date and time of the form \"YYYY-MM-DD HH:MM:SS\""},
      {{"run", "latch.awl", "--clock", "2026-01-05 24:00:00"},
       "omrix run: --clock: '2026-01-05 24:00:00' has no such time of day"},
      {{"run", "latch.awl", "--seed", "x"}, "omrix run: --seed: 'x' is not a whole number"},
      {{"run", "latch.awl", "--max-steps", "0"}, "omrix run: --max-steps: 0 is too small (at least 1)"},
      {{"run", "latch.awl", "--set", ""}, "omrix run: --set needs OPERAND=VALUE, such as --set E0.0=1"},
      // The options several commands share say the same in each.
      {{"prove", "latch.awl", "--never", "A0.0=1", "--speed", "0"}, "omrix prove: --speed: 0 is too small (at least 1)"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "--set", "E0.0=2"},
       "omrix prove: --set E0.0: the value 2 is too big (at most 1)"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "-j0"}, "omrix prove: --jobs: 0 is too small (at least 1)"},
      {{"prove", "latch.awl", "--never", "A0.0=1", "-j-2"}, "omrix prove: --jobs: -2 is too small (at least 1)"},
      {{"test", "x.test", "--jobs", "1025"}, "omrix test: --jobs: 1025 is too big (at most 1024)"},
      {{"test", "x.test", "--max-steps", "0"}, "omrix test: --max-steps: 0 is too small (at least 1)"},
      {{"test", "x.test", "--max-states", "0"}, "omrix test: --max-states: 0 is too small (at least 1)"},
      {{"run", "latch.awl", "--vcd="}, "omrix run: --vcd needs a file name"},
      {{"run", "latch.awl", "--colour"}, "omrix run: unknown option --colour"},
      {{"run", "latch.awl", "--sped=50"}, "omrix run: unknown option --sped (did you mean --speed?)"},
      {{"run", "latch.awl", "--print=yes"}, "omrix run: --print takes no value"},
      {{"--colour"}, "omrix: unknown option --colour"},
      {{"--verison"}, "omrix: unknown option --verison (did you mean --version?)"},
      {{"latch.awl", "latch.awl"}, "omrix: one list at a time"},
  };
  for (const auto& c : cases) {
    const auto r = RunCommand(Omrix(c.args), dir.path());
    const std::string program = std::string(c.reason).substr(0, std::string(c.reason).find(':'));
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.out, "") << c.reason;
    EXPECT_EQ(r.err, std::string(c.reason) + "\nTry '" + program + " --help'.\n");
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"latch.awl"}) << "a usage error writes nothing";
}

// The options that take the words of the scenario language take and refuse the same texts as its commands,
// with the same reasons after their names: --until as expect, the goals of omrix prove as a prove block's,
// --free and --fix as its free and fix, --set as set. Blanks and tabs part the words, a comma none.
TEST(CommandLineE2e, OptionsReadTheWordsOfTheScenarioLanguageAsItsCommandsDo) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  enum Words { kConditions, kAssignments, kInputs };
  const struct {
    const char* option;
    std::vector<std::string> before;  // the command line before the option
    const char* command;              // the command of a scenario file that reads the same words
    const char* scenario;             // the scenario file, its words where @ stands
    Words words;
  } readers[] = {
      {"--until", {"run", "latch.awl", "--steps", "10"}, "expect", "list latch.awl\ntest \"t\"\n  pass\n  expect @\n", kConditions},
      {"--never", {"prove", "latch.awl"}, "never", "list latch.awl\nprove \"p\"\n  never @\n", kConditions},
      {"--always", {"prove", "latch.awl"}, "always", "list latch.awl\nprove \"p\"\n  always @\n", kConditions},
      {"--reach", {"prove", "latch.awl"}, "reach", "list latch.awl\nprove \"p\"\n  reach @\n", kConditions},
      {"--set", {"run", "latch.awl"}, "set", "list latch.awl\ntest \"t\"\n  set @\n  pass\n", kAssignments},
      {"--fix", {"prove", "latch.awl", "--never", "A0.0=1"}, "fix",
       "list latch.awl\nprove \"p\"\n  fix @\n  never A0.0=1\n", kAssignments},
      {"--free", {"prove", "latch.awl", "--never", "A0.0=1"}, "free",
       "list latch.awl\nprove \"p\"\n  free @\n  never A0.0=1\n", kInputs},
  };
  const struct {
    Words words;
    const char* text;
    const char* refused;  // what follows the name of the option or the command; empty: taken
  } cases[] = {
      {kConditions, "A0.0=1 A0.1=0", ""},
      {kConditions, " A0.0=1\tA0.1=0 ", ""},
      {kConditions, "A0.0=1,A0.1=0", ": 'A0.0=1,A0.1=0' holds a comma: words stand apart at blanks, as A0.0=1 A0.1=0"},
      {kConditions, "A0.0=1,", ": 'A0.0=1,' holds a comma: words stand apart at blanks, as A0.0=1"},
      {kConditions, "A0.0=2", " A0.0: the value 2 is too big (at most 1)"},
      {kConditions, "A0.0",
       ": 'A0.0' is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >="},
      {kAssignments, "E0.0=1\tE0.1=0", ""},
      {kAssignments, "E0.0=1,E0.1=0", ": 'E0.0=1,E0.1=0' holds a comma: words stand apart at blanks, as E0.0=1 E0.1=0"},
      {kAssignments, "E0.0=2", " E0.0: the value 2 is too big (at most 1)"},
      {kAssignments, "E0.0", ": 'E0.0' is not OPERAND=VALUE"},
      {kInputs, "E0.0 E0.1", ""},
      {kInputs, "E0.0,E0.1", ": 'E0.0,E0.1' holds a comma: words stand apart at blanks, as E0.0 E0.1"},
      {kInputs, "A0.0", ": 'A0.0' is not an input (free takes inputs such as E0.0 or EB0)"},
  };
  for (const auto& reader : readers) {
    for (const auto& c : cases) {
      if (c.words != reader.words) continue;
      SCOPED_TRACE(std::string(reader.option) + " '" + c.text + "'");
      std::vector<std::string> args = reader.before;
      args.insert(args.end(), {reader.option, c.text});
      const auto given = RunCommand(Omrix(args), dir.path());
      std::string scenario = reader.scenario;
      scenario.replace(scenario.find('@'), 1, c.text);
      dir.Write("x.test", scenario);
      const auto written = RunCommand(Omrix({"test", "x.test"}), dir.path());
      if (std::string(c.refused).empty()) {
        EXPECT_NE(given.status, 2) << given.err;
        EXPECT_NE(written.status, 2) << written.out;
        continue;
      }
      // "omrix run: --until A0.0: ..." and "x.test:4: expect A0.0: ...".
      const std::string command_line = "omrix " + args[0] + ": " + reader.option + c.refused + "\n";
      EXPECT_EQ(given.err.substr(0, given.err.find('\n') + 1), command_line);
      const std::string first = written.out.substr(0, written.out.find('\n') + 1);
      const size_t at = first.find(": ");
      ASSERT_NE(at, std::string::npos) << first;
      EXPECT_EQ(first.substr(at + 2), reader.command + std::string(c.refused) + "\n");
    }
  }
}

// What is not 0 at the end, for the ways a run can be asked for.
TEST(CommandLineE2e, RunPrintsWhatIsNotZeroAtTheEnd) {
  e2e::TempDir dir;
  // The clock operands compare with the virtual clock: from 2026-01-05 08:00:00, a Monday, nothing is
  // below, from 2026-03-05 09:00:00, a Thursday, all three are.
  dir.Write("clock.awl", "UDH8\nUYM2\n=A0.1\nUDH8\n=A0.0\nUDW3\n=A0.2\nBE\n");
  dir.Write("count.awl", "UE0.0\nZVZ3\nUE0.1\nLKT5.2\nSIT2\nBE\n");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> out;
  } cases[] = {
      {{"run", kExamples + "latch.awl"}, {"M127.7=1", "passes=1 steps=4"}},
      {{"run", kExamples + "latch.awl", "--set", "E0.0=1", "--passes", "2"}, {"A0.0=1", "M127.5=1", "passes=2 steps=8"}},
      {{"run", kExamples + "latch.awl", "--set", "E0.0=1", "--steps", "9"}, {"A0.0=1", "M127.5=1", "passes=2 steps=9"}},
      // At the end of a pass the next pass has not started: the timer shows its start value of this pass.
      {{"run", "count.awl", "--set", "EB0=3", "--passes", "7"}, {"M127.5=1", "M127.7=1", "T2=5", "Z3=7", "passes=7 steps=35"}},
      // Without E0.1 nothing is loaded and nothing started: the timer only counts down, once a pass.
      {{"run", "count.awl", "--set", "Z3=998", "--set", "T2=9", "--set=E0.0=1", "--passes", "4"},
       {"T2=5", "Z3=999", "passes=4 steps=20"}},
      // Several in one value, apart at blanks, as a scenario's set has them.
      {{"run", "count.awl", "--set", " Z3=998 \tT2=9", "--set=E0.0=1", "--passes", "4"}, {"T2=5", "Z3=999", "passes=4 steps=20"}},
      {{"run", "clock.awl"}, {"M127.7=1", "passes=1 steps=7"}},
      {{"run", "clock.awl", "--clock", "2026-03-05 09:00:00"}, {"A0.0=1", "A0.1=1", "A0.2=1", "M127.7=1", "passes=1 steps=7"}},
      // Ten thousand steps are a virtual second at speed 100, a hundred at speed 1. The clock is read at the
      // start of a pass: the pass that starts in step 10004 at 08:00:01.0003 sees the new second, the one
      // that starts in step 9997 does not; at speed 1 the pass that starts in step 106, 1.05 s in, does.
      {{"run", "clock.awl", "--steps", "10001"}, {"passes=1428 steps=10001"}},
      {{"run", "clock.awl", "--steps", "10010"}, {"M127.6=1", "M127.7=1", "passes=1429 steps=10010"}},
      {{"run", "clock.awl", "--steps", "101", "--speed", "1"}, {"M127.5=1", "passes=14 steps=101"}},
      {{"run", "clock.awl", "--steps", "110", "--speed", "1"}, {"M127.5=1", "M127.6=1", "M127.7=1", "passes=15 steps=110"}},
      // Whole passes until at least that much virtual time has passed: the pass that ends after step 10003
      // is the first to end at or after a second, and the new second comes with the next pass.
      {{"run", "clock.awl", "--time", "1s"}, {"M127.7=1", "passes=1429 steps=10003"}},
      {{"run", "clock.awl", "--time", "1.05s", "--speed", "1"}, {"M127.5=1", "M127.7=1", "passes=15 steps=105"}},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const auto r = RunCommand(Omrix(c.args), dir.path());
    EXPECT_EQ(r.status, 0) << shown << r.err;
    EXPECT_EQ(r.out, Lines(c.out)) << shown;
    EXPECT_EQ(r.err, "") << shown;
  }
}

// The random marker follows the seed: the same seed gives the same run, other seeds other runs.
TEST(CommandLineE2e, RunIsTheSameForTheSameSeed) {
  e2e::TempDir dir;
  dir.Write("coin.awl", "UM127.5\nZVZ1\nBE\n");
  auto counted = [&](const std::string& seed) {
    return RunCommand(Omrix({"run", "coin.awl", "--passes", "1000", "--seed", seed}), dir.path()).out;
  };
  const std::string first = counted("1");
  EXPECT_EQ(counted("1"), first);
  EXPECT_EQ(counted(""), "");  // no seed at all is a usage error, with nothing on the output
  EXPECT_NE(counted("2"), first);
  EXPECT_NE(counted("18446744073709551"), first);
  EXPECT_NE(first.find("Z1="), std::string::npos);
}

TEST(CommandLineE2e, RunPrintWritesThePrinterBytesRaw) {
  const auto r = RunCommand(Omrix({"run", kExamples + "printer.awl", "--set", "EB0=129", "--passes", "3", "--print"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "\x81");  // once: the byte does not change after the first pass
  EXPECT_NE(r.err.find("passes=3 steps=54"), std::string::npos) << r.err;
  // Without --print the bytes go nowhere: no PRN file is written.
  e2e::TempDir dir;
  const auto quiet = RunCommand(Omrix({"run", kExamples + "printer.awl", "--set", "EB0=129"}), dir.path());
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
}

TEST(CommandLineE2e, RunExitStatuses) {
  e2e::TempDir dir;
  dir.Write("halt.awl", "ONE0.0\nSM127.2\nBE\n");
  dir.Write("alone.awl", "BE\n");
  dir.Write("bad.awl", "UE0.0\nUX0.0\nBE\n");
  // The halt marker ends the run at the block end of pass 1: what was asked beyond it is said to be cut.
  const struct {
    std::vector<std::string> args;
    const char* err;
  } halts[] = {
      {{"--passes", "10"}, "omrix run: halt.awl: halted at the end of pass 1 of 10\n"},
      {{"--steps", "5"}, "omrix run: halt.awl: halted at the end of pass 1, step 3 of 5\n"},
      {{"--time", "2.5s"}, "omrix run: halt.awl: halted at the end of pass 1, at 0.0003 s of 2.5s\n"},
      {{"--time", "0.3ms"}, ""},
      {{"--passes", "1"}, ""},
      {{"--steps", "3", "--max-steps", "3"}, ""},
  };
  for (const auto& h : halts) {
    std::vector<std::string> args = {"run", "halt.awl"};
    args.insert(args.end(), h.args.begin(), h.args.end());
    const auto r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, 0) << h.args[0] << " " << h.args[1];
    EXPECT_EQ(r.out, Lines({"M127.2=1", "M127.7=1", "passes=1 steps=3"})) << h.args[0];
    EXPECT_EQ(r.err, h.err);
  }

  auto r = RunCommand(Omrix({"run", kExamples + "latch.awl", "--steps", "10", "--max-steps", "5"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, Lines({"M127.7=1", "passes=1 steps=5"}));
  EXPECT_NE(r.err.find("stopped at the step limit of 5 steps (--max-steps)"), std::string::npos) << r.err;
  // The limit counts the steps that ran: one pass of the latch is 4 steps, its block end in the fifth.
  r = RunCommand(Omrix({"run", kExamples + "latch.awl", "--passes", "1", "--max-steps", "4"}));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Lines({"M127.7=1", "passes=1 steps=4"}));
  EXPECT_EQ(r.err, "");

  r = RunCommand(Omrix({"run", "alone.awl"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "omrix run: alone.awl: the list has nothing left to run after step 1\n");

  r = RunCommand(Omrix({"run", "bad.awl"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines({"bad.awl:2: error 4: Operation unknown", "  UX0.0"}));
  r = RunCommand(Omrix({"run", "missing.awl"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "missing.awl: not found\n");

  r = RunCommand(Omrix({"run", "halt.awl", "--vcd", "halt.awl/t.vcd"}), dir.path());
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "omrix run: halt.awl/t.vcd: cannot be written (Not a directory)\n");
  EXPECT_EQ(r.out, "");
}

// Output that cannot be written (a full disk behind standard output) is said by every command, its usage
// included, with status 4.
TEST(CommandLineE2e, OutputThatCannotBeWrittenIsSaid) {
  e2e::TempDir dir;
  dir.Write("bad.awl", "UX0.0\nBE\n");
  dir.Write("latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("latch.test", "list latch.awl\ntest \"t\"\n  pass\n");
  const struct {
    std::string args;
    const char* says;
  } cases[] = {
      {"check bad.awl", "omrix check: the output cannot be written\n"},
      {"run latch.awl", "omrix run: the output cannot be written\n"},
      {"test latch.test", "omrix test: the output cannot be written\n"},
      {"run --help", "omrix run: the output cannot be written\n"},
      {"--version", "omrix: the output cannot be written\n"},
  };
  for (const auto& c : cases) {
    const std::string script = "exec " + e2e::ShellQuote(kOmrix) + " " + c.args + " >/dev/full";
    const auto r = RunCommand({"sh", "-c", script}, dir.path());
    EXPECT_EQ(r.status, 4) << c.args;
    EXPECT_EQ(r.err, c.says) << c.args;
  }
}

// A signal the caller ignored stays ignored, as shells and make leave it: SIGHUP under nohup (here the
// shell's trap does what nohup does), and SIGINT in a script's background job, which the shell starts with
// it ignored. The run lives through both, writing on until it has written twice as much or has ended,
// and then ends by a SIGTERM, leaving nothing behind; had it taken either, it would have ended by it.
TEST(CommandLineE2e, ASignalTheCallerIgnoredStaysIgnored) {
  e2e::TempDir dir;
  dir.Write("loop.awl", "UE0.0\n=A0.0\nBE\n");
  const std::string written_or_ended =
      "while [ \"$(cut -d' ' -f3 /proc/$pid/stat)\" != Z ] && "
      "[ \"$(sed -n 's/^wchar: //p' /proc/$pid/io)\" -lt 2000000 ]; do sleep 0.01; done; ";
  const std::string script = "trap '' HUP; " + e2e::ShellQuote(kOmrix) +
                             " run loop.awl --steps 100000000000 --max-steps 100000000000 --vcd t.vcd & pid=$!; " +
                             e2e::WaitUntilWritten("$pid", 1000000) + "kill -HUP $pid; kill -INT $pid; " +
                             written_or_ended + "kill -TERM $pid; wait $pid; echo $?";
  const auto r = RunCommand({"sh", "-c", script}, dir.path());
  EXPECT_EQ(r.out, "143\n");
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"loop.awl"});
}

// A trace as the common viewers read it: converted to FST and back with the standard tools, every value
// is the one the run had.
TEST(CommandLineE2e, RunTraceReadsBackThroughTheStandardConverters) {
  e2e::TempDir dir;
  auto r = RunCommand(
      Omrix({"run", kExamples + "latch.awl", "--set", "E0.0=1", "--steps", "12", "--speed", "51", "--vcd", "latch.vcd"}),
      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(RunCommand({"vcd2fst", "latch.vcd", "latch.fst"}, dir.path()).status, 0);
  r = RunCommand({"fst2vcd", "latch.fst"}, dir.path());
  ASSERT_EQ(r.status, 0);
  const Trace trace = ReadTrace(r.out);
  EXPECT_EQ(ReadTrace(ReadFile(dir.File("latch.vcd"))).changes, trace.changes);

  // Speed 51: a step lasts 50 units of 100 us, and step k's changes show at 50 k.
  constexpr long kStep = 50;
  for (const char* name : {"E0_0", "E0_1", "A0_0", "M127_5", "M127_6", "M127_7", "AKKU", "line", "result"})
    EXPECT_EQ(trace.id_of.count(name), 1u) << name;
  EXPECT_EQ(trace.At("E0_0", 0), "1") << "a value set before the first step is there at time 0";
  EXPECT_EQ(trace.At("A0_0", 1 * kStep), "0");
  EXPECT_EQ(trace.At("A0_0", 2 * kStep), "1") << "set by line 2 in step 2";
  // The pass marker changes with the block end of each pass, in steps 5 and 9.
  EXPECT_EQ(trace.TimesOf("M127_7"), (std::vector<long>{0, 5 * kStep, 9 * kStep}));
  // The line about to execute after each step.
  const char* lines[] = {"1", "2", "3", "4", "5", "2", "3", "4", "5", "2", "3", "4", "5"};
  for (long k = 0; k <= 12; ++k) EXPECT_EQ(trace.At("line", k * kStep), lines[k]) << "after step " << k;
  // The run's own account of the end agrees with the trace's.
  r = RunCommand(Omrix({"run", kExamples + "latch.awl", "--set", "E0.0=1", "--steps", "12", "--speed", "51"}));
  EXPECT_EQ(r.out.find("M127.5=1") != std::string::npos, trace.At("M127_5", 12 * kStep) == "1");
  EXPECT_EQ(r.out.find("M127.7=1") != std::string::npos, trace.At("M127_7", 12 * kStep) == "1");
}

// A step k is at time k x (101 - speed) in every trace, whether the run stops at the end of its pass or
// goes on: the first pass of a run of one pass is the first pass of a run of three, read back through the
// converters the common viewers use, and no signal changes twice under one time stamp.
TEST(CommandLineE2e, TheLastPassOfATraceEndsAtItsTrueTime) {
  e2e::TempDir dir;
  for (const char* passes : {"1", "3"}) {
    const std::string vcd = std::string("p") + passes + ".vcd", fst = std::string("p") + passes + ".fst";
    ASSERT_EQ(RunCommand(Omrix({"run", kExamples + "latch.awl", "--set", "E0.0=1", "--passes", passes, "--speed", "91",
                                "--vcd", vcd}),
                         dir.path())
                  .status,
              0);
    ASSERT_EQ(RunCommand({"vcd2fst", vcd, fst}, dir.path()).status, 0);
    EXPECT_EQ(e2e::ChangedTwiceAtOnce(ReadFile(dir.File(vcd))), std::vector<std::string>{}) << vcd;
  }
  const Trace one = ReadTrace(RunCommand({"fst2vcd", "p1.fst"}, dir.path()).out);
  const Trace three = ReadTrace(RunCommand({"fst2vcd", "p3.fst"}, dir.path()).out);
  // Speed 91: a step lasts 10 units. The block end of pass 1 runs in step 5, at 50, in both.
  constexpr long kStep = 10;
  EXPECT_EQ(one.TimesOf("M127_7"), (std::vector<long>{0, 5 * kStep}));
  EXPECT_EQ(one.TimesOf("line").back(), 5 * kStep);
  for (const auto& [name, id] : one.id_of) {
    for (long t = 0; t < 5 * kStep; t += kStep) EXPECT_EQ(one.At(name, t), three.At(name, t)) << name << " at " << t;
  }
  // At the end of pass 1 the block end's work is done: its markers as in the longer run, and line 1 about
  // to run, where the longer run has run it.
  for (const char* name : {"M127_5", "M127_6", "M127_7", "A0_0"})
    EXPECT_EQ(one.At(name, 5 * kStep), three.At(name, 5 * kStep)) << name;
  EXPECT_EQ(one.At("line", 4 * kStep), "5");
  EXPECT_EQ(one.At("line", 5 * kStep), "1");
  EXPECT_EQ(three.At("line", 5 * kStep), "2");
}

// "omrix LIST.awl": the list is loaded at start with the loader's messages, then the menu, and "2" starts
// its simulation at once.
TEST(CommandLineE2e, AListNamedAtStartIsLoadedBeforeTheMenu) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "UE0.0\r\nSA0.0\r\nUE0.1\r\nRA0.0\r\nBE\r\n");
  e2e::Tmux tmux(e2e::ShellQuote(kOmrix) + " latch.awl", dir.path());
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), " Reading latch.awl...");
  tmux.Type(" ");
  ASSERT_TRUE(tmux.WaitForRow(1, "1=Read AWL")) << tmux.Screen();
  tmux.Type("2");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("   E=Single Step")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitForRow(6, "[-----] T 1 [-----] |    1|U  E   0.0| | |")) << tmux.Screen();
}

// After -- a name that begins with - is the list to load at start.
TEST(CommandLineE2e, AListWhoseNameBeginsWithADashIsNamedAfterTwoDashes) {
  e2e::TempDir dir;
  dir.Write("-latch.awl", "UE0.0\r\nSA0.0\r\nUE0.1\r\nRA0.0\r\nBE\r\n");
  e2e::Tmux tmux(e2e::ShellQuote(kOmrix) + " -- -latch.awl", dir.path());
  ASSERT_TRUE(tmux.WaitForRow(25, " Instruction list was processed...")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), " Reading -latch.awl...");
}

}  // namespace
