// omrix test against a class of lists, as a teacher runs it on a folder of lists: some pass, some fail, some
// do not load. What it prints, its matrix read back as a spreadsheet reads CSV (Python's csv module), its
// JUnit report through xmllint and the schema CI servers use, and the same for any number of threads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

using e2e::Lines;
using e2e::RunCommand;

// omrix with these arguments in a terminal's default width, whatever COLUMNS the tests run with: the
// matrix fits that width.
std::vector<std::string> Omrix(std::vector<std::string> args) { return e2e::OmrixInWidth(80, std::move(args)); }

const std::string kSchema = std::string(SOURCE_DIR) + "/tests/e2e/junit.xsd";

// Two tests a latch must pass; a list that forgets the reset fails the second, one that copies E0.0
// fails the first's hold.
constexpr const char* kScenario =
    "list nowhere.awl   # each list of the class takes its place\n"
    "test \"E0.0 sets A0.0, and it stays\"\n"
    "  pulse E0.0 for 1ms\n"
    "  hold A0.0=1 for 5ms\n"
    "test \"E0.1 resets it\"\n"
    "  set E0.0=1\n"
    "  pass\n"
    "  set E0.0=0 E0.1=1\n"
    "  pass\n"
    "  expect A0.0=0\n";

// The class: a folder of lists with what lies about in such a folder, which is no list.
void WriteClass(const e2e::TempDir& dir) {
  for (const char* sub : {"class", "class/group b", "class/.git", "elsewhere"}) mkdir(dir.File(sub).c_str(), 0755);
  dir.Write("class/anna.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("class/bert.awl", "UE0.0\nUQ1\nSA0.0\nBE\n");
  dir.Write("class/group b/carl.awl", "UE0.0\n=A0.0\nBE\n");
  dir.Write("class/dora.awl", "UE0.0\nSA0.0\nBE\n");
  dir.Write("class/empty.awl", "");
  dir.Write("class/.draft.awl", "frob\n");
  dir.Write("class/.git/x.awl", "frob\n");
  dir.Write("class/notes.txt", "frob\n");
  dir.Write("elsewhere/loop.awl", "frob\n");
  symlink("../elsewhere", dir.File("class/link").c_str());
  dir.Write("latch.test", kScenario);
}

const std::vector<std::string> kClassOutput = {
    "LIST class/anna.awl",
    "PASS E0.0 sets A0.0, and it stays",
    "PASS E0.1 resets it",
    "LIST class/bert.awl",
    "class/bert.awl:2: error 4: Operation unknown",
    "  UQ1",
    "LIST class/dora.awl",
    "PASS E0.0 sets A0.0, and it stays",
    "FAIL E0.1 resets it",
    "latch.test:10: expect A0.0=0 failed at 0.0004 s, the end of pass 2 (step 4): A0.0 is 1, last written by line 2 "
    "\"SA0.0\"",
    "LIST class/empty.awl",
    "class/empty.awl:1: error: the list does not end with BE",
    "  hint: the file is empty: a list is an instruction a line, and its last line is BE",
    "LIST class/group b/carl.awl",
    "FAIL E0.0 sets A0.0, and it stays",
    "latch.test:4: hold A0.0=1 failed at 0.0012 s, the end of pass 6 (step 12): A0.0 is 0, last written by line 2 "
    "\"=A0.0\"",
    "PASS E0.1 resets it",
    "",
    "Tests:",
    "  1  E0.0 sets A0.0, and it stays",
    "  2  E0.1 resets it",
    "List                    1    2     Passed",
    "class/anna.awl          PASS PASS  2 of 2",
    "class/bert.awl          not usable: line 2: error 4: Operation unknown",
    "class/dora.awl          PASS FAIL  1 of 2",
    "class/empty.awl         not usable: line 1: error: the list does not end with BE",
    "class/group b/carl.awl  FAIL PASS  1 of 2",
    "4 passed, 2 failed; 5 lists: 1 passed, 2 failed, 2 not usable; 2 files passed over as hidden: class/.draft.awl, "
    "class/.git/x.awl",
};

// Every list below the folder in the order of its paths, hidden files and links to folders passed over, the
// hidden lists named;
// a list that does not load is a row of its own, and the rest still run. A list that is not usable is the
// worst that happened: status 3.
TEST(ClassE2e, AFolderOfLists) {
  e2e::TempDir dir;
  WriteClass(dir);
  const auto r = RunCommand(Omrix({"test", "latch.test", "--lists", "class"}), dir.path());
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, Lines(kClassOutput));
  EXPECT_EQ(r.err, "");
  // Named one by one, as a shell expands class/*.awl after --list, or each with a --list of its own.
  const auto named = RunCommand(Omrix({"test", "--list", "class/dora.awl", "class/anna.awl", "latch.test", "--list",
                                       "class/group b/carl.awl"}),
                                dir.path());
  EXPECT_EQ(named.status, 1) << named.out;
  EXPECT_NE(named.out.find("LIST class/dora.awl\nPASS E0.0 sets A0.0, and it stays\nFAIL E0.1 resets it\n"),
            std::string::npos)
      << named.out;
  EXPECT_NE(named.out.find("\nclass/dora.awl          PASS FAIL  1 of 2\nclass/anna.awl          PASS PASS  2 of 2\n"),
            std::string::npos)
      << named.out;
  EXPECT_EQ(named.out.substr(named.out.rfind("\n", named.out.size() - 2) + 1),
            "4 passed, 2 failed; 3 lists: 1 passed, 2 failed, 0 not usable\n");
}

