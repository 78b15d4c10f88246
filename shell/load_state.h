#pragma once
// The state of a load, which the loader owns: the outcome so far and what the rules between lines carry
// from one line to the next, and the file being read. The menu reads STATUS to know whether a usable list is
// loaded.
#include <cstdint>
#include <string>

#include "console/text.h"
#include "files/file_identity.h"
#include "files/list_file.h"
#include "syntax/awl.h"
#include "syntax/check.h"

namespace shell {

struct LoadState {
  int16_t STATUS = -1;     // -1 at program start; 1 once a usable list is loaded; negative: error number
  bool KORREKTUR = false;  // a line was replaced during this load
  con::Line FILENAME;      // the name typed for the last load
  syntax::AWTYP AW;        // the line being checked
  syntax::CheckState check;  // what the rules carry from line to line: open brackets, the last line accepted
};

struct ListFile {
  files::ListReader INFILE;  // the file being read
  std::string path;          // its name as the file system spells it
  bool too_long = false;     // the file has more lines than the store holds
  // The file read, as it was when it was opened, and what the name itself was then (the file, or the
  // symbolic link to it): a rewrite goes only to that same file, unchanged since.
  files::FileIdentity read;
  files::FileIdentity name;
};

}  // namespace shell
