#pragma once
// The files a command reads and writes, declared before it runs, so that one check protects every
// command alike: no output may be one of the command's inputs (a list, a scenario file, a list a
// scenario names) or another of its outputs, and every output must be writable where it will go, the
// directories missing on the way to it made first. Inputs and outputs are compared as files, by device
// and inode, so that a hard link, a symbolic link or "./" is found out too, and by place for names that
// lead to no file yet.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/exit_status.h"
#include "files/atomic_file.h"

namespace cli {

struct InputFile {
  std::string path;
  std::string what;  // what it is to the command: "the list being run", "the scenario file"
};

struct OutputFile {
  OutputFile(std::string path, std::string shown, std::string what)
      : path(std::move(path)), shown(std::move(shown)), what(std::move(what)) {}

  std::string path;
  // How a message names it as the subject ("--vcd latch.awl", "the trace t/latch.1.vcd of test 1 of
  // latch.test (--vcd-dir)"), and as what another output would be ("the report (--junit)").
  std::string shown;
  std::string what;
  files::WriteRules rules = files::kOutputRules;
  // A directory the command writes its files in, made when missing.
  bool directory = false;
  // A file written below the directory an option names: that option ("--vcd-dir"). Its files are
  // compared right after it.
  std::string_view below;
};

// Files of one kind numbered in a directory of the command's, PREFIX.N.EXTENSION, such as the traces of
// the tests of a scenario file: declared as one, so that a million of them cost no more than one until each
// is looked at.
struct OutputSeries {
  std::string prefix;     // the path before ".N": "traces/latch"
  std::string extension;  // ".vcd"
  std::vector<uint32_t> numbers;  // N of each file, in order
  std::string_view below;  // the option of the directory they are written in, as OutputFile::below
  // How messages name one: "the " + kind + " " + path + " of " + noun + " N of " + of, and as what
  // another output would be, "the " + kind + " of " + noun + " N of " + of.
  std::string kind;  // "trace"
  std::string noun;  // "test"
  std::string of;    // "latch.test (--vcd-dir)"
  size_t at = 0;     // the number of single outputs before it, for the order of the check

  OutputFile Member(size_t index) const;
};

struct CommandFiles {
  std::vector<InputFile> inputs;
  // An output is compared with the inputs and with the outputs before it: the single ones in their order,
  // each series where it stands among them.
  std::vector<OutputFile> outputs;
  std::vector<OutputSeries> series;
};

// What keeps a command from running, as data: a clash is a usage error (status 2: "--vcd latch.awl is the
// list being run"), an output that cannot be written is status 4 with its reason ("out: cannot be written
// (Is a directory)"); kOk and no message when the command may run.
struct FilesProblem {
  ExitStatus status = ExitStatus::kOk;
  std::string message;
};

// Compares every output with every input and every earlier output, then checks that each output can be
// written, making nothing that stays, and gives the first problem. Where directories on the way to an
// output are missing, the first of them must be one that can be made.
FilesProblem CheckFiles(const CommandFiles& files);

}  // namespace cli
