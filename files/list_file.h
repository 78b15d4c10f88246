#pragma once
// Reading a statement-list file: it is opened only when it is a plain file that can be read (a directory,
// a device or a pipe could block the read or never end), and read line by line by the rules of the
// format. A line ends at CR LF, LF or CR; Ctrl-Z (26) ends the file, and nothing after it counts; only the
// first 9 characters of a line count. A UTF-8 byte order mark at the start of the file is passed over, as
// if the file had none. Every other byte, NUL included, is an ordinary character.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "syntax/awl.h"

namespace files {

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
};

struct ListReader {
  std::FILE* file = nullptr;
  bool ended = false;  // a Ctrl-Z was read: the file ends there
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
// The number of lines, counted up to `limit` + 1; the file is then read again from its start.
int CountListLines(ListReader& reader, int limit);

// A whole file at once, refused when it has more lines than the store holds.
struct ListFileLines {
  ListFileProblem problem = ListFileProblem::kNone;
  std::vector<syntax::AWTYP> lines;
  std::vector<size_t> lengths;  // of each line in the file, of which only the first 9 bytes were kept
};
ListFileLines ReadListFile(const std::string& path);

// The problem in plain words, as the command line says it after the file's name: "not found", ...
std::string_view InPlainWords(ListFileProblem problem);

}  // namespace files
