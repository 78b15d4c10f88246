// Arbitrary bytes as a statement-list file: read line by line, through the line check and the rules
// between lines, then once more through the loader itself with Enter answering every prompt, and a list
// that loads is run for a while. Nothing may crash, and every entry in the store must be one the
// simulator can run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/compiled.h"
#include "engine/controller.h"
#include "files/list_file.h"
#include "shell/loader.h"
#include "shell/shell.h"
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
  if (syntax::TakesNoOperand(n) || (n == syntax::kOr && e.OPERAND.empty())) {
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
  if (syntax::StartsTimer(n)) Require(e.OPERAND == "T");
}

std::FILE* AsFile(const uint8_t* data, size_t size) {
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

// Line by line through the line check and the rules between lines, each line against the state the one
// before left.
void CheckLines(const uint8_t* data, size_t size) {
  files::ListReader reader;
  reader.file = AsFile(data, size);
  if (reader.file == nullptr) return;
  syntax::CheckState state;
  int open_brackets = 0;
  for (int lines = 0; !files::AtEnd(reader) && lines < syntax::kAwlSize; ++lines) {
    const syntax::AWTYP line = files::ReadListLine(reader);
    Require(line.size() <= 9);
    const syntax::LineOutcome checked = syntax::CheckLine(line, state);
    if (checked.stored()) {
      Require(checked.checked == 0 || checked.checked == 1);
      CheckEntry(checked.entry);
      const int n = syntax::OperationNumber(checked.entry.OP);
      if (n == syntax::kClose) --open_brackets;
      if (syntax::OpensBracket(n)) ++open_brackets;
      // The written form is at most a line long and reads back as the same entry.
      const auto written = syntax::WrittenForm(checked.entry);
      Require(written.size() <= 9);
      const syntax::LineOutcome again = syntax::CheckLine(syntax::AWTYP(written.view()), state);
      Require(again.checked == checked.checked && SameEntry(again.entry, checked.entry));
    } else {
      Require(checked.checked >= -10 && checked.checked <= -3);
    }
    Require(checked.after.KLAMMERN == open_brackets);
    Require(checked.STATUS == checked.checked || checked.STATUS == -1 || checked.STATUS == -2);
    state = checked.after;
  }
  std::fclose(reader.file);
}

// The loaded list runs: a few hundred steps, halts and unbalanced brackets included, stay inside the tables.
void RunList(const syntax::AWL_STORE& store) {
  const engine::CompiledList list(store);
  engine::Controller controller;
  controller.Start(list);
  const engine::PlcMemory& m = controller.memory;
  for (int step = 0; step < 600; ++step) {
    if (controller.SIM_ANWEISUNG() != engine::StepEnd::kStepped && m.AKTAW > store.ANZAW) break;
    Require(m.KLAMMERN >= 1 && m.KLAMMERN <= engine::kLevels);
    Require(m.AKTAW >= 1 && m.AKTAW <= store.ANZAW + 1);
  }
}

void CheckLoader(const uint8_t* data, size_t size) {
  con::ScriptedBackend keys;
  con::Console console(keys);
  keys.Type("\r\r\r\r");
  auto s = std::make_unique<shell::Shell>(console);
  s->file.INFILE.file = AsFile(data, size);
  if (s->file.INFILE.file == nullptr) return;
  try {
    shell::EINLESEN(*s);
  } catch (const con::ScriptedBackend::Exhausted&) {
  }
  std::fclose(s->file.INFILE.file);
  const syntax::AWL_STORE& store = s->store;
  Require(store.ANZAW >= 0 && store.ANZAW <= syntax::kAwlSize);
  for (int i = 1; i <= syntax::kAwlSize; ++i)
    if (!store.AWL[i].OP.empty()) CheckEntry(store.AWL[i]);
  if (s->load.STATUS == 1) RunList(store);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // an empty buffer cannot be opened as a file; the tests load empty files
  CheckLines(data, size);
  CheckLoader(data, size);
  return 0;
}
