/*
 * Turns the bytes of a list file into lines, in two passes over one open descriptor. OpenListFile
 * checks the file and passes its byte order mark; MeasureListFile then reads it through for errors
 * and bounds and goes back to the start, and ReadListFile collects the lines in a second pass.
 * Both passes ask AtEnd before each ReadListLine, and both of these take their bytes through Next,
 * which keeps the count in the ListReader. The end of the file, Ctrl-Z, a read error and the byte
 * bound all stop the reading alike, so the cause has to be asked for afterwards.
 */
#include "files/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "syntax/store.h"

namespace files {
namespace {

constexpr int kCtrlZ = 26;

// The UTF-8 byte order mark some editors put at the start of every file they save (Notepad does): it is
// no part of the first line, so the file is read from after it, as if it were not there.
void SkipByteOrderMark(std::FILE* file) {
  static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
  unsigned char start[sizeof kMark];
  const size_t got = std::fread(start, 1, sizeof start, file);
  // With a match the stream stays at the fourth byte. Otherwise, also for a file shorter than the
  // mark, the rewind gives back the bytes taken and clears the end-of-file state.
  if (got == sizeof start && std::equal(start, start + got, kMark)) return;
  std::rewind(file);
}

}  // namespace

ListFileProblem OpenListFile(const std::string& path, ListReader& reader) {
  // This drops a FILE pointer without closing it, so a reader still open must go through
  // CloseListFile first.
  reader = ListReader{};
  // A name with a NUL byte in it would be opened cut at the NUL: another file than the one named.
  if (path.find('\0') != std::string::npos) return ListFileProblem::kNotFound;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before its type can be
  // looked at.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR: return ListFileProblem::kNotFound;
      case EACCES:
      case EPERM: return ListFileProblem::kNoPermission;
      case ENAMETOOLONG: return ListFileProblem::kNameTooLong;
      case EISDIR: return ListFileProblem::kDirectory;
      default: return ListFileProblem::kCannotOpen;
    }
  }
  struct stat st;
  ListFileProblem problem = ListFileProblem::kNone;
  // The descriptor is examined, not the path, so the answer holds for the very file opened even if
  // the name is replaced meanwhile. A directory opens for reading without an error and is found
  // out here.
  if (fstat(fd, &st) != 0)
    problem = ListFileProblem::kCannotOpen;
  else if (S_ISDIR(st.st_mode))
    problem = ListFileProblem::kDirectory;
  else if (!S_ISREG(st.st_mode))
    problem = ListFileProblem::kNotPlain;
  if (problem == ListFileProblem::kNone) {
    reader.identity = FileIdentity::Of(st);
    reader.file = fdopen(fd, "rb");
    if (reader.file == nullptr)
      problem = ListFileProblem::kCannotOpen;
    else
      SkipByteOrderMark(reader.file);
  }
  // After a successful fdopen the stream owns the descriptor; on every failure it is still ours to
  // close.
  if (problem != ListFileProblem::kNone) close(fd);
  return problem;
}

void CloseListFile(ListReader& reader) {
  if (reader.file != nullptr) std::fclose(reader.file);
  reader = ListReader{};
}

namespace {

// The next byte, or EOF at the end and at the bound: a byte beyond it makes the file too big.
int Next(ListReader& reader) {
  if (reader.too_big) return EOF;
  const int c = std::getc(reader.file);
  if (c == EOF) return EOF;
  // Tested only once a further byte has been read: a file of exactly 4194304 bytes ends normally,
  // and one byte more sets too_big.
  if (reader.bytes == kMaxListBytes) {
    reader.too_big = true;
    return EOF;
  }
  ++reader.bytes;
  return c;
}

void Unread(ListReader& reader, int c) {
  // The count goes back too, or a byte looked at and read again would count twice towards the
  // bound.
  std::ungetc(c, reader.file);
  --reader.bytes;
}

}  // namespace

