#pragma once
// Loading a statement-list file into the program store.
#include <string>

#include "shell/shell.h"

namespace shell {

// Asks for a file name, reads and checks the file into the store, and rewrites it in normalised form when
// lines were corrected on the way. Leaves STATUS at 1 when a usable list is loaded.
void GET_AWL(Shell& s);

// GET_AWL for a name given when the program starts, spelled as the file system spells it: no prompt, the
// rest as for a typed name.
void LoadNamedFile(Shell& s, const std::string& path);

// Reads INFILE line by line into the store, through the line check, the rules between lines and the error
// dialog. Leaves STATUS at 1 only when the last line of the file was accepted as "BE".
void EINLESEN(Shell& s);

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
