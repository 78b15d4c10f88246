// omrix run --until, the panel's watch for a script: the run stops at the first step after which the
// conditions hold, says that moment as a failed check says one, and prints the state as run does.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux.h"

namespace {

const std::string kOmrix = OMRIX_BIN;
const std::string kTraffic = std::string(SOURCE_DIR) + "/examples/traffic.awl";

// The command through sh, standard error after standard output.
e2e::RunResult Both(const std::string& arguments) { return e2e::Run({"sh", "-c", kOmrix + " " + arguments + " 2>&1"}); }

TEST(RunUntilE2e, TheRunStopsWhereTheConditionsFirstHold) {
  // The traffic light turns green (A0.2) at the last step of pass 14.
  const e2e::RunResult green = Both("run " + e2e::ShellQuote(kTraffic) + " --until A0.2=1");
  EXPECT_EQ(green.status, 0);
  EXPECT_EQ(green.out,
            "reached A0.2=1 at 0.0630 s, after step 630 (in pass 14)\n"
            "A0.2=1\nM0.1=1\nM1.0=1\nM127.7=1\nT2=39\n"
            "passes=13 steps=630\n");
  // Several conditions hold together; the trace covers the run up to there, as a run of as many steps.
  e2e::TempDir dir;
  const e2e::RunResult both = Both("run " + e2e::ShellQuote(kTraffic) + " --until 'A0.2=1 T2<39' --vcd " +
                                   e2e::ShellQuote(dir.File("until.vcd")));
  EXPECT_EQ(both.status, 0);
  EXPECT_EQ(both.out.substr(0, both.out.find('\n')), "reached A0.2=1 T2<39 at 0.0645 s, after step 645 (in pass 15)");
  EXPECT_EQ(Both("run " + e2e::ShellQuote(kTraffic) + " --steps 645 --vcd " + e2e::ShellQuote(dir.File("steps.vcd"))).status, 0);
  EXPECT_TRUE(dir.Read("until.vcd") == dir.Read("steps.vcd")) << "the traces differ";
}

TEST(RunUntilE2e, ARunThatEndsFirstFailsAndAMistakeIsAUsageError) {
  const e2e::RunResult red = Both("run " + e2e::ShellQuote(kTraffic) + " --until A0.2=1 --passes 2");
  EXPECT_EQ(red.status, 1);
  EXPECT_EQ(red.out,
            "omrix run: " + kTraffic + ": A0.2=1 not reached by the end of the run, at 0.0090 s, the end of pass 2 "
            "(step 90)\nA0.0=1\nM0.0=1\nM127.5=1\nT1=35\npasses=2 steps=90\n");
  // A mistake in the conditions, none, or a second --until, which would leave out the first's: usage errors.
  const struct {
    const char* until;  // the arguments after the list
    const char* said;
  } mistakes[] = {
      {"--until A0.2=2", "omrix run: --until A0.2: the value 2 is too big (at most 1)"},
      {"--until ''", "omrix run: --until needs conditions, such as --until \"A0.0=1\""},
      {"--until A0.2=1 --until A0.0=1",
       "omrix run: --until is given already: put all its conditions into one value, --until \"A0.2=1 A0.0=1\""},
      {"--until 'A0.2=1 T2<39' --until=Z1=0",
       "omrix run: --until is given already: put all its conditions into one value, --until \"A0.2=1 T2<39 Z1=0\""},
  };
  for (const auto& m : mistakes) {
    const e2e::RunResult wrong = Both("run " + e2e::ShellQuote(kTraffic) + " " + m.until);
    EXPECT_EQ(wrong.status, 2) << m.until;
    EXPECT_EQ(wrong.out, std::string(m.said) + "\nTry 'omrix run --help'.\n");
  }
}

}  // namespace
