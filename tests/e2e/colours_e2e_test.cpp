// Colours on request: NO_COLOR set and not empty gives both programs the rendering of a terminal without
// colours (bright as bold, a coloured background as reverse), in a terminal that has them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/support/tmux.h"

namespace {

// A foreground or background colour among the attributes tmux shows of the screen.
bool HasColour(const std::string& screen) {
  static const std::regex colour("\033\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7])(;[0-9;]*)?m");
  return std::regex_search(screen, colour);
}

// Starts the program and brings it to a screen drawn in several colours: the menu, the maze.
struct Program {
  std::string path;
  void (*to_colours)(e2e::Tmux&);
};
const Program kPrograms[] = {
    {OMRIX_BIN, [](e2e::Tmux& tmux) { ASSERT_TRUE(tmux.WaitFor("3=Exit")) << tmux.Screen(); }},
    {GLUMBERT_BIN,
     [](e2e::Tmux& tmux) {
       ASSERT_TRUE(tmux.WaitFor("Delaytime (0..100):")) << tmux.Screen();
       tmux.Type("20");
       tmux.Keys({"Enter"});
       ASSERT_TRUE(tmux.WaitFor("Punkte : 1")) << tmux.Screen();
     }},
};

TEST(ColoursE2e, NoColourSetAndNotEmptyTurnsTheColoursOff) {
  struct Case {
    std::vector<std::string> env;
    bool coloured;
  };
  const Case cases[] = {{{}, true}, {{"NO_COLOR=1"}, false}, {{"NO_COLOR=yes please"}, false}, {{"NO_COLOR="}, true}};
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      const std::string what = program.path + (c.env.empty() ? "" : " with " + c.env[0]);
      e2e::TempDir dir;
      e2e::Tmux tmux(e2e::ShellQuote(program.path), dir.path(), 80, 25, c.env);
      program.to_colours(tmux);
      const std::string screen = tmux.ScreenWithColours();
      EXPECT_EQ(HasColour(screen), c.coloured) << what << ":\n" << screen;
    }
  }
}

// Without colours the maze keeps what sets its parts apart: the bright title and dots are bold.
TEST(ColoursE2e, TheMazeWithoutColoursShowsBrightAsBold) {
  e2e::TempDir dir;
  e2e::Tmux tmux(e2e::ShellQuote(GLUMBERT_BIN), dir.path(), 80, 25, {"NO_COLOR=1"});
  kPrograms[1].to_colours(tmux);
  const std::string screen = tmux.ScreenWithColours();
  EXPECT_NE(screen.find("\033[1mG  L  U  M"), std::string::npos) << screen;
}

}  // namespace
