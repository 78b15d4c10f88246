// The output of omrix check and omrix test as editors read compiler messages: Vim's quickfix with its
// default errorformat and Emacs' compile mode with its default patterns find every file and line that the
// output names, run in batch mode from Debian's vim-nox and emacs-nox.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

using e2e::Omrix;
using e2e::RunCommand;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "FILE:LINE" of every line that begins with a place, as the output writes it.
std::vector<std::string> PlacesIn(const std::string& output) {
  std::vector<std::string> places;
  const std::regex place("^([^ :][^:]*):([0-9]+):");
  for (const std::string& line : LinesOf(output)) {
    std::smatch m;
    if (std::regex_search(line, m, place)) places.push_back(m[1].str() + ":" + m[2].str());
  }
  return places;
}

TEST(EditorsE2e, VimAndEmacsFindEveryFileAndLine) {
  e2e::TempDir dir;
  for (const char* sub : {"lists", "my lists"}) mkdir(dir.File(sub).c_str(), 0755);
  const char* latch = "UE0.0\nSA0.0\nUE0.1\nRA0.0\nBE\n";
  dir.Write("lists/latch.awl", latch);
  dir.Write("my lists/latch.awl", latch);
  dir.Write("lists/bad.awl", "UE0.0\nUE0.0\nUQ1\nBE\n");
  const char* fails = "list latch.awl\ntest \"win\"\n  set E0.0=1\n  pass\n  expect A0.0=0\n  hold A0.0=0 for 2 passes\n";
  dir.Write("lists/win.test", fails);
  dir.Write("my lists/win.test", fails);
  dir.Write("lists/malformed.test", "list latch.awl\ntest \"t\"\n  pass 0\n  frob\n");
  dir.Write("lists/broken.test", "list bad.awl\ntest \"t\"\n");

  const std::string output =
      RunCommand(Omrix({"check", "lists/bad.awl", "lists/latch.awl"}), dir.path()).out +
      RunCommand(Omrix({"test", "lists/win.test", "my lists/win.test", "lists/malformed.test", "lists/broken.test"}),
                 dir.path())
          .out +
      // A class: the headings of its lists and the rows of its matrix are no places.
      RunCommand(Omrix({"test", "lists/win.test", "--list", "lists/latch.awl", "lists/bad.awl"}), dir.path()).out;
  dir.Write("output", output);
  const std::vector<std::string> places = PlacesIn(output);
  ASSERT_EQ(places.size(), 14u) << output;

  const auto vim = RunCommand({"vim", "-es", "-N", "-u", "NONE", "-i", "NONE", "-c", "silent! cfile output", "-c",
                               "call writefile(map(filter(getqflist(), 'v:val.valid'), "
                               "'bufname(v:val.bufnr) . \":\" . v:val.lnum'), 'vim-places')",
                               "-c", "qa!"},
                              dir.path());
  ASSERT_EQ(vim.status, 0) << vim.err;
  EXPECT_EQ(LinesOf(dir.Read("vim-places")), places) << output;

  const auto emacs = RunCommand({"emacs", "--batch", "-Q", "-l", std::string(SOURCE_DIR) + "/tests/e2e/compilation_places.el",
                                 "output", "emacs-places"},
                                dir.path());
  ASSERT_EQ(emacs.status, 0) << emacs.err;
  EXPECT_EQ(LinesOf(dir.Read("emacs-places")), places) << output;
}

}  // namespace
