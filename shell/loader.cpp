#include "shell/loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "files/atomic_file.h"
#include "files/hidden_names.h"
#include "shell/error_dialog.h"
#include "shell/helpers.h"
#include "shell/line_check.h"
#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace shell {
namespace {

// The name as the file system spells it. A typed character beyond ASCII arrives as its code page 437
// byte, while names on disk are in the encoding of the locale (UTF-8 as a rule): "ä" is typed as the byte
// 0x84 and stored as two bytes. Such a byte is spelled in the locale's encoding; where the locale has no
// spelling for it, the byte stays as typed.
std::string SystemName(std::string_view typed) {
  std::string name;
  for (char c : typed) {
    const auto byte = static_cast<uint8_t>(c);
    char spelled[MB_LEN_MAX];
    std::mbstate_t state{};
    const size_t n = byte >= 0x80 && byte < 0xFF
                         ? std::wcrtomb(spelled, static_cast<wchar_t>(con::Cp437ToUnicode(byte)), &state)
                         : static_cast<size_t>(-1);
    if (n == static_cast<size_t>(-1))
      name += c;
    else
      name.append(spelled, n);
  }
  return name;
}

// The loader's message for a file it cannot read.
const char* RefusalOf(files::ListFileProblem problem) {
  switch (problem) {
    case files::ListFileProblem::kNone: return nullptr;
    case files::ListFileProblem::kNotFound: return kFileNotFound;
    case files::ListFileProblem::kNoPermission: return kNoPermission;
    case files::ListFileProblem::kNameTooLong: return kNameTooLong;
    case files::ListFileProblem::kDirectory: return kIsDirectory;
    case files::ListFileProblem::kNotPlain: return kNotPlainFile;
    case files::ListFileProblem::kCannotOpen: return kCannotOpen;
    case files::ListFileProblem::kCannotRead: return kCannotRead;
    case files::ListFileProblem::kTooManyLines: return kTooManyLines;
    case files::ListFileProblem::kTooBig: return kTooBig;
  }
  return kCannotOpen;
}

// A name given on the command line, in the locale's encoding, as the console shows it: in code page 437,
// with "?" for a character it has no glyph for.
con::Line ShownName(const std::string& path) {
  con::Line shown;
  std::mbstate_t state{};
  for (size_t i = 0; i < path.size();) {
    wchar_t wc = 0;
    const size_t n = std::mbrtowc(&wc, path.data() + i, path.size() - i, &state);
    uint8_t byte = '?';
    if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2) || n == 0) {
      state = std::mbstate_t{};
      i += 1;
    } else {
      if (wc < 0x80) byte = static_cast<uint8_t>(wc);
      else con::UnicodeToCp437(static_cast<char32_t>(wc), byte);
      i += n;
    }
    shown.push_back(static_cast<char>(byte));
  }
  return shown;
}

// Row 25 holds a message of at most 79 characters: a long name keeps its end, the part that tells it.
std::string Fitted(std::string_view before, std::string name, std::string_view after) {
  const size_t room = 79 - std::min<size_t>(79, before.size() + after.size());
  if (name.size() > room) name = room > 3 ? "..." + name.substr(name.size() - (room - 3)) : "";
  return std::string(before) + name + std::string(after);
}

// A rewrite's outcome: the message on row 25, and whether the corrected list is on the disk.
struct Rewritten {
  std::string message;
  bool saved;
};

// What became of the list's file while the dialog waited.
enum class OnDisk : uint8_t {
  kAsRead,   // the name leads to the file read, unchanged
  kRemoved,  // the file is gone and nothing took its name: the name, or the symbolic link it was reached by, is free
  kChanged,  // the name leads elsewhere (another file, a link, a directory) or the file was written since
};

OnDisk WhatBecameOfTheList(const ListFile& list) {
  struct stat name;
  if (lstat(list.path.c_str(), &name) != 0) return errno == ENOENT ? OnDisk::kRemoved : OnDisk::kChanged;
  if (!files::FileIdentity::Of(name).SameFile(list.name)) return OnDisk::kChanged;
  struct stat file;
  if (stat(list.path.c_str(), &file) != 0)
    return errno == ENOENT && S_ISLNK(name.st_mode) ? OnDisk::kRemoved : OnDisk::kChanged;
  return files::FileIdentity::Of(file).Unchanged(list.read) ? OnDisk::kAsRead : OnDisk::kChanged;
}

