// One step of a list at a time against the controller's memory, read back from the memory and from what
// each step reports.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace {

struct StepCase {
  const char* what;
  std::vector<std::string> list;
  std::vector<std::string> on;  // cells switched on before the first step
  int steps;
  std::vector<std::pair<std::string, int>> expect;
};

class StepTest : public engine_test::EngineTest {
 protected:
  void RunCases(const std::vector<StepCase>& cases) {
    for (const auto& c : cases) {
      Plc = engine::PlcMemory{};  // each case from program start
      Start(c.list);
      for (const auto& cell : c.on) CellOf(cell) = 1;
      Steps(c.steps);
      for (const auto& [name, value] : c.expect) EXPECT_EQ(Read(name), value) << c.what << ": " << name;
    }
  }
};

TEST_F(StepTest, LogicOutputsAndIndicators) {
  RunCases({
      {"or of two inputs", {"UE0.0", "OE0.1", "=A0.0", "BE"}, {"E0.1"}, 3,
       {{"A0.0", 1}, {"scan1", 0}, {"result1", 0}, {"scan2", 1}, {"result2", 1}, {"scan3", 0}, {"result3", 1}}},
      {"O first after a reset is true whatever its input", {"OE0.1", "UE0.0", "=A0.0", "BE"}, {"E0.0"}, 3,
       {{"A0.0", 1}, {"scan1", 0}, {"result1", 1}}},
      {"O first, then U of an input that is off", {"OE0.1", "UE0.0", "=A0.0", "BE"}, {"E0.1"}, 3, {{"A0.0", 0}}},
      {"the second = takes the result of the first", {"UE0.0", "=A0.0", "=A0.1", "BE"}, {"E0.0"}, 3,
       {{"A0.0", 1}, {"A0.1", 1}}},
      {"UN and ON", {"UNE0.0", "=A0.0", "ONE0.1", "=A0.1", "BE"}, {"E0.1"}, 4, {{"A0.0", 1}, {"A0.1", 1}}},
      {"a marker as operand and as target", {"UM5.3", "=M9.7", "UM9.7", "=A1.0", "BE"}, {"M5.3"}, 4,
       {{"M9.7", 1}, {"A1.0", 1}}},
      {"S and R", {"UE0.0", "SA0.0", "UE0.1", "RA0.1", "BE"}, {"E0.0", "E0.1", "A0.1"}, 4,
       {{"A0.0", 1}, {"A0.1", 0}, {"result2", 1}, {"scan2", 0}}},
      {"S and R with a false result change nothing and still reset the logic",
       {"UE0.0", "SA0.0", "UE0.0", "RA0.2", "UE0.2", "=A0.1", "BE"}, {"E0.2", "A0.2"}, 6,
       {{"A0.0", 0}, {"A0.2", 1}, {"A0.1", 1}}},
      {"an input can be written", {"UE0.0", "=E3.7", "BE"}, {"E0.0"}, 2, {{"E3.7", 1}}},
      {"= to a timer writes nothing but counts it down", {"LKT5.0", "SIT3", "UE0.0", "=T3", "BE"}, {}, 4,
       {{"T3", 4}}},
  });
}

