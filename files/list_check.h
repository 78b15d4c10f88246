#pragma once
// A list file checked as a compiler checks a source file: every line through the line check and the rules
// between lines, with no dialog. What is wrong comes back as data, for each host to say in its own way:
// each fault with its error and, where the line and the lines around it show it, what most often makes a
// line fail so, and the line as it would be accepted.
#include <cstdint>
#include <string>
#include <vector>

#include "files/list_file.h"
#include "syntax/awl.h"
#include "syntax/store.h"

namespace files {

// The common causes of a fault, each a bit: a line may have several (lower case and blanks).
enum FaultCauses : uint16_t {
  kNoCause = 0,
  kComment = 1 << 0,          // "UE0.1 ;start", "// start": a list holds no comments
  kTrailingBlank = 1 << 1,    // "UE0.1 "
  kBlanks = 1 << 2,           // "U E0.1": blanks between the parts
  kLeadingBlank = 1 << 15,    // " UE0.1"
  kLowerCase = 1 << 3,        // "ue0.1"
  kTooLong = 1 << 4,          // more than 9 characters, of which only the first 9 were read
  kRepeated = 1 << 5,         // the same instruction as the line before it that was accepted (`other`)
  kEmptyBrackets = 1 << 6,    // ")" right after the line that opened the bracket (`other`)
  kOutputInBracket = 1 << 7,  // an output operation inside the bracket opened at `other`
  kTooManyBrackets = 1 << 8,  // a seventh bracket open at once
  kEmptyFile = 1 << 9,
  kBlankLine = 1 << 10,       // a line of nothing or of blanks alone
  kAfterLastEnd = 1 << 11,    // nothing but blank lines follow the BE at `other`
  kByteOrderMark = 1 << 12,   // a UTF-8 byte order mark that begins a line other than the file's first
  kUtf16 = 1 << 13,           // the file begins with the byte order mark of UTF-16, as Notepad's "Unicode"
  kUnopenedBracket = 1 << 14, // an output after a ")" (`other`) that closed no bracket
};

struct ListFault {
  int line = 0;        // from 1
  int16_t status = 0;  // the error number, negative; 0: the list does not end with "BE"
  syntax::AWTYP text = {};  // the line as read
  uint16_t causes = kNoCause;  // FaultCauses
  // The line as the line check accepts it, with the causes above undone (the comment, the blanks, the lower
  // case, the byte order mark taken out); empty when nothing mends it so.
  syntax::AWTYP mended = {};
  int other = 0;      // the other line a cause names
  size_t length = 0;  // of the line in the file, in bytes
};

struct CheckedList {
  std::string path;  // as given
  ListFileProblem problem = ListFileProblem::kNone;
  std::vector<ListFault> faults;  // in the order of their lines
  std::vector<syntax::AWL_ENTRY> entries;  // one per line, when the list is usable
  bool usable() const { return problem == ListFileProblem::kNone && faults.empty(); }
};

// Reads and checks the file. After a faulty line the check goes on as if that line were not there.
CheckedList CheckListFile(const std::string& path);

// A usable list as a program store, as a load leaves one.
syntax::AWL_STORE StoreOf(const CheckedList& list);

}  // namespace files