bool WriteList(const std::string& path, const files::Expect& expect, const std::string& text,
               files::WriteFailure& failure, bool* in_place = nullptr) {
  files::RemoveLeftovers(files::SplitName(files::FollowLinks(path)).directory);
  files::AtomicFile file;
  const bool ok = file.Open(path, files::kListRules, expect) && file.Write(text) && file.Commit();
  failure = file.failure();
  if (in_place != nullptr) *in_place = file.in_place_instead();
  return ok;
}

bool Taken(const files::WriteFailure& failure) {
  return failure.why == files::WriteFailure::Why::kSystem && failure.error == EEXIST;
}

// The name no longer leads to the file read, so nothing is written through it: the corrected list, the
// only copy of the corrections, becomes a new file beside it, NAME.corrected (NAME.corrected.2 and on when
// taken), made where no file is, never replacing one.
Rewritten SaveBeside(const Shell& s, const std::string& text) {
  const std::string_view typed = s.load.FILENAME.view();
  const std::string shown(typed.substr(typed.rfind('/') + 1));
  files::WriteFailure failure;
  for (int n = 1; n <= 100; ++n) {
    const std::string suffix = ".corrected" + (n > 1 ? "." + std::to_string(n) : "");
    if (WriteList(s.file.path + suffix, files::Expect::NoFile(), text, failure))
      return {Fitted(" List changed on disk, corrections saved as ", shown + suffix, "..."), true};
    if (!Taken(failure)) break;
  }
  return {Fitted(" List changed on disk, corrections not saved (", files::Reason(failure), ")..."), false};
}

// Writes entries 1 to ANZAW in their written form by the rules of a list file, to the file that was read
// and to nothing else: the text reaches the disk before it takes the place of the old content, so that a
// full disk or a crash on the way leaves the user's file as it was; through a symbolic link the file it
// points to is rewritten and the link stays. A file removed while the dialog waited is written anew
// where it was, as long as nothing took its place; when the name leads elsewhere now, the list is saved
// beside it. Where the directory lets no new file take the list's place (the user may not write in it, or
// its sticky bit keeps another user's file) but the list itself may be written, the text is written over
// it in place, and the message says so.
Rewritten Rewrite(const Shell& s) {
  const syntax::AWL_STORE& store = s.store;
  const ListFile& list = s.file;
  std::string text;
  for (int i = 1; i <= store.ANZAW && i <= syntax::kAwlSize; ++i) {
    text.append(syntax::WrittenForm(store.AWL[i]).view());
    text.append("\r\n");
  }
  files::WriteFailure failure;
  switch (WhatBecameOfTheList(list)) {
    case OnDisk::kAsRead: {
      bool in_place = false;
      if (WriteList(list.path, files::Expect::TheFileRead(list.read), text, failure, &in_place))
        return {in_place ? kListProcessedInPlace : kListProcessed, true};
      if (failure.why == files::WriteFailure::Why::kChanged) return SaveBeside(s, text);
      return {Fitted(" File could not be rewritten (", files::Reason(failure),
                     failure.damaged ? "), it is damaged..." : "), it is unchanged..."),
              false};
    }
    case OnDisk::kRemoved:
      if (WriteList(files::FollowLinks(list.path), files::Expect::NoFile(), text, failure))
        return {kListProcessed, true};
      if (Taken(failure)) return SaveBeside(s, text);
      return {Fitted(" File could not be written (", files::Reason(failure), "), it is gone..."), false};
    case OnDisk::kChanged: break;
  }
  return SaveBeside(s, text);
}

}  // namespace

