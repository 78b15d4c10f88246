#pragma once
// What the shell tests share: a fresh program of the shell alone, its console on a scripted backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/shell.h"
#include "tests/support/screen_text.h"

namespace shell_test {

struct Program {
  explicit Program(con::Backend& keys) : console(keys), shell(console) {}
  con::Console console;
  shell::Shell shell;
};

// `keys` of the type the test needs; each test starts from a fresh program on them.
template <class Backend = con::ScriptedBackend>
class ShellTest : public ::testing::Test {
 protected:
  // A new program on the same script: a blank console, nothing loaded, nothing typed.
  void Fresh() {
    program.reset();
    program = std::make_unique<Program>(keys);
  }
  shell::Shell& sh() { return program->shell; }
  con::Console& console() { return program->console; }
  std::string Cells(int col, int row, int length) { return testing_support::Cells(console().Model(), col, row, length); }
  std::string RowText(int row) { return testing_support::RowText(console().Model(), row); }

  Backend keys;
  std::unique_ptr<Program> program = std::make_unique<Program>(keys);
};

}  // namespace shell_test