TEST_F(StepTest, BracketsAndTheBareOr) {
  // Every combination of four inputs, for lists whose result is a known function of them.
  struct Logic {
    const char* what;
    std::vector<std::string> list;
    bool (*expected)(bool, bool, bool, bool);
  } cases[] = {
      {"E0.0 and (E0.1 or E0.2)", {"UE0.0", "U(", "UE0.1", "OE0.2", ")", "=A0.0", "BE"},
       [](bool a, bool b, bool c, bool) { return a && (b || c); }},
      {"(E0.0) or (E0.1): a new bracket starts true", {"U(", "UE0.0", ")", "O(", "UE0.1", ")", "=A0.0", "BE"},
       [](bool a, bool b, bool, bool) { return a || b; }},
      {"E0.0 and not (E0.1 and E0.2) or not (E0.3)",
       {"UE0.0", "UN(", "UE0.1", "UE0.2", ")", "ON(", "UE0.3", ")", "=A0.0", "BE"},
       [](bool a, bool b, bool c, bool d) { return (a && !(b && c)) || !d; }},
      {"bare O: (E0.0 and E0.1) or (E0.2 and E0.3)", {"UE0.0", "UE0.1", "O", "UE0.2", "UE0.3", "=A0.0", "BE"},
       [](bool a, bool b, bool c, bool d) { return (a && b) || (c && d); }},
      {"bare O inside a bracket", {"UE0.0", "U(", "UE0.1", "O", "UE0.2", ")", "=A0.0", "BE"},
       [](bool a, bool b, bool c, bool) { return a && (b || c); }},
      {"bare O before a set", {"UE0.0", "O", "UE0.1", "SA0.0", "BE"},
       [](bool a, bool b, bool, bool) { return a || b; }},
      {"U( at the start of a network", {"U(", "UE0.0", "OE0.1", ")", "U(", "UE0.2", "OE0.3", ")", "=A0.0", "BE"},
       [](bool a, bool b, bool c, bool d) { return (a || b) && (c || d); }},
  };
  for (const auto& c : cases) {
    for (int bits = 0; bits < 16; ++bits) {
      Start(c.list);
      for (int i = 0; i < 4; ++i) Plc.E_[i] = (bits >> i) & 1;
      // Two passes: the result must not depend on what the previous pass left behind.
      Steps(2 * static_cast<int>(c.list.size()) - 2);  // up to the "=" of the second pass
      const bool a = bits & 1, b = bits & 2, cc = bits & 4, d = bits & 8;
      EXPECT_EQ(Plc.A_[0], c.expected(a, b, cc, d) ? 1 : 0) << c.what << " inputs " << bits;
      EXPECT_EQ(Plc.KLAMMERN, 1) << c.what;
    }
  }
}

TEST_F(StepTest, UnbalancedBracketsStayInsideTheStack) {
  // Eight open brackets in a row and closing brackets with none open, run for many passes.
  Start({"U(", "U(", "U(", "U(", "U(", "U(", "U(", "U(", "UE0.0", "=A0.0", ")", ")", "BE"});
  Plc.E_[0] = 1;
  for (int i = 0; i < 500; ++i) {
    controller.SIM_ANWEISUNG();
    ASSERT_GE(Plc.KLAMMERN, 1);
    ASSERT_LE(Plc.KLAMMERN, engine::kLevels);
  }
  Start({")", ")", ")", "UE0.0", "=A0.0", "BE"});
  Plc.E_[0] = 1;
  Steps(5);
  EXPECT_EQ(Read("A0.0"), 1);
  EXPECT_EQ(Read("KLAMMERN"), 1);
  // An unclosed bracket does not carry into the next pass: each pass starts on level 1.
  Start({"U(", "UE0.0", "BE"});
  for (int i = 0; i < 300; ++i) {
    controller.SIM_ANWEISUNG();
    ASSERT_EQ(Plc.KLAMMERN, 2) << "step " << i;
  }
}

TEST_F(StepTest, BlockEnds) {
  RunCases({
      {"BEB with its condition true ends the pass: the output keeps its state",
       {"UE0.0", "BEB", "=A0.0", "BE"}, {"E0.0"}, 9, {{"A0.0", 0}, {"AKTAW", 2}, {"M127.7", 0}}},
      {"BEB with its condition false: its result is true and the output becomes 1",
       {"UE0.0", "BEB", "=A0.0", "BE"}, {}, 3, {{"A0.0", 1}, {"result2", 1}}},
      {"a BE at line 1 never ends a pass", {"BE", "UE0.0", "=A0.0", "BE"}, {"E0.0"}, 3,
       {{"A0.0", 1}, {"M127.7", 0}, {"result1", 1}}},
      {"the pass runs lines 1 to 4 and wraps", {"BE", "UE0.0", "=A0.0", "BE"}, {"E0.0"}, 5,
       {{"AKTAW", 3}, {"M127.7", 1}}},
      {"a list of BE alone: one step and the list is done", {"BE"}, {}, 1, {{"AKTAW", 2}, {"result1", 1}}},
      {"a later BE ends the pass: what follows never runs", {"UE0.0", "BE", "=A0.0", "BE"}, {"E0.0"}, 10,
       {{"A0.0", 0}}},
  });
  // Steps beyond the list do nothing.
  Start({"BE"});
  Steps(5);
  EXPECT_EQ(Read("AKTAW"), 2);
  EXPECT_EQ(Read("M127.7"), 0);
}

