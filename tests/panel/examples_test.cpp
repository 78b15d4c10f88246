// Every list in examples/ loads through the real loader as it stands, runs, and shows what it is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "panel/frame.h"
#include "shell/loader.h"
#include "tests/panel/panel_fixture.h"


namespace {

const std::string kExamples = std::string(SOURCE_DIR) + "/examples";

class ExamplesTest : public panel_test::SimTest {
 protected:
  // Loads the file as a user would at the "Filename : " prompt, then starts a simulation of it.
  void Load(const std::string& name) {
    store() = syntax::AWL_STORE{};
    keys.Type(kExamples + "/" + name + "\r ");
    shell::GET_AWL(sim());
    ASSERT_EQ(sim().load.STATUS, 1) << name << "\n" << console().Model().Text();
    ASSERT_FALSE(sim().load.KORREKTUR) << name;
    panel::SIM_INIT(sim());
  }
  // Steps to the end of the current pass and through the block end, so that a whole pass has run with
  // what is set now.
  void Pass() {
    const uint8_t pass_marker = Plc().M_[engine::M_PASS];
    for (int i = 0; i < 1000 && Plc().M_[engine::M_PASS] == pass_marker; ++i) Steps(1);
  }
  void Passes(int n) {
    for (int i = 0; i < n; ++i) Pass();
  }
};

TEST_F(ExamplesTest, EveryExampleLoadsAndRuns) {
  std::set<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(kExamples))
    if (file.path().extension() == ".awl") names.insert(file.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"blinker.awl", "brackets.awl", "counter.awl", "latch.awl",
                                         "printer.awl", "traffic.awl"}));
  for (const auto& name : names) {
    Load(name);
    for (int i = 0; i < 5000; ++i) {
      if (i % 101 == 0) Plc().E_[i % 5] ^= 1;
      sim().controller.SIM_ANWEISUNG();
    }
    EXPECT_LE(Plc().AKTAW, store().ANZAW) << name;
  }
}

TEST_F(ExamplesTest, LatchSetsAndResets) {
  Load("latch.awl");
  CellOf("E0.0") = 1;
  Pass();
  EXPECT_EQ(Read("A0.0"), 1);
  CellOf("E0.0") = 0;
  Passes(3);
  EXPECT_EQ(Read("A0.0"), 1) << "the latch holds";
  CellOf("E0.1") = 1;
  Pass();
  EXPECT_EQ(Read("A0.0"), 0);
}

TEST_F(ExamplesTest, BlinkerFollowsTheSecond) {
  Load("blinker.awl");
  for (int second = 10; second < 16; ++second) {
    clock.time.second = second;
    Passes(2);
    EXPECT_NE(Read("A0.0"), Read("A0.1")) << second;
    EXPECT_EQ(Read("A0.0"), second % 2 == 0 ? 1 : 0) << second;
  }
}

TEST_F(ExamplesTest, TrafficLightCyclesRedGreenYellow) {
  Load("traffic.awl");
  std::string phases;
  for (int pass = 0; pass < 200; ++pass) {
    Pass();
    const int lit = Read("A0.0") + Read("A0.1") + Read("A0.2");
    ASSERT_EQ(lit, 1) << "pass " << pass;
    const char phase = Read("A0.0") ? 'R' : Read("A0.2") ? 'G' : 'Y';
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  }
  EXPECT_EQ(phases.substr(0, 7), "RGYRGYR");
}

TEST_F(ExamplesTest, CounterCountsDownFromItsPreset) {
  Load("counter.awl");
  CellOf("E0.1") = 1;
  Pass();
  CellOf("E0.1") = 0;
  EXPECT_EQ(Read("Z1"), 5);
  for (int press = 1; press <= 5; ++press) {
    EXPECT_EQ(Read("A0.0"), 0) << press;
    CellOf("E0.0") = 1;
    Passes(3);  // held for several passes: one count for each press
    CellOf("E0.0") = 0;
    Pass();
    EXPECT_EQ(Read("Z1"), 5 - press);
  }
  EXPECT_EQ(Read("A0.0"), 1);
}

TEST_F(ExamplesTest, CounterCountsEveryPressWhereverTheRunStops) {
  // A person stops the run, flips E0.0 and starts again, so the flip can fall between any two lines of a
  // pass, on and off alike. Every press counts exactly once however the passes are cut.
  Load("counter.awl");
  const int lines = store().ANZAW;
  for (int on_at = 1; on_at <= lines; ++on_at) {
    for (int off_at = 1; off_at <= lines; ++off_at) {
      Load("counter.awl");
      CellOf("E0.1") = 1;
      Passes(2);
      CellOf("E0.1") = 0;
      Passes(2);
      ASSERT_EQ(Read("Z1"), 5);
      auto step_to = [&](int line) {
        for (int i = 0; i < 100 && Plc().AKTAW != line; ++i) Steps(1);
      };
      step_to(on_at);
      CellOf("E0.0") = 1;
      Passes(2);
      step_to(off_at);
      CellOf("E0.0") = 0;
      Passes(2);
      EXPECT_EQ(Read("Z1"), 4) << "on before line " << on_at << ", off before line " << off_at;
    }
  }
}

TEST_F(ExamplesTest, BracketsMakeAnOrOfTwoAnds) {
  Load("brackets.awl");
  for (int bits = 0; bits < 16; ++bits) {
    for (int i = 0; i < 4; ++i) Plc().E_[i] = (bits >> i) & 1;
    Pass();
    const bool expected = ((bits & 3) == 3) || ((bits & 12) == 12);
    EXPECT_EQ(Read("A0.0"), expected ? 1 : 0) << bits;
  }
}

TEST_F(ExamplesTest, PrinterEchoesA0) {
  Load("printer.awl");
  for (uint8_t inputs : {0x01, 0x81, 0x81, 0x00, 0x42}) {
    for (int i = 0; i < 8; ++i) Plc().E_[i] = (inputs >> i) & 1;
    Passes(2);
  }
  EXPECT_EQ(Printed(), std::string("\x01\x81\x00\x42", 4));
}

TEST_F(ExamplesTest, PrinterAfterAStopInTheMiddleOfAPass) {
  // Stopped before line 10, E0.0 and E0.7 flipped: A0.7 follows in that pass, A0.0 in the next.
  Load("printer.awl");
  Passes(2);
  for (int i = 0; i < 100 && Plc().AKTAW != 10; ++i) Steps(1);
  CellOf("E0.0") = 1;
  CellOf("E0.7") = 1;
  Passes(3);
  EXPECT_EQ(Printed(), std::string("\x80\x81", 2));
}

}  // namespace
