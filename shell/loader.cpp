#include "shell/loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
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
const char* RefusalOf(ListFileProblem problem) {
  switch (problem) {
    case ListFileProblem::kNone: return nullptr;
    case ListFileProblem::kNotFound: return kFileNotFound;
    case ListFileProblem::kNoPermission: return kNoPermission;
    case ListFileProblem::kNameTooLong: return kNameTooLong;
    case ListFileProblem::kDirectory: return kIsDirectory;
    case ListFileProblem::kNotPlain: return kNotPlainFile;
    case ListFileProblem::kCannotOpen: return kCannotOpen;
    case ListFileProblem::kCannotRead: return kCannotRead;
    case ListFileProblem::kTooManyLines: return kTooManyLines;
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

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The place of a file that has gone: the name followed through its symbolic links, which may still be
// there, dangling, into a directory that must still be there. False when there is no such place.
bool PlaceOfMissing(const std::string& name, std::string& place) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows before it gives up
    char to[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), to, sizeof to);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof to)) break;
    const std::string link(to, static_cast<size_t>(n));
    path = link[0] == '/' ? link : path.substr(0, path.rfind('/') + 1) + link;
  }
  const size_t slash = path.rfind('/');
  const std::string file = path.substr(slash + 1);
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (file.empty() || file == "." || file == "..") return false;
  char* resolved = realpath(dir.c_str(), nullptr);
  if (resolved == nullptr) return false;
  place = resolved;
  std::free(resolved);
  if (place.back() != '/') place += '/';
  place += file;
  return true;
}

// The permission bits any new file gets, which the file of mkostemp (its owner's alone) does not have.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes entries 1 to ANZAW over the file in their written form. The text goes to a new file in the same
// directory first, reaches the disk, and only then takes the place of the old one, so that a full disk or
// a crash on the way leaves the user's file as it was. Through a symbolic link the file it points to is
// rewritten and the link stays. Returns the message of a failure, or nothing.
const char* Rewrite(const syntax::AWL_STORE& store) {
  const std::string& name = Reading.path;
  std::string target;
  struct stat st {};
  bool gone = false;
  if (char* resolved = realpath(name.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
    if (stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kNotRewritten;
    // The rename needs only the directory's permission; the file's own must allow writing too, or a file
    // the user protected against writing would be replaced all the same.
    int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return kNotRewritten;
    close(probe);
  } else {
    if (errno != ENOENT) return kNotRewritten;
    // Removed since it was read, while the dialog waited for a correction: the corrected list is the only
    // copy now, and becomes a new file where the old one was, the same way.
    gone = true;
    if (!PlaceOfMissing(name, target)) return kNotWritten;
  }
  const char* const failed = gone ? kNotWritten : kNotRewritten;

  // A short name of its own, so that a long file name cannot make it too long.
  std::string temp = target.substr(0, target.rfind('/') + 1) + ".awl-XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return failed;

  std::string text;
  for (int i = 1; i <= store.ANZAW && i <= syntax::kAwlSize; ++i) {
    text.append(syntax::WrittenForm(store.AWL[i]).view());
    text.append("\r\n");
  }

  bool ok = WriteAll(fd, text);
  struct stat mine;
  if (ok && !gone && fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid)) {
    // Keeping the owner is possible only with the rights to do so; the permission bits are kept anyway.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
    }
  }
  ok = ok && fchmod(fd, gone ? NewFileMode() : st.st_mode & 07777) == 0;
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return failed;
  }
  // The new name reaches the disk with the directory.
  int dir = open(target.substr(0, target.rfind('/') + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return nullptr;
}

}  // namespace

void EINLESEN(syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  store.ANZAW = 0;
  L.check = {};
  L.STATUS = syntax::kAccepted;
  Reading.too_long = false;

  while (L.STATUS >= 0 && !AtEnd(Reading.INFILE)) {
    // The store has no room for another line: the load stops before writing beyond it.
    if (store.ANZAW >= syntax::kAwlSize) {
      Reading.too_long = true;
      L.STATUS = syntax::kAccepted;
      return;
    }
    L.AW = ReadListLine(Reading.INFILE);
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

  if (const char* refusal = RefusalOf(OpenListFile(Reading.path, Reading.INFILE))) {
    MESSAGE(refusal);
    return;
  }
  if (CountListLines(Reading.INFILE, syntax::kAwlSize) > syntax::kAwlSize) {
    CloseListFile(Reading.INFILE);
    MESSAGE(kTooManyLines);
    return;
  }
  EINLESEN(store);
  const bool read_error = std::ferror(Reading.INFILE.file) != 0;
  CloseListFile(Reading.INFILE);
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
  CloseListFile(Reading.INFILE);  // left open only when an earlier load was cut short by the end of the program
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
