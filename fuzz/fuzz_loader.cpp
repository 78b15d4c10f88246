// Arbitrary bytes as a statement-list file: read line by line, through the line check and the rules
// between lines, then once more through the loader itself with Enter answering every prompt. Nothing may
// crash, and every entry in the store must be one the simulator can run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/helpers.h"
#include "shell/loader.h"
#include "syntax/check.h"
#include "syntax/store.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

bool SameEntry(const syntax::AWL_ENTRY& a, const syntax::AWL_ENTRY& b) {
  return a.OP == b.OP && a.OPERAND == b.OPERAND && a.SEGMENT == b.SEGMENT && a.BITNO == b.BITNO;
}

// What every stored entry must hold.
void CheckEntry(const syntax::AWL_ENTRY& e) {
  const int n = syntax::OperationNumber(e.OP);
  Require(n >= 1);
  if (n >= 16 || (n == 13 && e.OPERAND.empty())) {
    Require(e.OPERAND.empty() && e.SEGMENT == -1 && e.BITNO == -1);
    return;
  }
  const syntax::OperandKind kind = syntax::KindOf(e.OPERAND);
  Require(kind.known);
  Require(e.SEGMENT >= kind.min && e.SEGMENT <= kind.max && e.SEGMENT >= 0);
  if (kind.has_bit)
    Require(e.BITNO >= 0 && e.BITNO <= kind.max_bit);
  else
    Require(e.BITNO == -1);
  if (n >= 3 && n <= 7) Require(e.OPERAND == "T");
}

std::FILE* AsFile(const uint8_t* data, size_t size) {
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

void CheckLines(const uint8_t* data, size_t size) {
  syntax::ResetStore();
  shell::ResetLoader();
  shell::Reading.INFILE = AsFile(data, size);
  if (shell::Reading.INFILE == nullptr) return;
  syntax::LoadState& L = syntax::Loading;
  int open_brackets = 0;
  while (!shell::AtEnd() && syntax::Store.ANZAW < syntax::kAwlSize) {
    L.AW = shell::ReadAwlLine();
    Require(L.AW.size() <= 9);
    const int at = ++syntax::Store.ANZAW;
    const syntax::AWL_ENTRY before = syntax::Store.AWL[at];
    syntax::SYNTAX_CHECK(L.AW);
    const int status = L.STATUS;
    if (status == 0 || status == 1) {
      const syntax::AWL_ENTRY stored = syntax::Store.AWL[at];
      CheckEntry(stored);
      const int n = syntax::OperationNumber(stored.OP);
      if (n == 18) --open_brackets;
      if (n >= 19) ++open_brackets;
      // The written form is at most a line long and reads back as the same entry.
      const auto written = syntax::WrittenForm(stored);
      Require(written.size() <= 9);
      const int16_t klammern = L.KLAMMERN;
      syntax::SYNTAX_CHECK(syntax::AWTYP(written.view()));
      Require(L.STATUS == status && SameEntry(syntax::Store.AWL[at], stored));
      L.KLAMMERN = klammern;
    } else {
      Require(status >= -10 && status <= -3);
      Require(SameEntry(syntax::Store.AWL[at], before));
    }
    Require(L.KLAMMERN == open_brackets);
    syntax::CheckSequence(L.AW);
    Require(L.STATUS == status || L.STATUS == -1 || L.STATUS == -2);
    if (L.STATUS == 0) L.LASTAW = L.AW;
  }
  std::fclose(shell::Reading.INFILE);
  shell::ResetLoader();
}

void CheckLoader(const uint8_t* data, size_t size) {
  con::ScriptedBackend keys;
  con::Attach(keys);
  keys.Type("\r\r\r\r");
  syntax::ResetStore();
  shell::ResetHelpers();
  shell::ResetLoader();
  shell::Reading.INFILE = AsFile(data, size);
  if (shell::Reading.INFILE == nullptr) return;
  try {
    shell::EINLESEN();
  } catch (const con::ScriptedBackend::Exhausted&) {
  }
  std::fclose(shell::Reading.INFILE);
  shell::ResetLoader();
  Require(syntax::Store.ANZAW >= 0 && syntax::Store.ANZAW <= syntax::kAwlSize);
  for (int i = 1; i <= syntax::kAwlSize; ++i)
    if (!syntax::Store.AWL[i].OP.empty()) CheckEntry(syntax::Store.AWL[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static con::ScriptedBackend quiet;
  con::Attach(quiet);
  if (size == 0) return 0;  // an empty buffer cannot be opened as a file; the tests load empty files
  CheckLines(data, size);
  CheckLoader(data, size);
  return 0;
}
