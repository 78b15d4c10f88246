#pragma once
// What the game tests share: a fresh glumbert on a scripted console, and reading its screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "game/glumbert.h"
#include "tests/support/screen_text.h"

namespace game_test {

// The console and the game of one run of the program. The console can be made anew under a game that goes
// on, as a test that looks at what one call draws needs.
struct Program {
  explicit Program(con::Backend& keys) : console(std::in_place, keys), glumbert(*console) {}
  std::optional<con::Console> console;
  game::Glumbert glumbert;
};

class GameTest : public ::testing::Test {
 protected:
  // A new program on `backend`, which outlives what the test does with it.
  void Fresh(con::Backend& backend) {
    program.reset();
    backend_ = &backend;
    program = std::make_unique<Program>(backend);
  }
  // A blank console with no keys waiting under the game as it stands.
  void FreshScreen() { program->console.emplace(*backend_); }
  game::Glumbert& g() { return program->glumbert; }
  con::Console& console() { return *program->console; }
  std::string Cells(int col, int row, int length) { return testing_support::Cells(console().Model(), col, row, length); }
  std::string RowText(int row) { return testing_support::RowText(console().Model(), row); }

  con::ScriptedBackend keys;
  con::Backend* backend_ = &keys;
  std::unique_ptr<Program> program = std::make_unique<Program>(keys);
};

}  // namespace game_test
