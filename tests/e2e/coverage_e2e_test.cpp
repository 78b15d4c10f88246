// omrix test --coverage and omrix run --coverage as a CI job runs them, the tracefile read back by lcov's
// own tools: genhtml renders it, and lcov sums it up as the summary does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/prefixed_lines.h"
#include "tests/support/tmux.h"
#include "tests/support/vcd_reader.h"

namespace {

using e2e::Lines;
using e2e::Omrix;
using e2e::ReadFile;
using e2e::RunCommand;
using testing_support::LinesAfter;

const std::string kOmrix = OMRIX_BIN;
const std::string kExamples = std::string(SOURCE_DIR) + "/examples";

// The file below `dir` with the name `name`, or "".
std::string FindBelow(const std::string& dir, const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.path().filename() == name) return entry.path().string();
  return "";
}

// "X of Y" as genhtml and lcov say it ("(98 of 98 lines)"), for `noun`.
std::string OfAll(const std::string& summary, const std::string& noun) {
  std::smatch m;
  if (!std::regex_search(summary, m, std::regex("\\((\\d+ of \\d+) " + noun + "\\)"))) return "none in: " + summary;
  return m[1];
}

// Every scenario file of the examples, through genhtml: it takes the file, and its pages show every line
// of a list with the count the file gives it. The summary agrees with lcov's, and standard output is what
// it is without coverage.
TEST(CoverageE2e, TheExamplesRenderedByGenhtml) {
  e2e::TempDir dir;
  std::vector<std::string> scenarios;
  for (const auto& entry : std::filesystem::directory_iterator(kExamples))
    if (entry.path().extension() == ".test") scenarios.push_back(entry.path().filename().string());
  std::sort(scenarios.begin(), scenarios.end());
  std::vector<std::string> args = {"test"};
  args.insert(args.end(), scenarios.begin(), scenarios.end());
  const auto plain = RunCommand(Omrix(args), kExamples);
  args.insert(args.end(), {"--coverage", dir.File("cov.info")});
  const auto r = RunCommand(Omrix(args), kExamples);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, plain.out);

  // A line a list, in the order of the files: "latch.awl: 5 of 5 lines run, 12 of 12 states seen".
  const std::regex line("([a-z]+\\.awl): (\\d+) of (\\d+) lines run, (\\d+) of (\\d+) states seen(; .* never changed)?");
  int lines_run = 0, lines = 0, seen = 0, states = 0;
  std::vector<std::string> lists;
  std::istringstream err(r.err);
  for (std::string text; std::getline(err, text);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(text, m, line)) << text;
    lists.push_back(m[1]);
    lines_run += std::stoi(m[2]);
    lines += std::stoi(m[3]);
    seen += std::stoi(m[4]);
    states += std::stoi(m[5]);
  }
  std::vector<std::string> expected_lists = scenarios;
  for (std::string& s : expected_lists) s.replace(s.size() - 5, 5, ".awl");
  EXPECT_EQ(lists, expected_lists);
  const std::string tracefile = ReadFile(dir.File("cov.info"));
  EXPECT_EQ(LinesAfter(tracefile, "SF:"), expected_lists);

  const auto lcov = RunCommand({"lcov", "--summary", dir.File("cov.info"), "--rc", "lcov_branch_coverage=1"});
  EXPECT_EQ(lcov.status, 0) << lcov.err;
  EXPECT_EQ(OfAll(lcov.out + lcov.err, "lines"), std::to_string(lines_run) + " of " + std::to_string(lines));
  EXPECT_EQ(OfAll(lcov.out + lcov.err, "branches"), std::to_string(seen) + " of " + std::to_string(states));

  // genhtml finds each list by its name, from the directory the tests ran in.
  const auto html = RunCommand({"genhtml", "--branch-coverage", "-o", dir.File("html"), dir.File("cov.info")}, kExamples);
  ASSERT_EQ(html.status, 0) << html.out << html.err;
  EXPECT_EQ(OfAll(html.out, "lines"), std::to_string(lines_run) + " of " + std::to_string(lines));
  const std::string page = ReadFile(FindBelow(dir.File("html"), "latch.awl.gcov.html"));
  const std::string record = tracefile.substr(tracefile.find("SF:latch.awl"));
  const std::vector<std::string> counts = LinesAfter(record.substr(0, record.find("end_of_record")), "DA:");
  std::istringstream list(ReadFile(kExamples + "/latch.awl"));
  size_t n = 0;
  for (std::string text; std::getline(list, text); ++n) {
    if (!text.empty() && text.back() == '\r') text.pop_back();  // the examples end their lines with CR LF
    ASSERT_LT(n, counts.size());
    const std::string count = counts[n].substr(counts[n].find(',') + 1);
    EXPECT_TRUE(std::regex_search(page, std::regex("lineCov\"> *" + count + " : " + text + "<"))) << text << " " << count;
  }
  EXPECT_EQ(n, counts.size());
}

constexpr const char* kList = "UE0.0\nSA0.0\nUE0.1\nRA0.0\nUE0.2\n=A0.1\nBE\n";

