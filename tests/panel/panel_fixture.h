#pragma once
// What the panel tests share: a fresh program with its session on the scripted console and a fixed clock,
// a statement list put into its store through the real line check, and reading cells and panel fields back
// by their operand names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/clock.h"
#include "engine/controller.h"
#include "panel/frame.h"
#include "panel/list_window.h"
#include "panel/places.h"
#include "panel/run_control.h"
#include "panel/session.h"
#include "panel/step_view.h"
#include "shell/helpers.h"
#include "syntax/check.h"
#include "syntax/status.h"
#include "syntax/store.h"
#include "tests/support/list_lines.h"
#include "tests/support/memory_names.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

namespace panel_test {

// A line as the store holds it once the line check has accepted it.
inline syntax::AWL_ENTRY Parse(std::string_view line) {
  const syntax::LineOutcome checked = syntax::CheckLine(syntax::AWTYP(line), {});
  if (!checked.stored()) ADD_FAILURE() << "the line check refuses " << line << " with " << checked.checked;
  return checked.entry;
}

// The console and the session of one run of the program.
struct Program {
  Program(con::Backend& keys, engine::ClockSource& clock, int64_t history_bytes = panel::kDefaultHistoryBytes,
          int64_t history_every = panel::kSnapshotSteps)
      : console(keys), session(console, clock, history_bytes, history_every) {}
  con::Console console;
  panel::Session session;
};

// A fresh program start on the scripted console with the fixed clock and a printer file of its own: the
// program's session made anew, and a list loaded and the controller started as a simulation starts. Steps
// run as on the panel.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("OMRIX_PRN", printer.File("PRN").c_str(), 1);
    Fresh();
  }
  void TearDown() override {
    program.reset();
    unsetenv("OMRIX_PRN");
  }
  // A new program on the same script: a blank console and a new session with its printer channel open.
  void Fresh() {
    program.reset();
    program = std::make_unique<Program>(keys, clock);
    sim().controller.SeedRandom(12345);
    sim().LST.Open();
  }
  panel::Session& sim() { return program->session; }
  con::Console& console() { return program->console; }
  syntax::AWL_STORE& store() { return sim().store; }
  engine::PlcMemory& Plc() { return sim().controller.memory; }

  // The list into the store, as a load leaves it.
  void LoadList(const std::vector<std::string>& lines) {
    const std::string refused = testing_support::LoadLines(lines, store());
    if (!refused.empty()) ADD_FAILURE() << "the line check refuses " << refused;
    sim().load.STATUS = syntax::kAcceptedBlockEnd;
  }
  // The list loaded and the simulation started; the window over its first lines as a new panel has it.
  void Start(const std::vector<std::string>& lines) {
    LoadList(lines);
    Restart();
  }
  void Restart() { panel::StartOnPanel(sim()); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) panel::StepOnPanel(sim());
  }
  std::string Printed() { return printer.Read("PRN"); }

  std::string Cells(int col, int row, int length) { return testing_support::Cells(console().Model(), col, row, length); }
  std::string RowText(int row) { return testing_support::RowText(console().Model(), row); }

  uint8_t& CellOf(std::string_view name) { return testing_support::CellNamed(Plc(), name); }
  // What a name reads (testing_support::ReadNamed), or the two indicators of list line n on the screen
  // ("scan3", "result3": 1 for "*", 0 for a blank, -1 otherwise).
  int Read(std::string_view name) {
    const bool scan = name.substr(0, 4) == "scan";
    if (!scan && name.substr(0, 6) != "result") return testing_support::ReadNamed(Plc(), name);
    const int row = sim().window.RowOf(std::stoi(std::string(name.substr(scan ? 4 : 6))));
    const uint8_t ch = console().Model().At(scan ? panel::kScanColumn : panel::kResultColumn, row).ch;
    return ch == '*' ? 1 : ch == ' ' ? 0 : -1;
  }

  con::ScriptedBackend keys;
  e2e::TempDir printer;
  testing_support::FixedClock clock;
  std::unique_ptr<Program> program;
};

}  // namespace panel_test