// A list saved in capitals is one of the class; a file whose name looks like a list's but does not end in
// .awl (an editor added .txt, a backup's ~) is passed over and named in the summary, and so is a list that
// is hidden or in a hidden folder, so that a teacher misses nobody without a word. A hidden file that is
// no list (an editor's swap file) is passed over without one.
TEST(ClassE2e, ListsInAnyCaseAndTheFilesPassedOver) {
  e2e::TempDir dir;
  for (const char* sub : {"class", "class/b", "class/.old", "class/.old/x"}) mkdir(dir.File(sub).c_str(), 0755);
  dir.Write("class/MAX.AWL", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("class/b/Eva.Awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("class/notepad.awl.txt", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("class/b/eva.awl~", "UE0.0\nBE\n");
  dir.Write("class/notes.txt", "frob\n");
  dir.Write("class/.x.awl.swp", "frob\n");
  dir.Write("class/.anna.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  dir.Write("class/.old/x/dora.awl", "UE0.0\nBE\n");
  dir.Write("class/.old/notes.txt", "frob\n");
  dir.Write("latch.test", kScenario);
  auto r = RunCommand(Omrix({"test", "latch.test", "--lists", "class"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("LIST class/MAX.AWL\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("LIST class/b/Eva.Awl\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.rfind("\n", r.out.size() - 2) + 1),
            "4 passed, 0 failed; 2 lists: 2 passed, 0 failed, 0 not usable; 2 files passed over, whose names do not "
            "end in .awl: class/b/eva.awl~, class/notepad.awl.txt; 2 files passed over as hidden: class/.anna.awl, "
            "class/.old/x/dora.awl\n");
  // Named after --list, a list in capitals is one too.
  r = RunCommand(Omrix({"test", "--list", "class/MAX.AWL", "class/b/Eva.Awl", "latch.test"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.substr(r.out.rfind("\n", r.out.size() - 2) + 1),
            "4 passed, 0 failed; 2 lists: 2 passed, 0 failed, 0 not usable\n");
  // A folder of nothing but such files holds no list, and says what it passed over.
  mkdir(dir.File("txt").c_str(), 0755);
  dir.Write("txt/anna.awl.txt", "BE\n");
  r = RunCommand(Omrix({"test", "latch.test", "--lists", "txt"}), dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "omrix test: txt: holds no list (no file whose name ends in .awl); passed over: txt/anna.awl.txt\n"
                   "Try 'omrix test --help'.\n");
  // Nor does one of hidden lists alone, and it says so.
  mkdir(dir.File("hid").c_str(), 0755);
  dir.Write("hid/.eva.awl", "BE\n");
  r = RunCommand(Omrix({"test", "latch.test", "--lists", "hid"}), dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "omrix test: hid: holds no list (no file whose name ends in .awl that is not hidden); passed over: "
            "hid/.eva.awl (hidden)\nTry 'omrix test --help'.\n");
}

// A malformed scenario file is reported once, before the lists, and the other files run against each.
TEST(ClassE2e, SeveralScenarioFilesAndAMalformedOne) {
  e2e::TempDir dir;
  WriteClass(dir);
  dir.Write("on.test", "test \"on\"\n  set E0.0=1\n  pass\n  expect A0.0=1\n");
  dir.Write("bad.test", "test \"t\"\n  frob\n");
  const auto r =
      RunCommand(Omrix({"test", "latch.test", "bad.test", "on.test", "--list", "class/anna.awl", "class/dora.awl"}),
                 dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.substr(0, r.out.find("LIST class/dora.awl")),
            Lines({"bad.test:2: unknown command 'frob' (one of list, speed, clock, seed, test, set, pulse, pass, step, "
                   "expect, hold, until, prove, free, fix, always, never, reach, within)",
                   "LIST class/anna.awl", "PASS latch.test: E0.0 sets A0.0, and it stays", "PASS latch.test: E0.1 resets it",
                   "PASS on.test: on"}));
  EXPECT_NE(r.out.find("  3  on.test: on\nList            1    2    3     Passed\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(r.out.rfind("\n", r.out.size() - 2) + 1),
            "5 passed, 1 failed; 2 lists: 1 passed, 1 failed, 0 not usable; 1 scenario file not run (1 malformed: "
            "bad.test)\n");
}

// What xmllint finds at an XPath, without the line end it adds.
std::string XPath(const std::string& dir, const std::string& path) {
  std::string found = RunCommand({"xmllint", "--xpath", path, "report.xml"}, dir).out;
  if (!found.empty() && found.back() == '\n') found.pop_back();
  return found;
}

// The matrix for a spreadsheet, read by Python's csv module, which refuses what RFC 4180 does not allow; a
// testsuite a list in the JUnit report, the list's path the package of its cases.
TEST(ClassE2e, TheMatrixAsCsvAndTheReport) {
  e2e::TempDir dir;
  WriteClass(dir);
  // A name with what CSV quotes, and one a spreadsheet would take for a formula (a list not there).
  dir.Write("odd.test", "test \"=1+1\"\n  pass\ntest \"a, b; c\"\n  pass\n");
  auto r = RunCommand(Omrix({"test", "latch.test", "odd.test", "--list", "=1+1.awl", "--lists", "class", "--csv",
                             "class.csv", "--junit", "report.xml"}),
                      dir.path());
  EXPECT_EQ(r.status, 3);
  const char* read_back =
      "import csv, sys\n"
      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
      "    for row in csv.reader(f, strict=True):\n"
      "        print('|'.join(row))\n";
  const auto csv = RunCommand({"python3", "-c", read_back, "class.csv"}, dir.path());
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, Lines({"list|latch.test: E0.0 sets A0.0, and it stays|latch.test: E0.1 resets it|odd.test: =1+1|"
                            "odd.test: a, b; c|passed|failed|not usable|warnings",
                            "'=1+1.awl|||||||not found|",
                            "class/anna.awl|PASS|PASS|PASS|PASS|4|0||",
                            "class/bert.awl|||||||line 2: error 4: Operation unknown|",
                            "class/dora.awl|PASS|FAIL|PASS|PASS|3|1||",
                            "class/empty.awl|||||||line 1: error: the list does not end with BE|",
                            "class/group b/carl.awl|FAIL|PASS|PASS|PASS|3|1||"}));
  EXPECT_NE(dir.Read("class.csv").find("\"odd.test: a, b; c\""), std::string::npos) << "quoted for its comma";
  EXPECT_EQ(dir.Read("class.csv").find('\n'), dir.Read("class.csv").find("\r\n") + 1) << "CR LF line ends";

  const auto valid = RunCommand({"xmllint", "--noout", "--schema", kSchema, "report.xml"}, dir.path());
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_EQ(XPath(dir.path(), "count(/testsuites/testsuite)"), "6");
  EXPECT_EQ(XPath(dir.path(), "string(/testsuites/@tests)"), "15");
  EXPECT_EQ(XPath(dir.path(), "string(/testsuites/@failures)"), "2");
  EXPECT_EQ(XPath(dir.path(), "string(/testsuites/@errors)"), "3");
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[6]/@name)"), "class/group b/carl.awl");
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[6]/testcase[1]/@classname)"), "class_group b_carl.latch");
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[6]/testcase[3]/@classname)"), "class_group b_carl.odd");
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[6]/testcase[1]/failure/@message)"), kClassOutput[15]);
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[3]/testcase/@name)"), "class/bert.awl");
  EXPECT_EQ(XPath(dir.path(), "string(//testsuite[3]/testcase/error/@message)"),
            "class/bert.awl:2: error 4: Operation unknown");

  // The coverage of the class: a record a list that ran.
  r = RunCommand(Omrix({"test", "latch.test", "--lists", "class", "--coverage", "class.info"}), dir.path());
  const auto records = RunCommand({"grep", "^SF:", "class.info"}, dir.path());
  EXPECT_EQ(records.out, Lines({"SF:class/anna.awl", "SF:class/dora.awl", "SF:class/group b/carl.awl"}));
}

// The jobs of a class are tests against lists on the one queue: the output, the matrix, the CSV, the
// report (but for its times) and the traces, each list's in a directory of its own, are the same for any
// number of threads.
TEST(ClassE2e, TheSameOnAnyNumberOfThreads) {
  e2e::TempDir dir;
  WriteClass(dir);
  dir.Write("long.test", "test \"long\"\n  set E0.0=1\n  hold A0.0=1 for 20s\n");
  auto run = [&](const std::string& jobs, const std::string& name) {
    const auto r = RunCommand(Omrix({"test", "latch.test", "long.test", "--lists", "class", "-j", jobs, "--csv",
                                     name + ".csv", "--junit", name + ".xml", "--vcd-dir", name}),
                              dir.path());
    const auto traces = RunCommand(
        {"sh", "-c", "cd " + name + " && find . -type f | sort | while read -r f; do echo \"== $f\"; cat \"$f\"; done"},
        dir.path());
    return std::vector<std::string>{std::to_string(r.status), r.out, r.err, dir.Read(name + ".csv"),
                                    std::regex_replace(dir.Read(name + ".xml"), std::regex("time=\"[0-9.]+\""), ""),
                                    traces.out};
  };
  const auto one = run("1", "one");
  EXPECT_EQ(one[0], "3");
  EXPECT_EQ(dir.Entries("one/class"), (std::vector<std::string>{"anna", "dora", "group b"}));
  EXPECT_EQ(dir.Entries("one/class/anna"), (std::vector<std::string>{"latch.1.vcd", "latch.2.vcd", "long.1.vcd"}));
  for (const char* jobs : {"4", "16"}) {
    const auto many = run(jobs, std::string("many") + jobs);
    for (size_t i = 0; i + 1 < one.size(); ++i) EXPECT_EQ(many[i], one[i]) << jobs << " " << i;
    EXPECT_TRUE(many.back() == one.back()) << jobs;  // megabytes: no diff shown
  }
}

// A prove block of a class is proved against each list, a job beside the tests: a column of the matrix like
// any test, and the run a counterexample replays written below the list's place, naming that list, so that
// omrix test fails it again. A list that passes has no directory of its own below --counterexample-dir or
// --svg-dir, so that a teacher finds there only the lists that failed.
TEST(ClassE2e, AProveBlockAgainstEachList) {
  e2e::TempDir dir;
  WriteClass(dir);
  dir.Write("reset.test",
            "prove \"the reset wins at the end of every pass\"\n"
            "  free E0.0 E0.1\n"
            "  never A0.0=1 E0.1=1\n"
            "  within 1s\n");
  const auto r = RunCommand(
      Omrix({"test", "latch.test", "reset.test", "--lists", "class", "--counterexample-dir", "found", "--svg-dir", "charts"}),
      dir.path());
  EXPECT_EQ(r.status, 3);
  const std::string dora = "reset.test:3: never A0.0=1 E0.1=1 failed at 0.0002 s, the end of pass 1 (step 2): A0.0 is 1, "
                           "last written by line 2 \"SA0.0\"; E0.1 is 1, last set by reset.test:2; inputs from pass 1: "
                           "E0.0=1 E0.1=1";
  EXPECT_NE(r.out.find("LIST class/anna.awl\nPASS latch.test: E0.0 sets A0.0, and it stays\nPASS latch.test: E0.1 resets "
                       "it\nPASS reset.test: the reset wins at the end of every pass\n  reset.test:3: never A0.0=1 "
                       "E0.1=1: proved for every input sequence (2 states, all reached within 1 pass)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAIL reset.test: the reset wins at the end of every pass\n" + dora + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  3  reset.test: the reset wins at the end of every pass\n"
                       "List                    1    2    3     Passed\n"
                       "class/anna.awl          PASS PASS PASS  3 of 3\n"
                       "class/bert.awl          not usable: line 2: error 4: Operation unknown\n"
                       "class/dora.awl          PASS FAIL FAIL  1 of 3\n"
                       "class/empty.awl         not usable: line 1: error: the list does not end with BE\n"
                       "class/group b/carl.awl  FAIL PASS FAIL  1 of 3\n"
                       "5 passed, 4 failed; 5 lists: 1 passed, 2 failed, 2 not usable; 2 files passed over as "
                       "hidden: class/.draft.awl, class/.git/x.awl\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(RunCommand({"sh", "-c", "find found -type f | sort"}, dir.path()).out,
            Lines({"found/class/dora/reset.1.test", "found/class/group b/carl/reset.1.test"}));
  EXPECT_EQ(RunCommand({"sh", "-c", "find found charts -type d | LC_ALL=C sort"}, dir.path()).out,
            Lines({"charts", "charts/class", "charts/class/dora", "charts/class/group b", "charts/class/group b/carl",
                   "found", "found/class", "found/class/dora", "found/class/group b", "found/class/group b/carl"}));
  EXPECT_NE(dir.Read("found/class/dora/reset.1.test").find("\nlist ../../../class/dora.awl\n"), std::string::npos);
  const auto replayed = RunCommand(Omrix({"test", "found/class/dora/reset.1.test"}), dir.path());
  EXPECT_EQ(replayed.status, 1);
  EXPECT_NE(replayed.out.find("found/class/dora/reset.1.test:8: expect not A0.0=1 E0.1=1 failed at 0.0002 s, the end of "
                              "pass 1 (step 2): A0.0 is 1, last written by line 2 \"SA0.0\""),
            std::string::npos)
      << replayed.out;
}

TEST(ClassE2e, MistakesOfTheCommand) {
  e2e::TempDir dir;
  WriteClass(dir);
  mkdir(dir.File("none").c_str(), 0755);
  // Each is said as a usage error is, with where to look for the usage.
  const std::string usage = "Try 'omrix test --help'.\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--csv", "m.csv"}, "omrix test: --csv writes the matrix of a class: name its lists with --list or --lists\n" + usage},
      {{"--lists="}, "omrix test: --lists needs a directory\n" + usage},
      {{"--lists", "missing"}, "omrix test: missing: not found\n" + usage},
      {{"--lists", "latch.test"}, "omrix test: latch.test: is not a directory\n" + usage},
      {{"--lists", "none"}, "omrix test: none: holds no list (no file whose name ends in .awl)\n" + usage},
      {{"--list", "class/anna.awl", "--lists", "class"}, "omrix test: class/anna.awl is given twice\n" + usage},
      {{"--list", "class/anna.awl", "./class//anna.awl"},
       "omrix test: class/anna.awl and ./class//anna.awl are one list\n" + usage},
      {{"--list", "class/anna.awl", "--list", "class/anna", "--vcd-dir", "t"},
       "omrix test: --vcd-dir: class/anna.awl and class/anna would write the same traces\n" + usage},
      // An output is no list of the class, nor any other input, found before anything runs.
      {{"--lists", "class", "--csv", "class/dora.awl"}, "omrix test: --csv class/dora.awl is a list of the class\n" + usage},
      {{"--list", "class/anna.awl", "class/dora.awl", "--junit", "./class/anna.awl"},
       "omrix test: --junit ./class/anna.awl is a list of the class (class/anna.awl)\n" + usage},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"test", "latch.test"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunCommand(Omrix(args), dir.path());
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"class", "elsewhere", "latch.test", "none"})) << "nothing written";
  EXPECT_EQ(dir.Read("class/dora.awl"), "UE0.0\nSA0.0\nBE\n");
  EXPECT_EQ(dir.Read("class/anna.awl"), "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
}

}  // namespace
