#pragma once
// The outputs a command's options name (options.h: FileOutput, DirectoryOutput), made ready by the
// command mechanism before the command runs and finished by it after: the command only writes them and
// says when each is whole, or that it will not be written. Before the run every file named is opened (a FIFO waits for its reader there)
// and every directory named is made, each with the directories missing on the way to it, as `mkdir -p`
// makes them. The command writes each file and commits it once it is whole, or abandons one it decides
// not to write after all; at the end every file it did not commit is abandoned, and every directory made
// that holds nothing is removed again, but for the directories the options named when the command ran
// to its end. After a stop signal, or when an output could not be opened, those go too: a command that
// wrote nothing leaves nothing.
//
// Below a directory an option names, a command writes files of its own (a trace for each test): their
// directories are made when the first file in them is written, from any thread, so that no empty one is
// left for what was never written (the charts of tests that passed).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/made_directories.h"
#include "cli/exit_status.h"
#include "files/atomic_file.h"

namespace cli {

// An output as the arguments named it.
struct NamedFile {
  const std::string* path;  // the request's field that holds the name
  std::string_view option;  // "--vcd"
  std::string_view what;    // "the trace"
  bool directory;
};

class Outputs {
 public:
  // `command`: "run", for the messages; `named`, in the order the arguments gave them.
  Outputs(std::string_view command, std::vector<NamedFile> named);
  ~Outputs();
  Outputs(const Outputs&) = delete;
  Outputs& operator=(const Outputs&) = delete;

  // The mechanism's: makes the directories and opens the files, in order. kOk, or the status of the
  // first that cannot be opened, which is said; a stop signal that ended a FIFO's wait is not.
  ExitStatus Open();
  // The mechanism's, once the command returned: abandons what it did not commit and removes the
  // directories left empty, those named too unless the command ran `whole`. The status of what could
  // not be committed.
  ExitStatus Finish(bool whole);

  // The file the request's field `name` names, to write as the command goes; null when it names none.
  files::AtomicFile* File(const std::string& name);
  // Whether one of the files goes to standard output, so that what the command prints must go elsewhere.
  bool ToStandardOutput() const;
  // Puts the file in place; `whole`: whoever wrote it could make it whole. False when that fails, which is
  // said; the status at the end says it too. A name that names no file is done at once.
  bool Commit(const std::string& name, bool whole = true);
  // `content` as the whole file, committed.
  bool Write(const std::string& name, std::string_view content);
  // The file is not written after all (a proof that found no run has none to trace).
  void Abandon(const std::string& name);

  // A file of the command's own below a directory an option named, its directories made as it is opened;
  // any thread. What cannot be written comes back for the command to say in its place.
  files::WriteFailure OpenBelow(const std::string& path, files::AtomicFile& file);
  files::WriteFailure WriteBelow(const std::string& path, std::string_view content);
  // A file of an earlier command's below the directory `dir` an option named has been removed: the
  // directories it leaves empty below `dir` go at the end with those made. Any thread.
  void Emptied(const std::string& path, const std::string& dir) { made_.Emptied(path, dir); }

 private:
  struct Entry;
  Entry* Find(const std::string& name);

  std::string_view command_;
  std::vector<std::unique_ptr<Entry>> entries_;
  base::MadeDirectories made_;
  ExitStatus status_ = ExitStatus::kOk;
};

}  // namespace cli