TEST_F(StepTest, OperandsWithoutAStateScanZero) {
  // After an input that is on, a logic operation on an operand with nothing to scan must not pick up the
  // input's state.
  for (const char* operand : {"UKZ5", "UKT5.1", "UDD3", "UIA1.0", "UJY0.7", "UIF9.2"}) {
    Start({"UE0.0", operand, "=A0.0", "BE"});
    Plc.E_[0] = 1;
    Steps(3);
    EXPECT_EQ(Read("A0.0"), 0) << operand;
    EXPECT_EQ(Read("scan2"), 0) << operand;
  }
}

TEST_F(StepTest, ClockOperandsCompareWithTheClockOfThePassStart) {
  // Tuesday 5 March 2024, 09:07:03: ISO week 10, ISO day 2.
  struct Clock {
    const char* operand;
    int scanned;
  } cases[] = {
      {"UYY2023", 1}, {"UYY2024", 0}, {"UYM2", 1}, {"UYM3", 0}, {"UYD4", 1}, {"UYD5", 0},
      {"UYW9", 1},    {"UYW10", 0},   {"UDW1", 1}, {"UDW2", 0}, {"UDN1", 1}, {"UDN2", 0},
      {"UDH8", 1},    {"UDH9", 0},    {"UDM6", 1}, {"UDM7", 0}, {"UDS2", 1}, {"UDS3", 0},
  };
  for (const auto& c : cases) {
    Start({c.operand, "=A0.0", "BE"});
    Steps(2);
    EXPECT_EQ(Read("A0.0"), c.scanned) << c.operand;
    EXPECT_EQ(Read("scan1"), c.scanned) << c.operand;
  }
}

TEST_F(StepTest, TimersCountDownWhenNamedAndStartFromTheAccumulator) {
  // While E0.0 is on every pass loads 3 and takes one count off when scanning: the output stays off.
  Start({"UE0.0", "LKT3.2", "SIT1", "UT1", "=A0.0", "BE"});
  Plc.E_[0] = 1;
  Steps(10);
  EXPECT_EQ(Read("T1"), 2);
  EXPECT_EQ(Read("TB1"), 2);
  EXPECT_EQ(Read("A0.0"), 0);
  // Once the input goes off, the start only counts down and the scan reaches 0.
  Plc.E_[0] = 0;
  Steps(6);
  EXPECT_EQ(Read("T1"), 0);
  EXPECT_EQ(Read("A0.0"), 1);
  Steps(6);
  EXPECT_EQ(Read("A0.0"), 1);

  RunCases({
      {"a timer of 1 started and scanned in one pass scans 1", {"LKT1.0", "SIT2", "UT2", "=A0.0", "BE"}, {}, 4,
       {{"A0.0", 1}, {"T2", 0}}},
      {"right after the reset every timer bit is 1", {"UT63", "=A0.0", "BE"}, {}, 2, {{"A0.0", 1}}},
      {"R on a timer", {"LKT9.1", "SST5", "ONE0.0", "RT5", "BE"}, {}, 4, {{"T5", 0}}},
      {"all five starts are alike", {"LKT9.3", "SIT1", "SVT2", "SET3", "SST4", "SAT5", "BE"}, {}, 6,
       {{"T1", 9}, {"T2", 9}, {"T3", 9}, {"T4", 9}, {"T5", 9}, {"TB5", 3}}},
      {"a timer above 15 counts too", {"LKT20.0", "SIT40", "UT40", "UT40", "BE"}, {}, 4, {{"T40", 18}}},
      {"a start from a KZ constant takes base -1", {"LKZ7", "SET4", "BE"}, {}, 2, {{"T4", 7}, {"TB4", -1}}},
  });
}

