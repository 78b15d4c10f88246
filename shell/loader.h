#pragma once
// Loading a statement-list file into the program store.
#include <string>

#include "files/list_file.h"
#include "syntax/store.h"

namespace shell {

// Asks for a file name, reads and checks the file into `store`, and rewrites it in normalised form when
// lines were corrected on the way. Leaves STATUS at 1 when a usable list is loaded.
void GET_AWL(syntax::AWL_STORE& store);

// GET_AWL for a name given when the program starts, spelled as the file system spells it: no prompt, the
// rest as for a typed name.
void LoadNamedFile(const std::string& path, syntax::AWL_STORE& store);

// Reads INFILE line by line into `store`, through the line check, the rules between lines and the error
// dialog. Leaves STATUS at 1 only when the last line of the file was accepted as "BE".
void EINLESEN(syntax::AWL_STORE& store);

struct LoaderState {
  files::ListReader INFILE;  // the file being read
  std::string path;          // its name as the file system spells it
  bool too_long = false;     // the file has more lines than the store holds
  // The file read, as it was when it was opened, and what the name itself was then (the file, or the
  // symbolic link to it): a rewrite goes only to that same file, unchanged since.
  files::FileIdentity read;
  files::FileIdentity name;
};
extern LoaderState Reading;
// Forgets the file (without closing it) and the outcome of the last read.
void ResetLoader();

// The messages of the loader, each shown on row 25 and followed by one key.
inline constexpr const char* kListProcessed = " Instruction list was processed...";
inline constexpr const char* kListHasErrors = " Instruction list has errors...";
inline constexpr const char* kFunctionAborted = " Function aborted...";
inline constexpr const char* kFileNotFound = " File not found...";
inline constexpr const char* kNoPermission = " No permission to read the file...";
inline constexpr const char* kNameTooLong = " File name too long...";
inline constexpr const char* kIsDirectory = " File is a directory...";
inline constexpr const char* kNotPlainFile = " Not a plain file...";
inline constexpr const char* kCannotOpen = " File cannot be opened...";
inline constexpr const char* kCannotRead = " File cannot be read...";
inline constexpr const char* kTooManyLines = " List has more than 512 lines...";
inline constexpr const char* kTooBig = " List has more than 4194304 bytes...";
// The directory lets no new file replace the list, so its new text was written over the old.
inline constexpr const char* kListProcessedInPlace = " Instruction list was processed (rewritten in place)...";

}  // namespace shell