bool AtEnd(ListReader& reader) {
  if (reader.ended || reader.file == nullptr) return true;
  const int c = Next(reader);
  if (c == EOF) return true;
  if (c == kCtrlZ) {
    reader.ended = true;
    return true;
  }
  Unread(reader, c);
  return false;
}

syntax::AWTYP ReadListLine(ListReader& reader, size_t* length) {
  syntax::AWTYP line;
  size_t bytes = 0;
  if (length != nullptr) *length = 0;
  if (reader.ended || reader.file == nullptr) return line;
  for (;; ++bytes) {
    const int c = Next(reader);
    if (c == EOF || c == '\n') break;
    if (c == kCtrlZ) {
      reader.ended = true;
      break;
    }
    if (c == '\r') {
      const int next = Next(reader);
      // A lone CR ends the line as well: "A\rB" gives "A", and B is put back to begin the next
      // line. EOF took no byte from the count, so it must not be put back.
      if (next != '\n' && next != EOF) Unread(reader, next);
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (length != nullptr) *length = bytes;
  return line;
}

ListFileProblem MeasureListFile(ListReader& reader) {
  int lines = 0;
  // Reads at most one line beyond the store, which is enough to tell that there are too many.
  while (lines <= syntax::kAwlSize && !AtEnd(reader)) {
    ReadListLine(reader);
    ++lines;
  }
  ListFileProblem problem = ListFileProblem::kNone;
  // Asked before the rewind, which clears the stream's error flag.
  if (std::ferror(reader.file)) problem = ListFileProblem::kCannotRead;
  else if (reader.too_big) problem = ListFileProblem::kTooBig;
  else if (lines > syntax::kAwlSize) problem = ListFileProblem::kTooManyLines;
  std::rewind(reader.file);
  SkipByteOrderMark(reader.file);
  reader.ended = reader.too_big = false;
  reader.bytes = 0;
  return problem;
}

bool ReadFailed(const ListReader& reader) {
  return reader.too_big || (reader.file != nullptr && std::ferror(reader.file) != 0);
}

ListFileLines ReadListFile(const std::string& path) {
  ListFileLines out;
  ListReader reader;
  out.problem = OpenListFile(path, reader);
  if (out.problem != ListFileProblem::kNone) return out;
  out.problem = MeasureListFile(reader);
  if (out.problem == ListFileProblem::kNone) {
    // Room for one line too many, so that a file grown since it was measured shows by its count.
    while (!AtEnd(reader) && out.lines.size() <= static_cast<size_t>(syntax::kAwlSize)) {
      size_t length = 0;
      out.lines.push_back(ReadListLine(reader, &length));
      out.lengths.push_back(length);
    }
    // A file that grew past the store or the bound while it was read is refused the same way.
    if (std::ferror(reader.file)) out.problem = ListFileProblem::kCannotRead;
    else if (reader.too_big) out.problem = ListFileProblem::kTooBig;
    else if (out.lines.size() > static_cast<size_t>(syntax::kAwlSize)) out.problem = ListFileProblem::kTooManyLines;
  }
  if (out.problem != ListFileProblem::kNone) {
    out.lines.clear();
    out.lengths.clear();
  }
  CloseListFile(reader);
  return out;
}

std::string_view InPlainWords(ListFileProblem problem) {
  switch (problem) {
    case ListFileProblem::kNone: return "";
    case ListFileProblem::kNotFound: return "not found";
    case ListFileProblem::kNoPermission: return "no permission to read it";
    case ListFileProblem::kNameTooLong: return "the name is too long";
    case ListFileProblem::kDirectory: return "is a directory";
    case ListFileProblem::kNotPlain: return "is not a plain file";
    case ListFileProblem::kCannotOpen: return "cannot be opened";
    case ListFileProblem::kCannotRead: return "cannot be read";
    case ListFileProblem::kTooManyLines: return "has more than 512 lines";
    case ListFileProblem::kTooBig:
      // The message spells the bound out as text; this stops the build when the constant changes
      // without it.
      static_assert(kMaxListBytes == 4194304);
      return "has more than 4194304 bytes";
  }
  return "";
}

}  // namespace files
