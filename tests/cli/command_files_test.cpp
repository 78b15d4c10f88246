// The check of a command's files before it runs: an output that is an input or another output, by
// whatever name, is a usage error; one that cannot be written is refused with its reason; and the check
// makes nothing.
#include "cli/command_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

using cli::ExitStatus;

TEST(CommandFilesTest, AnOutputMayBeNoInputAndNoOtherOutput) {
  e2e::TempDir dir;
  dir.Write("latch.awl", "BE\n");
  dir.Write("latch.test", "list latch.awl\n");
  ASSERT_EQ(link(dir.File("latch.awl").c_str(), dir.File("hard.awl").c_str()), 0);
  ASSERT_EQ(symlink("latch.awl", dir.File("soft.awl").c_str()), 0);
  ASSERT_EQ(symlink("made.vcd", dir.File("dangling.vcd").c_str()), 0);
  mkdir(dir.File("sub").c_str(), 0755);
  const std::string d = dir.path() + "/";
  const cli::InputFile list{d + "latch.awl", "the list being run"};
  const cli::InputFile scenario{d + "latch.test", "the scenario file"};
  const struct Case {
    const char* what;
    std::vector<std::string> outputs;  // paths, each shown as "--o PATH" and known as "output N"
    ExitStatus status;
    std::string message;
  } cases[] = {
      {"the list itself", {d + "latch.awl"}, ExitStatus::kUsage, "--o " + d + "latch.awl is the list being run"},
      {"a hard link to it", {d + "hard.awl"}, ExitStatus::kUsage,
       "--o " + d + "hard.awl is the list being run (" + d + "latch.awl)"},
      {"a symbolic link to it", {d + "soft.awl"}, ExitStatus::kUsage,
       "--o " + d + "soft.awl is the list being run (" + d + "latch.awl)"},
      {"the list by a longer way", {d + "sub/../latch.awl"}, ExitStatus::kUsage,
       "--o " + d + "sub/../latch.awl is the list being run (" + d + "latch.awl)"},
      {"the scenario", {d + "./latch.test"}, ExitStatus::kUsage,
       "--o " + d + "./latch.test is the scenario file (" + d + "latch.test)"},
      {"two outputs of one name", {d + "a.vcd", d + "sub/../a.vcd"}, ExitStatus::kUsage,
       "--o " + d + "sub/../a.vcd is also output 1"},
      {"a link that dangles and the file it would make", {d + "dangling.vcd", d + "made.vcd"}, ExitStatus::kUsage,
       "--o " + d + "made.vcd is also output 1"},
      {"two outputs in a directory not made yet", {d + "new/a.vcd", d + "new/./a.vcd"}, ExitStatus::kUsage,
       "--o " + d + "new/./a.vcd is also output 1"},
      {"standard output twice", {"-", "-"}, ExitStatus::kUsage, "--o - is also output 1"},
      {"a device twice", {"/dev/null", "/dev/null"}, ExitStatus::kOk, ""},
      {"different files", {d + "a.vcd", d + "b.vcd", "-"}, ExitStatus::kOk, ""},
      {"a directory", {d + "sub"}, ExitStatus::kCannotWrite, d + "sub: cannot be written (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cli::CommandFiles files;
    files.inputs = {list, scenario};
    for (size_t i = 0; i < c.outputs.size(); ++i)
      files.outputs.emplace_back(c.outputs[i], "--o " + c.outputs[i], "output " + std::to_string(i + 1));
    const cli::FilesProblem problem = cli::CheckFiles(files);
    EXPECT_EQ(problem.status, c.status);
    EXPECT_EQ(problem.message, c.message);
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"dangling.vcd", "hard.awl", "latch.awl", "latch.test",
                                                     "soft.awl", "sub"}))
      << "the check makes nothing";
}

// The directories missing on the way to an output are made when it is opened: the first of them must be
// one that can be made, and stands for every file below it; the check makes none of them.
TEST(CommandFilesTest, DirectoriesMissingOnTheWayAreCheckedOnce) {
  e2e::TempDir dir;
  dir.Write("file", "");
  const std::string d = dir.path() + "/";
  const struct Case {
    std::string output;
    bool directory;
    ExitStatus status;
    std::string message;
  } cases[] = {
      {d + "traces", true, ExitStatus::kOk, ""},
      {d + "build/traces", true, ExitStatus::kOk, ""},
      {d + "out/deep/r.xml", false, ExitStatus::kOk, ""},
      {d + "file", true, ExitStatus::kCannotWrite, d + "file: cannot be written (Not a directory)"},
      {d + "file/traces", true, ExitStatus::kCannotWrite, d + "file/traces: cannot be written (Not a directory)"},
      {d + "file/out/r.xml", false, ExitStatus::kCannotWrite, d + "file/out/r.xml: cannot be written (Not a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    cli::CommandFiles files;
    files.outputs.emplace_back(c.output, "--o " + c.output, "the output");
    files.outputs.back().directory = c.directory;
    // A file of its own below a directory, as a test's trace: checked as the directory is.
    if (c.directory) files.outputs.emplace_back(c.output + "/lists/a/t.1.vcd", "the trace", "the trace");
    const cli::FilesProblem problem = cli::CheckFiles(files);
    EXPECT_EQ(problem.status, c.status);
    EXPECT_EQ(problem.message, c.message);
  }
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"file"});
}

// A series of files, the traces of a file's tests, is checked as its files one by one would be, in the
// place it was declared among the single outputs, and its clashes name the file of the series.
TEST(CommandFilesTest, ASeriesOfFilesIsCheckedFileByFile) {
  e2e::TempDir dir;
  const std::string d = dir.path() + "/";
  mkdir(dir.File("t").c_str(), 0755);
  dir.Write("t/s.2.vcd", "an input by that name");
  const cli::OutputSeries traces{d + "t/s", ".vcd", {1, 2, 3}, d + "t", "trace", "test", "s.test (--vcd-dir)", 1};
  const struct Case {
    const char* what;
    std::vector<cli::InputFile> inputs;
    std::vector<std::string> after;  // single outputs after the series
    std::string message;
  } cases[] = {
      {"none", {}, {d + "report.xml"}, ""},
      {"an input among them", {{d + "t/s.2.vcd", "the list"}}, {},
       "the trace " + d + "t/s.2.vcd of test 2 of s.test (--vcd-dir) is the list"},
      {"an output after them", {}, {d + "t/s.3.vcd"}, "--o " + d + "t/s.3.vcd is also the trace of test 3 of s.test (--vcd-dir)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cli::CommandFiles files;
    files.inputs = c.inputs;
    files.outputs.emplace_back(d + "t", "--vcd-dir " + d + "t", "the directory of the traces (--vcd-dir)");
    files.outputs.back().directory = true;
    files.series.push_back(traces);
    for (const std::string& path : c.after) files.outputs.emplace_back(path, "--o " + path, "output");
    const cli::FilesProblem problem = cli::CheckFiles(files);
    EXPECT_EQ(problem.message, c.message);
    EXPECT_EQ(problem.status, c.message.empty() ? ExitStatus::kOk : ExitStatus::kUsage);
  }
}

}  // namespace