TEST_F(StepTest, CountersAndTheAccumulator) {
  Start({"UE0.0", "ZVZ2", "BE"});
  Plc.E_[0] = 1;
  Steps(2 * 1005);
  EXPECT_EQ(Read("Z2"), 999);

  RunCases({
      {"after the reset a counter bit is 1", {"UZ4", "=A0.0", "BE"}, {}, 2, {{"A0.0", 1}}},
      {"after S with a constant it is 0", {"LKZ5", "SZ4", "UZ4", "=A0.0", "BE"}, {}, 4, {{"A0.0", 0}, {"Z4", 5}}},
      {"ZR counts down, not below 0", {"LKZ2", "SZ1", "ZRZ1", "ZRZ1", "ZRZ1", "BE"}, {}, 5, {{"Z1", 0}}},
      {"R on a counter", {"LKZ2", "SZ1", "RZ1", "BE"}, {}, 3, {{"Z1", 0}}},
      {"ZV counts the counter its segment numbers, whatever the letter", {"ZVM5.0", "ZVKZ7", "BE"}, {}, 2,
       {{"Z5", 1}, {"Z7", 1}}},
      {"L after a reset loads at once", {"LKT10.2", "BE"}, {}, 1, {{"AKKU", 10}, {"AKKUB", 2}}},
      {"L after a false U loads nothing, and the start after it neither", {"UE0.0", "LKT10.2", "SIT1", "BE"}, {},
       3, {{"AKKU", 0}, {"T1", 0}, {"TB1", 0}}},
      {"L after a true U loads, and the start follows", {"UE0.0", "LKT10.2", "SIT1", "BE"}, {"E0.0"}, 3,
       {{"AKKU", 10}, {"T1", 10}, {"TB1", 2}}},
      {"L of a KZ constant has no base", {"LKZ7", "BE"}, {}, 1, {{"AKKU", 7}, {"AKKUB", -1}}},
  });

  // A counter number above 63 names no counter: nothing changes.
  Start({"ZVKZ100", "ZRKZ999", "ZVM127.7", "LKZ9", "SM127.7", "BE"});
  const engine::PlcMemory before = Plc;
  Steps(3);
  for (int n = 0; n < engine::kCounters; ++n) EXPECT_EQ(Plc.Z_[n], before.Z_[n]) << n;
  EXPECT_EQ(Read("M127.7"), 0);
}

TEST_F(StepTest, TheAccumulatorIsKeptAcrossSimulations) {
  Start({"LKT10.2", "ONE0.0", "SA0.0", "BE"});
  Steps(3);
  Restart();
  EXPECT_EQ(Read("AKKU"), 10);
  EXPECT_EQ(Read("AKKUB"), 2);
  EXPECT_EQ(Read("A0.0"), 0);
  EXPECT_EQ(Read("AKTAW"), 1);
}

TEST_F(StepTest, SystemMarkersAtABlockEnd) {
  // Pass toggle and random bit at every block end that takes effect.
  // With a list of one line and the block end, every step after the first ends a pass.
  Start({"UE0.0", "BE"});
  Steps(1);
  int ones = 0;
  for (int pass = 1; pass <= 400; ++pass) {
    Steps(1);
    EXPECT_EQ(Read("M127.7"), pass % 2) << pass;
    ones += Read("M127.5");
  }
  EXPECT_GT(ones, 120);
  EXPECT_LT(ones, 280);

  // The alert character, while the beep marker is on.
  Start({"UE0.0", "BE"});
  CellOf("M126.7") = 1;
  Steps(1 + 3);
  EXPECT_EQ(recorder.alerts, 3);
}

TEST_F(StepTest, TheHaltMarkerEndsTheListAtTheNextBlockEnd) {
  // Set by the list together with the printer echo, an output and the beep: the list ends after the
  // pass toggle and before the printer byte and the alert.
  Start({"ONE0.0", "SM127.0", "SA0.0", "SM126.7", "SM127.2", "UE0.0", "BE"});
  Steps(6);
  EXPECT_EQ(Read("M127.2"), 1);
  EXPECT_EQ(controller.SIM_ANWEISUNG(&recorder), engine::StepEnd::kHalted);
  EXPECT_TRUE(recorder.halted);
  EXPECT_EQ(Read("M127.7"), 1);
  EXPECT_EQ(recorder.bytes, "");
  EXPECT_EQ(recorder.alerts, 0);
}