// Two scenario files of one list make one record, whose counts are those of the two run one by one; a
// malformed file and a list that is not usable add nothing. genhtml lists the output never changed.
TEST(CoverageE2e, FilesOfOneListAddUp) {
  e2e::TempDir dir;
  dir.Write("l.awl", kList);
  dir.Write("on.test", "list l.awl\ntest \"on\"\n  set E0.0=1\n  pass 2\n  expect A0.0=1\n");
  dir.Write("off.test", "list ./l.awl\ntest \"off\"\n  set E0.1=1\n  pass\n  expect A0.0=0\n");
  dir.Write("bad.test", "list l.awl\ntest \"t\"\n  pass 0\n");
  dir.Write("broken.awl", "UE0.0\n");
  dir.Write("broken.test", "list broken.awl\ntest \"t\"\n  pass\n");

  auto r = RunCommand(Omrix({"test", "on.test", "off.test", "bad.test", "broken.test", "--coverage", "all.info"}),
                      dir.path());
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_EQ(r.err, "l.awl: 7 of 7 lines run, 15 of 18 states seen; A0.1 never changed\n");
  const std::string all = ReadFile(dir.File("all.info"));
  EXPECT_EQ(LinesAfter(all, "SF:"), std::vector<std::string>{"l.awl"});
  EXPECT_EQ(LinesAfter(all, "FNDA:"), (std::vector<std::string>{"1,A0.0", "0,A0.1"}));

  EXPECT_EQ(RunCommand(Omrix({"test", "on.test", "--coverage", "on.info"}), dir.path()).status, 0);
  EXPECT_EQ(RunCommand(Omrix({"test", "off.test", "--coverage", "off.info"}), dir.path()).status, 0);
  const std::vector<std::string> on = LinesAfter(ReadFile(dir.File("on.info")), "DA:");
  const std::vector<std::string> off = LinesAfter(ReadFile(dir.File("off.info")), "DA:");
  const std::vector<std::string> both = LinesAfter(all, "DA:");
  ASSERT_EQ(both.size(), 7u);
  ASSERT_EQ(on.size(), 7u);
  ASSERT_EQ(off.size(), 7u);
  for (size_t i = 0; i < both.size(); ++i) {
    auto count = [](const std::string& da) { return std::stol(da.substr(da.find(',') + 1)); };
    EXPECT_EQ(count(both[i]), count(on[i]) + count(off[i])) << both[i];
  }

  const auto html = RunCommand({"genhtml", "-o", "html", "all.info"}, dir.path());
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_EQ(OfAll(html.out, "functions"), "1 of 2");
  const std::string functions = ReadFile(FindBelow(dir.File("html"), "l.awl.func.html"));
  EXPECT_TRUE(std::regex_search(functions, std::regex(">A0\\.1</a></td>\\s*<td class=\"coverFnLo\">0</td>"))) << functions;

  // Nothing ran at all: a file without records, which says so.
  r = RunCommand(Omrix({"test", "bad.test", "--coverage", "none.info"}), dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(dir.File("none.info")), "");
}

// omrix run: the same record of its one run, standard output as without coverage, also the printer bytes
// of --print; a run cut at the step limit keeps its coverage.
TEST(CoverageE2e, ARun) {
  e2e::TempDir dir;
  dir.Write("l.awl", kList);
  dir.Write("echo.awl", "ONE0.0\nSM127.0\nUE0.0\n=A0.0\nBE\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"run", "l.awl", "--set", "E0.0=1", "--passes", "3"},
           {"run", "echo.awl", "--set", "E0.0=1", "--print"},
       }) {
    const auto plain = RunCommand(Omrix(args), dir.path());
    std::vector<std::string> with = args;
    with.insert(with.end(), {"--coverage", "run.info"});
    const auto r = RunCommand(Omrix(with), dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, plain.out);
    EXPECT_EQ(r.err.substr(0, plain.err.size()), plain.err) << "what is not 0 first, with --print";
    EXPECT_EQ(LinesAfter(ReadFile(dir.File("run.info")), "SF:"), std::vector<std::string>{args[1]});
  }
  const auto r = RunCommand(Omrix({"run", "l.awl", "--passes", "3", "--max-steps", "9", "--coverage", "run.info"}),
                            dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "omrix run: l.awl: stopped at the step limit of 9 steps (--max-steps)\n"
            "l.awl: 7 of 7 lines run, 9 of 18 states seen; A0.0, A0.1 never changed\n");
  EXPECT_EQ(LinesAfter(ReadFile(dir.File("run.info")), "DA:"),
            (std::vector<std::string>{"1,2", "2,2", "3,2", "4,1", "5,1", "6,1", "7,1"}));

  for (const std::string command : {"run", "test"}) {
    const auto help = RunCommand(Omrix({command, "--help"}));
    EXPECT_NE(help.out.find("  --coverage FILE   write the coverage of the list"), std::string::npos) << help.out;
  }
}

// A file that cannot be made stops the command before anything runs.
TEST(CoverageE2e, FilesThatCannotBeWritten) {
  e2e::TempDir dir;
  dir.Write("l.awl", kList);
  dir.Write("long.test", "list l.awl\ntest \"long\"\n  pass 4000000000\n");
  for (const std::string command : {"run", "test"}) {
    const auto r = RunCommand(
        Omrix({command, command == "run" ? "l.awl" : "long.test", "--coverage", "l.awl/c.info"}), dir.path());
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "") << "nothing runs";
    EXPECT_EQ(r.err, "omrix " + command + ": l.awl/c.info: cannot be written (Not a directory)\n");
  }
}

}  // namespace
