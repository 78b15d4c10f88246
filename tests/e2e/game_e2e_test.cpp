// glumbert from the outside: a whole run in a real terminal, its start without one, and its arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "omrix_version.h"
#include "tests/support/command.h"
#include "tests/support/tmux.h"

namespace {

const std::string kGlumbert = GLUMBERT_BIN;
const std::string kQuestion = "Wollen Sie nochmal spielen ? (J/N)  < >";

TEST(GameE2e, PlayEscapePlayAgainAndEnd) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kGlumbert, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Delaytime (0..100):")) << tmux.Screen();
  EXPECT_EQ(tmux.Cursor(), std::make_pair(21, 1));
  tmux.Type("x");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitUntilGone("x"));
  EXPECT_EQ(tmux.Row(1), "Delaytime (0..100):");
  tmux.Type("20");  // slow monsters: the runner is safe for a good while
  tmux.Keys({"Enter"});

  ASSERT_TRUE(tmux.WaitFor("Punkte : 1")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), "                         G  L  U  M  -  B  E  R  T");
  EXPECT_NE(tmux.Row(23).find("Level :  0"), std::string::npos);
  EXPECT_NE(tmux.Row(23).find("Rekord : 0"), std::string::npos);
  EXPECT_EQ(tmux.Row(5).rfind("▐██«≡»■ ■", 0), 0u) << tmux.Row(5);

  tmux.Keys({"Right"});
  ASSERT_TRUE(tmux.WaitFor("Punkte : 2")) << tmux.Screen();
  tmux.Keys({"Down"});  // a wall: nothing eaten
  tmux.Keys({"Right"});
  ASSERT_TRUE(tmux.WaitFor("Punkte : 3")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(5).rfind("▐██    «≡»■", 0), 0u) << tmux.Row(5);

  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForRow(25, "                   " + kQuestion)) << tmux.Screen();
  EXPECT_EQ(tmux.Cursor(), std::make_pair(57, 25));
  tmux.Type("x");  // no answer
  tmux.Type("j");
  ASSERT_TRUE(tmux.WaitFor("Punkte : 1")) << tmux.Screen();
  EXPECT_NE(tmux.Row(23).find("Rekord : 3"), std::string::npos) << tmux.Row(23);
  EXPECT_EQ(tmux.Row(25), "");

  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(kQuestion)) << tmux.Screen();
  tmux.Type("n");
  EXPECT_EQ(tmux.WaitExit(), 0);
  EXPECT_TRUE(tmux.WaitForInHistory("E n d e   d e s   S p i e l s"));
  std::string screen = tmux.ScreenAndHistory();
  EXPECT_NE(screen.find("E n d e   d e s   S p i e l s"), std::string::npos) << screen;
  EXPECT_NE(screen.find("G  L  U  M  -  B  E  R  T"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Punkte : 1"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(kQuestion), std::string::npos) << screen;
}

TEST(GameE2e, TheMazeIsDrawnInItsColours) {
  e2e::TempDir dir;
  e2e::Tmux tmux(kGlumbert, dir.path());
  ASSERT_TRUE(tmux.WaitFor("Delaytime (0..100):"));
  tmux.Type("20");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Punkte : 1"));
  std::string coloured = tmux.ScreenWithColours();
  // Red walls, yellow dots, a white title. This terminal has eight colours: yellow and white are bold
  // brown and bold grey.
  EXPECT_NE(coloured.find("\033[31m▐"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\033[1m\033[33m■"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\033[1mG  L  U  M"), std::string::npos) << coloured;
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(kQuestion));
  tmux.Type("N");
  EXPECT_EQ(tmux.WaitExit(), 0);
}

TEST(GameE2e, WithoutATerminalItSaysSoAndEndsWithTwo) {
  e2e::RunResult result = e2e::Run({"sh", "-c", "setsid " + e2e::ShellQuote(kGlumbert) + " </dev/null 2>&1"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.out.find("glumbert: no terminal"), std::string::npos) << result.out;
}

const std::string kUsage = "usage: glumbert\n       glumbert --help | --version\n";

// Answered before the terminal is taken, so without one as well: a CI job or a package test asks.
TEST(GameE2e, HelpVersionAndUsageErrorsWithoutATerminal) {
  const std::string version = "glumbert " + std::string(kOmrixVersion) + "\nReleased under the MIT licence.\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out_starts;  // standard output begins with this
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, kUsage + "\nA maze chase game", ""},
      {{"-h"}, 0, kUsage, ""},
      {{"--level", "3", "--help"}, 0, kUsage, ""},  // help wins over any mistake beside it
      {{"--version"}, 0, version, ""},
      {{"--verison"}, 2, "", "glumbert: unexpected argument '--verison'\n" + kUsage},
      {{"--version", "now"}, 2, "", "glumbert: unexpected argument 'now'\n" + kUsage},
      {{""}, 2, "", "glumbert: unexpected argument ''\n" + kUsage},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{kGlumbert};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const e2e::CommandResult r = e2e::RunCommand(argv);
    const std::string what = c.args[0] + (c.args.size() > 1 ? " ..." : "");
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << what << ": " << r.out;
    if (c.out_starts.empty()) {
      EXPECT_EQ(r.out, "") << what;
    }
    EXPECT_EQ(r.err, c.err) << what;
  }
  // Output that cannot be written is a failure, not a success.
  EXPECT_EQ(e2e::RunCommand({"sh", "-c", e2e::ShellQuote(kGlumbert) + " --version >/dev/full"}).status, 4);
}

// In a terminal the answer is printed like any command's, and the game does not start.
TEST(GameE2e, VersionInATerminalLeavesTheTerminalAlone) {
  e2e::TempDir dir;
  e2e::Tmux tmux(e2e::ShellQuote(kGlumbert) + " --version", dir.path());
  EXPECT_EQ(tmux.WaitExit(), 0);
  EXPECT_TRUE(tmux.WaitFor("Released under the MIT licence.")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(1), "glumbert " + std::string(kOmrixVersion));
}

}  // namespace