TEST_F(StepTest, TheSecondMarkerFollowsTheClock) {
  Start({"UM127.6", "=A0.0", "BE"});
  std::vector<int> seen;
  // Passes within one second see the same marker; a new second inverts it once.
  for (int second : {3, 3, 4, 4, 4, 5, 7, 7}) {
    clock.time.second = second;
    Steps(2);  // through the "=": the block end and line 1 of the next pass come first
    seen.push_back(Read("A0.0"));
  }
  // The first pass reads second 3 against the 0 of program start: a change.
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0, 0, 0, 1, 0, 0}));
  // A new simulation reads the clock again; the same second as before toggles nothing.
  Restart();
  Steps(2);
  EXPECT_EQ(Read("A0.0"), 0);
}

TEST_F(StepTest, StepsOutsideTheListDoNothing) {
  Start({"UE0.0", "=A0.0", "BE"});
  for (int16_t pointer : {0, -3, 4, 600}) {
    Plc.AKTAW = pointer;
    recorder.Forget();
    EXPECT_EQ(controller.SIM_ANWEISUNG(&recorder), engine::StepEnd::kIdle) << pointer;
    EXPECT_EQ(controller.Run(100, 1, &recorder).steps, 0) << pointer;
    EXPECT_EQ(Read("AKTAW"), pointer);
    EXPECT_EQ(recorder.heard, std::vector<std::string>{}) << pointer;
  }
}

// Lists of any operations on any operands the line check lets through, unbalanced brackets and block ends
// anywhere included, with inputs changing: every step stays inside the tables (the sanitizers watch this
// test too) and the pointer and level stay in range.
TEST_F(StepTest, OddListsStayInsideTheTables) {
  struct Kind {
    const char* letters;
    int max_segment;
    int max_bit;  // -1: no bit
  } kinds[] = {{"E", 31, 7},  {"A", 31, 7},  {"M", 127, 7}, {"T", 63, -1},  {"Z", 63, -1},  {"KT", 999, 3},
               {"KZ", 999, -1}, {"YY", 9999, -1}, {"YM", 12, -1}, {"YW", 53, -1}, {"YD", 366, -1}, {"DN", 31, -1},
               {"DW", 7, -1}, {"DH", 23, -1}, {"DM", 59, -1}, {"DS", 59, -1}, {"DD", 999, -1}, {"IA", 255, 7},
               {"JY", 255, 7}};
  uint64_t seed = 0x243F6A8885A308D3ULL;
  auto next = [&seed](int below) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return static_cast<int>(seed % static_cast<uint64_t>(below));
  };
  engine::StepObserver quiet;  // every other list with somebody listening, which takes the other path
  for (int trial = 0; trial < 300; ++trial) {
    store = syntax::AWL_STORE{};
    const int length = 1 + next(40);
    for (int i = 1; i <= length; ++i) {
      syntax::AWL_ENTRY& e = store.AWL[i];
      const int op = i == length ? syntax::kBlockEnd : 1 + next(syntax::kOperationCount);
      e.OP.assign(syntax::OPERATIONEN[op]);
      const bool takes_operand = !syntax::TakesNoOperand(op) && !(op == syntax::kOr && next(4) == 0);
      if (!takes_operand) continue;
      const Kind& k = syntax::StartsTimer(op) ? kinds[3] : kinds[next(std::size(kinds))];
      e.OPERAND.assign(k.letters);
      e.SEGMENT = static_cast<int16_t>(next(k.max_segment + 1));
      if (k.max_bit >= 0) e.BITNO = static_cast<int16_t>(next(k.max_bit + 1));
    }
    store.ANZAW = static_cast<int16_t>(length);
    Restart();
    Plc.M_[engine::M_HALT] = 0;
    for (int step = 0; step < 2000 && Plc.AKTAW <= length; ++step) {
      if (step % 37 == 0) Plc.E_[next(256)] ^= 1;
      Plc.M_[engine::M_HALT] = 0;  // the list may set it; this test is about the tables
      controller.SIM_ANWEISUNG(trial % 2 ? &quiet : nullptr);
      ASSERT_GE(Plc.KLAMMERN, 1);
      ASSERT_LE(Plc.KLAMMERN, engine::kLevels);
      ASSERT_GE(Plc.AKTAW, 1);
      ASSERT_LE(Plc.AKTAW, length + 1);
      for (int n = 0; n < engine::kTimers; ++n) ASSERT_LE(Plc.T_[n].VALUE, 999);
      for (int n = 0; n < engine::kCounters; ++n) ASSERT_LE(Plc.Z_[n], 999);
    }
  }
}

}  // namespace
