// Output byte A0 for the printer channel, over several block ends and simulations, as the step hands it to
// its listener.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/engine_fixture.h"

namespace {

class PrinterTest : public engine_test::EngineTest {
 protected:
  // Outputs A0.0 to A0.7 follow inputs E0.0 to E0.7. Line 1 reads nothing that matters, as the step of
  // a block end runs it too.
  void StartEcho() {
    std::vector<std::string> list{"LKZ1"};
    for (int i = 0; i < 8; ++i) {
      list.push_back("UE0." + std::to_string(i));
      list.push_back("=A0." + std::to_string(i));
    }
    list.push_back("BE");
    Start(list);
    Steps(1);
  }
  // The inputs as one byte, then the rest of a pass: its block end sends what changed.
  void Pass(uint8_t inputs) {
    for (int i = 0; i < 8; ++i) Plc.E_[i] = (inputs >> i) & 1;
    Steps(17);
  }
  const std::string& Printed() const { return recorder.bytes; }
};

TEST_F(PrinterTest, EachChangeOfA0GoesOutOnceAndUntranslated) {
  StartEcho();
  CellOf("M127.0") = 1;
  Pass(0);  // all off at the first block end: equal to the starting byte, nothing sent
  EXPECT_EQ(Printed(), "");
  for (uint8_t b : {129, 129, 129, 1, 10, 13, 26, 26, 255}) Pass(b);
  EXPECT_EQ(Printed(), "\x81\x01\n\r\x1a\xff");
  // Outputs of other segments never reach the channel.
  Start({"ONE0.0", "SA1.0", "SA31.7", "BE"});
  CellOf("M127.0") = 1;
  Steps(8);
  // A new simulation cleared A0: the first block end with the echo on sends 0 once.
  EXPECT_EQ(Printed(), std::string("\x81\x01\n\r\x1a\xff\0", 7));
}

TEST_F(PrinterTest, WithTheEchoOffNothingIsSent) {
  StartEcho();
  for (uint8_t b : {1, 2, 3, 129}) Pass(b);
  EXPECT_EQ(Printed(), "");
  // The echo can be switched by the list itself.
  Start({"UE0.0", "=A0.0", "ONE0.0", "=M127.0", "BE"});
  Plc.E_[0] = 1;
  Steps(5);
  EXPECT_EQ(Printed(), "\x01");
}

TEST_F(PrinterTest, TheLastByteSentIsKeptAcrossSimulations) {
  StartEcho();
  CellOf("M127.0") = 1;
  Pass(5);
  // A second simulation with the same outputs at its first block end sends nothing again.
  StartEcho();
  CellOf("M127.0") = 1;
  Pass(5);
  EXPECT_EQ(Printed(), "\x05");
}

// With nobody listening the byte goes nowhere, but it counts as sent all the same.
TEST_F(PrinterTest, AByteNobodyHearsCountsAsSent) {
  StartEcho();
  CellOf("M127.0") = 1;
  for (int i = 0; i < 8; ++i) Plc.E_[i] = (3 >> i) & 1;
  for (int i = 0; i < 17; ++i) controller.SIM_ANWEISUNG(nullptr);
  EXPECT_EQ(controller.printer.OLDOUTBYTE, 3);
  Pass(3);
  EXPECT_EQ(Printed(), "");
}

}  // namespace
