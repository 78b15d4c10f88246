// A stop signal ends a command on its normal path, by the same signal, once it has removed what it was
// writing: here what only the handlers of the signals can clean up, the directories the command made for
// its outputs, and the hidden file that stands in for an unnamed one on a file system without them (a
// test hook, tests/support/no_unnamed_files.cpp, makes every one such). Had the signal ended the process
// at once, each would be left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/prove/table_lists.h"
#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

using e2e::RunCommand;

// Two counters of 16 inputs: a million states, seconds on one thread for the search.
std::string BigList() { return prove_test::FileText(prove_test::Counters(2)); }

void WriteFiles(const e2e::TempDir& dir) {
  dir.Write("loop.awl", "UE0.0\n=A0.0\nBE\n");
  dir.Write("big.awl", BigList());
  dir.Write("long.test", "list loop.awl\ntest \"long\"\n  pass 4000000000\n");
  mkdir(dir.File("sub").c_str(), 0755);
  dir.Write("sub/loop.awl", "UE0.0\n=A0.0\nBE\n");
  dir.Write("sub/long.test", "list loop.awl\ntest \"long\"\n  pass 4000000000\ntest \"longer\"\n  step 4000000000\n");
}

bool HasUnnamedFiles(const std::string& dir) {
  const int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

TEST(StopSignalsE2e, WhatTheCommandMadeGoesWithTheSignal) {
  const std::string omrix = e2e::ShellQuote(OMRIX_BIN);
  const struct Case {
    const char* what;
    std::string args;
    std::string under_way;  // lines for sh: the command is at work, past making what it writes in
    const char* signal;
    int status;
  } cases[] = {
      // Not SIGINT or SIGQUIT: a script's background job starts with them ignored, and they stay so.
      {"a run's trace", "run loop.awl --steps 100000000000 --max-steps 100000000000 --vcd out/deep/t.vcd",
       e2e::WaitUntilWritten("$pid", 1000000), "TERM", 143},
      {"a run's coverage", "run loop.awl --steps 100000000000 --max-steps 100000000000 --coverage out/c.info",
       e2e::WaitUntilBusy("$pid", 5), "HUP", 129},
      // Two tests at once, one of a file in a directory whose traces go to a directory of their own.
      {"tests' report, coverage and traces",
       "test long.test sub/long.test -j 2 --max-steps 100000000000 --junit out/r.xml --coverage out/c.info "
       "--vcd-dir out/traces",
       e2e::WaitUntilWritten("$pid", 1000000), "TERM", 143},
      {"a proof's counterexample and trace",
       "prove big.awl --never 'A0.0=1 Z2>0' --engine search -j 1 --counterexample out/c.test --vcd out/c.vcd",
       e2e::WaitUntilBusy("$pid", 5), "TERM", 143},
  };
  // Where unnamed files can be had, into a directory the command makes; where none can, into one that is
  // there, so that the hidden files alone are left to clean up, and into one it makes.
  const struct Variant {
    bool unnamed;
    bool made;
  } variants[] = {{true, true}, {false, false}, {false, true}};
  for (const Case& c : cases) {
    for (const Variant& v : variants) {
      SCOPED_TRACE(std::string(c.what) + (v.unnamed ? "" : ", without unnamed files") +
                   (v.made ? ", in a directory it makes" : ""));
      e2e::TempDir dir;
      WriteFiles(dir);
      if (!v.made) mkdir(dir.File("out").c_str(), 0755);
      const std::vector<std::string> before = dir.Entries();
      const std::string preload = v.unnamed ? "" : "LD_PRELOAD=" + e2e::ShellQuote(NO_UNNAMED_FILES) + " ";
      // Once the outputs are open and the work is under way, the hidden files there are counted.
      const std::string script =
          preload + omrix + " " + c.args + " & pid=$!; " +
          "until [ -d out ] || ! kill -0 $pid 2>/dev/null; do sleep 0.01; done; " + c.under_way +
          "find out -name '.*' | wc -l; kill -" + c.signal + " $pid; wait $pid; echo $?";
      const auto r = RunCommand({"sh", "-c", script}, dir.path());
      const std::string hidden = r.out.substr(0, r.out.find('\n'));
      EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), std::to_string(c.status) + "\n") << r.err;
      if (v.unnamed) {
        // Unless the file system here has none of its own.
        if (HasUnnamedFiles(dir.path())) {
          EXPECT_EQ(hidden, "0");
        }
      } else {
        EXPECT_NE(hidden, "0") << "a hidden file stood in for each unnamed one";
      }
      EXPECT_EQ(dir.Entries(), before);
      if (!v.made) {
        EXPECT_EQ(dir.Entries("out"), std::vector<std::string>{});
      }
      EXPECT_EQ(dir.Entries("sub"), (std::vector<std::string>{"long.test", "loop.awl"}));
    }
  }
}

}  // namespace
