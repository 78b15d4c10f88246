#pragma once
// What the engine and panel tests share: a statement list put straight into the program store from its
// written form, a fixed clock, and reading cells and panel fields back by their operand names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/scripted.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "engine/printer.h"
#include "engine/step.h"
#include "engine/timers.h"
#include "shell/helpers.h"
#include "shell/printer_channel.h"
#include "shell/program.h"
#include "shell/random.h"
#include "syntax/awl.h"
#include "syntax/store.h"
#include "tests/support/screen_text.h"
#include "tests/support/tmux.h"

namespace sim_test {

// The written form of a line ("UE0.0", "LKT50.2", "SET3", "O", "BE") as an entry, the way a checked list
// holds it. Only well-formed lines are expected here.
inline syntax::AWL_ENTRY Parse(std::string_view line) {
  static constexpr std::string_view kTwoLetter[] = {"KT", "KZ", "YY", "YM", "YW", "YD", "DN", "DW", "DH",
                                                    "DM", "DS", "DD", "IA", "IB", "IC", "ID", "IE", "IF",
                                                    "JX", "JY"};
  static constexpr std::string_view kOneLetter[] = {"E", "A", "M", "T", "Z"};
  for (int len = 3; len >= 1; --len) {
    if (line.size() < static_cast<size_t>(len)) continue;
    std::string_view op = line.substr(0, len);
    if (syntax::OperationNumber(op) == 0) continue;
    std::string_view rest = line.substr(len);
    syntax::AWL_ENTRY e;
    e.OP.assign(op);
    if (rest.empty()) return e;
    std::string_view kind;
    for (auto k : kTwoLetter)
      if (rest.substr(0, 2) == k) kind = k;
    if (kind.empty())
      for (auto k : kOneLetter)
        if (rest.substr(0, 1) == k) kind = k;
    if (kind.empty()) continue;
    std::string_view digits = rest.substr(kind.size());
    if (digits.empty() || digits[0] < '0' || digits[0] > '9') continue;
    e.OPERAND.assign(kind);
    size_t dot = digits.find('.');
    e.SEGMENT = static_cast<int16_t>(std::stoi(std::string(digits.substr(0, dot))));
    const bool has_bit =
        kind == "E" || kind == "A" || kind == "M" || kind == "KT" || kind[0] == 'I' || kind[0] == 'J';
    if (dot != std::string_view::npos && has_bit)
      e.BITNO = static_cast<int16_t>(std::stoi(std::string(digits.substr(dot + 1))));
    return e;
  }
  ADD_FAILURE() << "not a line of the written form: " << line;
  return {};
}

inline void LoadList(const std::vector<std::string>& lines) {
  syntax::ResetStore();
  for (const auto& line : lines) {
    ++syntax::Store.ANZAW;
    syntax::Store.AWL[syntax::Store.ANZAW] = Parse(line);
  }
  syntax::Loading.STATUS = 1;
}

// Tuesday 5 March 2024, 09:07:03 unless a test moves it.
inline engine::LocalTime g_time{2024, 3, 5, 2, 9, 7, 3, 10, 2};
inline engine::LocalTime FixedTime() { return g_time; }

// A cell by its operand name: "E0.0", "A3.7", "M127.6".
inline uint8_t& CellOf(std::string_view name) {
  const size_t dot = name.find('.');
  const int segment = std::stoi(std::string(name.substr(1, dot - 1)));
  const int bit = std::stoi(std::string(name.substr(dot + 1)));
  const int index = segment * 8 + bit;
  switch (name[0]) {
    case 'E': return engine::Plc.E_[index];
    case 'A': return engine::Plc.A_[index];
    default: return engine::Plc.M_[index];
  }
}

// What a name reads: a cell ("A0.0"), a timer's value or base ("T1", "TB1"), a counter ("Z2"), the
// accumulator ("AKKU", "AKKUB"), the step pointer and bracket level ("AKTAW", "KLAMMERN"), or the two
// indicators of list line n on the screen ("scan3", "result3": 1 for "*", 0 for a blank, -1 otherwise).
inline int Read(std::string_view name) {
  using engine::Plc;
  auto number = [&](size_t from) { return std::stoi(std::string(name.substr(from))); };
  if (name == "AKKU") return Plc.AKKU.VALUE;
  if (name == "AKKUB") return Plc.AKKU.BASE;
  if (name == "AKTAW") return Plc.AKTAW;
  if (name == "KLAMMERN") return Plc.KLAMMERN;
  if (name.substr(0, 4) == "scan" || name.substr(0, 6) == "result") {
    const bool scan = name[0] == 's';
    const int line = number(scan ? 4 : 6);
    const int row = engine::kListRow + line - engine::Window.SCROLLSTART;
    const uint8_t ch = con::Model().At(scan ? engine::kScanColumn : engine::kResultColumn, row).ch;
    return ch == '*' ? 1 : ch == ' ' ? 0 : -1;
  }
  if (name.substr(0, 2) == "TB") return Plc.T_[number(2)].BASE;
  if (name[0] == 'T') return Plc.T_[number(1)].VALUE;
  if (name[0] == 'Z') return Plc.Z_[number(1)];
  return CellOf(name);
}

// A fresh program start with a list loaded and the memory reset as a simulation start does, on the
// scripted console with the fixed clock and a printer file of its own.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    con::Attach(keys);
    shell::ResetHelpers();
    engine::ResetEngine();
    engine::CLOCK.now = FixedTime;
    g_time = {2024, 3, 5, 2, 9, 7, 3, 10, 2};
    shell::Settings.SPEED = 100;
    shell::RandomizeWith(12345);
    setenv("OMRIX_PRN", printer.File("PRN").c_str(), 1);
    shell::OpenLst();
  }
  void TearDown() override {
    shell::CloseLst();
    unsetenv("OMRIX_PRN");
    engine::ResetClock();
  }
  // The list loaded and the memory reset; the window over its first lines as a new panel has it.
  void Start(const std::vector<std::string>& lines) {
    LoadList(lines);
    Restart();
  }
  void Restart() {
    engine::PlcReset();
    const int16_t n = syntax::Store.ANZAW;
    engine::Window = {n >= 15, 1, static_cast<uint16_t>(n >= 15 ? 14 : n)};
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::SIM_ANWEISUNG();
  }
  std::string Printed() { return printer.Read("PRN"); }

  con::ScriptedBackend keys;
  e2e::TempDir printer;
};

}  // namespace sim_test
