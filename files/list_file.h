#pragma once
// Reading a statement-list file: it is opened only when it is a plain file that can be read (a directory,
// a device or a pipe could block the read or never end), and read line by line by the rules of the
// format. A line ends at CR LF, LF or CR; Ctrl-Z (26) ends the file, and nothing after it counts; only the
// first 9 characters of a line count. A UTF-8 byte order mark at the start of the file is passed over, as
// if the file had none. Every other byte, NUL included, is an ordinary character. A list is bounded in
// bytes as well as in lines, as a file of a few lines can be endless (/proc/self/pagemap).
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "syntax/awl.h"

namespace files {

// A whole store of lines with room to spare: 512 lines of 8 KiB each. A file that claims no size, as the
// files of /proc do, is read no further than this.
inline constexpr uint64_t kMaxListBytes = uint64_t{4} << 20;

enum class ListFileProblem {
  kNone,
  kNotFound,
  kNoPermission,
  kNameTooLong,
  kDirectory,
  kNotPlain,
  kCannotOpen,
  kCannotRead,
  kTooManyLines,
  kTooBig,  // more than kMaxListBytes
};

struct ListReader {
  std::FILE* file = nullptr;
  bool ended = false;  // a Ctrl-Z was read: the file ends there
  uint64_t bytes = 0;  // read so far
  bool too_big = false;  // there is more than kMaxListBytes: the file is read as if it ended there
  FileIdentity identity;  // of the file opened, as it was then
};

// Opens the file as the file system spells its name, to be read from after its byte order mark.
ListFileProblem OpenListFile(const std::string& path, ListReader& reader);
void CloseListFile(ListReader& reader);
// Whether the file has no more lines.
bool AtEnd(ListReader& reader);
// The next line: its first 9 characters; the rest of the line is skipped, and its whole length in bytes
// goes to `length` when one is given.
syntax::AWTYP ReadListLine(ListReader& reader, size_t* length = nullptr);
// Whether the file fits the store, in lines and in bytes, and can be read: it is read through, then again
// from its start.
ListFileProblem MeasureListFile(ListReader& reader);
// Whether the reading stopped short of the end: an error, or a file that grew past the bound meanwhile.
bool ReadFailed(const ListReader& reader);

// A whole file at once, refused when it has more lines than the store holds or more bytes than the bound.
struct ListFileLines {
  ListFileProblem problem = ListFileProblem::kNone;
  std::vector<syntax::AWTYP> lines;
  std::vector<size_t> lengths;  // of each line in the file, of which only the first 9 bytes were kept
};
ListFileLines ReadListFile(const std::string& path);

// The problem in plain words, as the command line says it after the file's name: "not found", ...
std::string_view InPlainWords(ListFileProblem problem);

}  // namespace files
