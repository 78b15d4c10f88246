#include "shell/loader.h"

#include <climits>
#include <cwchar>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "files/atomic_file.h"
#include "shell/error_dialog.h"
#include "shell/helpers.h"
#include "shell/line_check.h"
#include "shell/load_state.h"
#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace shell {

LoaderState Reading;

void ResetLoader() { Reading = LoaderState{}; }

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

// Writes entries 1 to ANZAW over the file in their written form, by the rules of a list file: the text
// reaches the disk before it takes the place of the old file, so that a full disk or a crash on the way
// leaves the user's file as it was; through a symbolic link the file it points to is rewritten and the
// link stays; a file removed while the dialog waited is written anew. Returns the message of a failure, or
// nothing.
const char* Rewrite(const syntax::AWL_STORE& store) {
  std::string text;
  for (int i = 1; i <= store.ANZAW && i <= syntax::kAwlSize; ++i) {
    text.append(syntax::WrittenForm(store.AWL[i]).view());
    text.append("\r\n");
  }
  files::AtomicFile file;
  if (file.Open(Reading.path, files::kListRules) && file.Write(text) && file.Commit()) return nullptr;
  // Either the old file is there as it was, or the corrected list, the only copy, is lost.
  return file.failure().existed ? kNotRewritten : kNotWritten;
}

}  // namespace

void EINLESEN(syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  store.ANZAW = 0;
  L.check = {};
  L.STATUS = syntax::kAccepted;
  Reading.too_long = false;

  while (L.STATUS >= 0 && !files::AtEnd(Reading.INFILE)) {
    // The store has no room for another line: the load stops before writing beyond it.
    if (store.ANZAW >= syntax::kAwlSize) {
      Reading.too_long = true;
      L.STATUS = syntax::kAccepted;
      return;
    }
    L.AW = files::ReadListLine(Reading.INFILE);
    do {
      con::GotoXY(1, 4);
      con::ClrEol();
      ++store.ANZAW;
      con::Write(" [");
      con::Write(INT_TO_STR(store.ANZAW, 4));
      con::Write("] ");
      con::Write(L.AW);
      SYNTAX_CHECK(L.AW, store);
      if (L.STATUS < 0) FEHLERBEHANDLUNG(store);
    } while (L.STATUS == syntax::kReplaced);
  }

  if (L.STATUS == syntax::kAcceptedBlockEnd) return;
  MESSAGE(L.STATUS == syntax::kAccepted ? kListHasErrors : kFunctionAborted);
  // A failed load asks for one key more than its messages: the user acknowledges the failure itself
  // before GET_AWL says it once more.
  GETKEY();
}

namespace {

// From " Reading NAME..." on: the file read and checked into the store with the dialog, its outcome told,
// and the file rewritten when lines were corrected. FILENAME is the name as shown, Reading.path as the file
// system spells it.
void ReadNamedFile(syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  con::Write(" Reading ");
  con::Write(L.FILENAME);
  con::Write("...\r\n");

  if (const char* refusal = RefusalOf(files::OpenListFile(Reading.path, Reading.INFILE))) {
    MESSAGE(refusal);
    return;
  }
  if (files::CountListLines(Reading.INFILE, syntax::kAwlSize) > syntax::kAwlSize) {
    files::CloseListFile(Reading.INFILE);
    MESSAGE(kTooManyLines);
    return;
  }
  EINLESEN(store);
  const bool read_error = std::ferror(Reading.INFILE.file) != 0;
  files::CloseListFile(Reading.INFILE);
  if (Reading.too_long) {
    MESSAGE(kTooManyLines);
    return;
  }
  if (read_error) {
    L.STATUS = syntax::kAccepted;
    MESSAGE(kCannotRead);
    return;
  }

  if (L.STATUS != syntax::kAcceptedBlockEnd) {
    MESSAGE(kListHasErrors);
    return;
  }
  if (L.KORREKTUR) {
    if (const char* failure = Rewrite(store)) {
      L.STATUS = syntax::kAccepted;
      MESSAGE(failure);
      return;
    }
  }
  MESSAGE(kListProcessed);
}

// The start of every load: nothing usable, nothing corrected, no file.
void BeginLoad() {
  Loading.STATUS = syntax::kAccepted;
  Loading.KORREKTUR = false;
  files::CloseListFile(Reading.INFILE);  // left open only when an earlier load was cut short by the end of the program
  ResetLoader();
  con::ClrScr();
}

}  // namespace

void GET_AWL(syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  BeginLoad();
  con::Write("Filename : ");
  READLINE();
  L.FILENAME = Typed.LINE;
  if (L.FILENAME.empty()) {
    MESSAGE(kFunctionAborted);
    return;
  }
  // A key without a character puts a NUL into the typed name, which the list file refuses as not found.
  Reading.path = SystemName(L.FILENAME.view());
  ReadNamedFile(store);
}

void LoadNamedFile(const std::string& path, syntax::AWL_STORE& store) {
  BeginLoad();
  Loading.FILENAME = ShownName(path);
  Reading.path = path;
  ReadNamedFile(store);
}

}  // namespace shell