void EINLESEN(Shell& s) {
  LoadState& L = s.load;
  syntax::AWL_STORE& store = s.store;
  con::Console& c = s.console;
  store.ANZAW = 0;
  L.check = {};
  L.STATUS = syntax::kAccepted;
  s.file.too_long = false;

  while (L.STATUS >= 0 && !files::AtEnd(s.file.INFILE)) {
    // The store has no room for another line: the load stops before writing beyond it.
    if (store.ANZAW >= syntax::kAwlSize) {
      s.file.too_long = true;
      L.STATUS = syntax::kAccepted;
      return;
    }
    L.AW = files::ReadListLine(s.file.INFILE);
    do {
      c.GotoXY(1, 4);
      c.ClrEol();
      ++store.ANZAW;
      c.Write(" [");
      c.Write(INT_TO_STR(store.ANZAW, 4));
      c.Write("] ");
      c.Write(L.AW);
      SYNTAX_CHECK(s, L.AW);
      if (L.STATUS < 0) FEHLERBEHANDLUNG(s);
    } while (L.STATUS == syntax::kReplaced);
  }

  if (L.STATUS == syntax::kAcceptedBlockEnd) return;
  MESSAGE(s, L.STATUS == syntax::kAccepted ? kListHasErrors : kFunctionAborted);
  // A failed load asks for one key more than its messages: the user acknowledges the failure itself
  // before GET_AWL says it once more.
  GETKEY(s);
}

namespace {

// From " Reading NAME..." on: the file read and checked into the store with the dialog, its outcome told,
// and the file rewritten when lines were corrected. FILENAME is the name as shown, the file's path as the
// file system spells it.
void ReadNamedFile(Shell& s) {
  LoadState& L = s.load;
  ListFile& list = s.file;
  s.console.Write(" Reading ");
  s.console.Write(L.FILENAME);
  s.console.Write("...\r\n");

  if (const char* refusal = RefusalOf(files::OpenListFile(list.path, list.INFILE))) {
    MESSAGE(s, refusal);
    return;
  }
  list.read = list.INFILE.identity;
  struct stat name;
  if (lstat(list.path.c_str(), &name) == 0) list.name = files::FileIdentity::Of(name);
  if (const char* refusal = RefusalOf(files::MeasureListFile(list.INFILE))) {
    files::CloseListFile(list.INFILE);
    MESSAGE(s, refusal);
    return;
  }
  EINLESEN(s);
  const bool read_error = files::ReadFailed(list.INFILE);
  files::CloseListFile(list.INFILE);
  if (list.too_long) {
    MESSAGE(s, kTooManyLines);
    return;
  }
  if (read_error) {
    L.STATUS = syntax::kAccepted;
    MESSAGE(s, kCannotRead);
    return;
  }

  if (L.STATUS != syntax::kAcceptedBlockEnd) {
    MESSAGE(s, kListHasErrors);
    return;
  }
  if (L.KORREKTUR) {
    const Rewritten rewritten = Rewrite(s);
    if (!rewritten.saved) L.STATUS = syntax::kAccepted;
    MESSAGE(s, rewritten.message);
    return;
  }
  MESSAGE(s, kListProcessed);
}

// The start of every load: nothing usable, nothing corrected, no file.
void BeginLoad(Shell& s) {
  s.load.STATUS = syntax::kAccepted;
  s.load.KORREKTUR = false;
  files::CloseListFile(s.file.INFILE);  // left open only when an earlier load was cut short by the end of the program
  s.file = ListFile{};
  s.console.ClrScr();
}

}  // namespace

void GET_AWL(Shell& s) {
  LoadState& L = s.load;
  BeginLoad(s);
  s.console.Write("Filename : ");
  READLINE(s);
  L.FILENAME = s.LINE;
  if (L.FILENAME.empty()) {
    MESSAGE(s, kFunctionAborted);
    return;
  }
  // A key without a character puts a NUL into the typed name, which the list file refuses as not found.
  s.file.path = SystemName(L.FILENAME.view());
  ReadNamedFile(s);
}

void LoadNamedFile(Shell& s, const std::string& path) {
  BeginLoad(s);
  s.load.FILENAME = ShownName(path);
  s.file.path = path;
  ReadNamedFile(s);
}

}  // namespace shell
