/*
 * Carries a command's named outputs from opening to commit or removal. Open prepares the entries
 * in order and stops at the first failure; the command then writes and commits or abandons them;
 * Finish abandons the rest, removes empty directories and returns the status. The done flag keeps
 * an entry from being ended twice, and a failed commit is remembered in status_ until Finish.
 * OpenBelow and WriteBelow bypass the entries and share only made_ with them.
 */
#include "cli/outputs.h"

#include "base/paths.h"
#include "base/stop_signals.h"
#include "cli/fault_text.h"
#include "cli/say.h"

namespace cli {

struct Outputs::Entry {
  NamedFile named;
  files::AtomicFile file;
  bool done = false;  // committed or abandoned
};

namespace {

files::WriteFailure Failure(const std::string& path, const std::error_code& e) {
  files::WriteFailure failure;
  failure.path = path;
  failure.why = files::WriteFailure::Why::kSystem;
  failure.error = e.value();
  return failure;
}

}  // namespace

Outputs::Outputs(std::string_view command, std::vector<NamedFile> named) : command_(command) {
  for (const NamedFile& n : named) {
    if (n.path->empty()) continue;
    entries_.push_back(std::make_unique<Entry>());
    // The copy keeps the pointer to the request's field, so the request must stay where it is
    // until Finish.
    entries_.back()->named = n;
  }
}

// Defined here, where Entry is complete, as unique_ptr needs to delete it.
Outputs::~Outputs() = default;

ExitStatus Outputs::Open() {
  for (const auto& e : entries_) {
    const std::string& path = *e->named.path;
    files::WriteFailure failure;
    if (e->named.directory) {
      if (const std::error_code made = made_.Make(path)) failure = Failure(path, made);
    } else {
      failure = OpenBelow(path, e->file);
    }
    if (failure.why == files::WriteFailure::Why::kNone) continue;
    // A FIFO's open waits for its reader, and a stop signal may end the wait: the end is the signal's.
    if (base::StopRequested()) return ExitStatus::kBySignal;
    SayAs(command_, WriteFailureText(failure));
    return ExitStatus::kCannotWrite;
  }
  return ExitStatus::kOk;
}

ExitStatus Outputs::Finish(bool whole) {
  std::vector<std::string> kept;
  for (const auto& e : entries_) {
    if (!e->done) e->file.Abandon();
    if (whole && e->named.directory) kept.push_back(*e->named.path);
  }
  made_.RemoveEmpty(kept);
  return status_;
}

// Compares addresses, not text: two options given the same name stay apart, and a copy of the
// field finds nothing.
Outputs::Entry* Outputs::Find(const std::string& name) {
  for (const auto& e : entries_)
    if (e->named.path == &name) return e.get();
  return nullptr;
}

files::AtomicFile* Outputs::File(const std::string& name) {
  Entry* e = Find(name);
  return e == nullptr || e->named.directory ? nullptr : &e->file;
}

bool Outputs::ToStandardOutput() const {
  for (const auto& e : entries_)
    if (e->file.to_standard_output()) return true;
  return false;
}

bool Outputs::Commit(const std::string& name, bool whole) {
  Entry* e = Find(name);
  if (e == nullptr || e->done) return true;
  // Set before the attempt, so that neither a later call nor Finish touches a file whose commit
  // failed.
  e->done = true;
  if (!whole) e->file.MarkIncomplete();
  if (e->file.Commit()) return true;
  SayAs(command_, WriteFailureText(e->file.failure()));
  status_ = ExitStatus::kCannotWrite;
  return false;
}

bool Outputs::Write(const std::string& name, std::string_view content) {
  Entry* e = Find(name);
  if (e == nullptr || e->done) return true;
  e->file.Write(content);  // a failure is the commit's
  return Commit(name);
}

void Outputs::Abandon(const std::string& name) {
  if (Entry* e = Find(name); e != nullptr && !e->done) {
    e->done = true;
    e->file.Abandon();
  }
}

files::WriteFailure Outputs::OpenBelow(const std::string& path, files::AtomicFile& file) {
  // "-" is standard output and has no directory to make.
  const std::string dir = path == "-" ? "" : base::DirectoryOf(path);
  if (!dir.empty()) {
    if (const std::error_code made = made_.Make(dir)) return Failure(path, made);
  }
  if (!file.Open(path, files::kOutputRules)) return file.failure();
  return {};
}

files::WriteFailure Outputs::WriteBelow(const std::string& path, std::string_view content) {
  files::AtomicFile file;
  if (files::WriteFailure failure = OpenBelow(path, file); failure.why != files::WriteFailure::Why::kNone)
    return failure;
  // Whichever step failed, its failure goes back to the caller; nothing is printed and status_ is
  // not touched.
  if (file.Write(content) && file.Commit()) return {};
  return file.failure();
}

}  // namespace cli
