#pragma once
// What the panel tests share: a fresh program with its panel on the scripted console and a fixed clock, a
// statement list put into a store through the real line check, and reading cells and panel fields back by
// their operand names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/clock.h"
#include "engine/controller.h"
#include "panel/frame.h"
#include "panel/list_window.h"
#include "panel/panel.h"
#include "panel/places.h"
#include "panel/program_reset.h"
#include "panel/run_control.h"
#include "panel/step_view.h"
#include "shell/helpers.h"
#include "shell/load_state.h"
#include "shell/printer_channel.h"
#include "shell/settings.h"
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

// A fresh program start on the scripted console with the fixed clock and a printer file of its own: the
// program's panel made anew, and a list loaded and the controller started as a simulation starts. Steps
// run as on the panel.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::Attach(keys);
    panel::ResetProgram();
    sim.controller.SeedRandom(12345);
    setenv("OMRIX_PRN", printer.File("PRN").c_str(), 1);
    shell::OpenLst();
  }
  void TearDown() override {
    shell::CloseLst();
    unsetenv("OMRIX_PRN");
  }
  // The list into the store, as a load leaves it.
  void LoadList(const std::vector<std::string>& lines) {
    const std::string refused = testing_support::LoadLines(lines, store);
    if (!refused.empty()) ADD_FAILURE() << "the line check refuses " << refused;
    shell::Loading.STATUS = syntax::kAcceptedBlockEnd;
  }
  // The list loaded and the simulation started; the window over its first lines as a new panel has it.
  void Start(const std::vector<std::string>& lines) {
    LoadList(lines);
    Restart();
  }
  void Restart() { panel::StartOnPanel(sim, store); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) panel::StepOnPanel(sim);
  }
  std::string Printed() { return printer.Read("PRN"); }

  uint8_t& CellOf(std::string_view name) { return testing_support::CellNamed(Plc, name); }
  // What a name reads (testing_support::ReadNamed), or the two indicators of list line n on the screen
  // ("scan3", "result3": 1 for "*", 0 for a blank, -1 otherwise).
  int Read(std::string_view name) {
    const bool scan = name.substr(0, 4) == "scan";
    if (!scan && name.substr(0, 6) != "result") return testing_support::ReadNamed(Plc, name);
    const int row = panel::RowOf(std::stoi(std::string(name.substr(scan ? 4 : 6))));
    const uint8_t ch = con::Model().At(scan ? panel::kScanColumn : panel::kResultColumn, row).ch;
    return ch == '*' ? 1 : ch == ' ' ? 0 : -1;
  }

  con::ScriptedBackend keys;
  e2e::TempDir printer;
  testing_support::FixedClock clock;
  syntax::AWL_STORE store;  // what the menu's load would hand the simulation
  panel::Panel sim{clock};
  engine::PlcMemory& Plc = sim.controller.memory;
};

}  // namespace panel_test
