// omrix test on several threads, in this process: its output, status, JUnit report and traces are the
// same as on one thread. make tsan runs it under ThreadSanitizer, with the tests of the examples and of
// a file with failing tests side by side on four threads.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

struct Outcome {
  int status;
  std::string out;
  std::string report;                         // its times, which are wall-clock times, left out
  std::map<std::string, std::string> traces;  // by path
};

// omrix test with `args` after it, standard output caught in a file of `dir`.
Outcome OmrixTest(std::vector<std::string> args, const std::string& dir) {
  const std::string out = dir + "/out", report = dir + "/report.xml", traces = dir + "/traces";
  args.insert(args.begin(), "test");
  args.insert(args.end(), {"--junit", report, "--vcd-dir", traces});
  std::fflush(stdout);
  const int saved = dup(1);
  const int to = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(to, 1);
  close(to);
  const cli::CommandLineOutcome o = cli::RunCommandLine(args);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);

  Outcome outcome{static_cast<int>(o.status), ReadAll(out),
                  std::regex_replace(ReadAll(report), std::regex("time=\"[0-9.]+\""), "time=\"\""), {}};
  for (const auto& e : std::filesystem::recursive_directory_iterator(traces))
    if (e.is_regular_file()) outcome.traces[e.path().string()] = ReadAll(e.path().string());
  std::filesystem::remove_all(traces);
  return outcome;
}

TEST(TestsOnThreadsTest, TheSameAsOnOneThread) {
  char made[] = "/tmp/omrix-threads-XXXXXX";
  ASSERT_NE(mkdtemp(made), nullptr);
  const std::string dir = made;
  Write(dir + "/latch.awl", "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n");
  // Failing tests, a long one among them, and a file that is malformed.
  Write(dir + "/fails.test",
        "list latch.awl\n"
        "test \"holds\"\n  set E0.0=1\n  pass\n  set E0.0=0 E0.1=1\n  hold A0.0=1 for 3 passes\n  expect A0.0=1\n"
        "test \"long\"\n  set E0.0=1\n  hold A0.0=1 for 200000 passes\n  expect A0.0=0\n"
        "test \"halts never\"\n  pass 3\n  expect halted\n");
  Write(dir + "/bad.test", "list latch.awl\ntest \"t\"\n  pass 0\n");
  std::vector<std::string> files;
  for (const std::string& name : Names(EXAMPLES_DIR))
    if (name.size() > 5 && name.substr(name.size() - 5) == ".test") files.push_back(std::string(EXAMPLES_DIR) + "/" + name);
  ASSERT_GE(files.size(), 6u);
  files.insert(files.begin() + 2, {dir + "/fails.test", dir + "/bad.test"});

  std::vector<std::string> one = files, four = files;
  one.insert(one.end(), {"-j", "1"});
  four.insert(four.end(), {"--jobs", "4"});
  const Outcome sequential = OmrixTest(one, dir);
  const Outcome threaded = OmrixTest(four, dir);
  EXPECT_EQ(sequential.status, 2);
  EXPECT_NE(sequential.out.find("FAIL " + dir + "/fails.test: long\n"), std::string::npos) << sequential.out;
  EXPECT_EQ(threaded.status, sequential.status);
  EXPECT_EQ(threaded.out, sequential.out);
  EXPECT_EQ(threaded.report, sequential.report);
  EXPECT_GT(sequential.traces.size(), 20u);
  EXPECT_EQ(threaded.traces, sequential.traces);

  std::filesystem::remove_all(dir);
}

}  // namespace
