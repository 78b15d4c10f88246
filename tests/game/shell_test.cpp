// The game shell: the delay question, the replay question and the closing line.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "game/board.h"
#include "game/loop.h"
#include "game/glumbert.h"
#include "game/shell.h"
#include "tests/game/game_fixture.h"


namespace {

constexpr int64_t kMs = 1000;

class ShellTest : public game_test::GameTest {
 protected:
  // Runs the program until it ends (true) or waits for a key the script does not hold (false).
  bool RunSpiel() {
    try {
      game::PlayGames(g());
      return true;
    } catch (const con::ScriptedBackend::Exhausted&) {
      return false;
    }
  }
};

TEST_F(ShellTest, TheDelayAnswer) {
  struct Case {
    std::string typed;
    uint16_t delay;
  } cases[] = {
      {"0\r", 0},
      {"100\r", 100},
      {"250\r", 250},  // above the range the question names: taken all the same
      {"65535\r", 65535},
      {"65536\r", 0},  // its low 16 bits
      {"65637\r", 101},
      {"99999999999999999999\r", 65535},
      {"  42\r", 42},
      {"+7\r", 7},
      {"007\r", 7},
      {"12 and the rest\r", 12},
      {"12abc\r", 12},
      {"\r\r   \r 9\r", 9},  // Enter alone does not end the answer
  };
  for (const auto& k : cases) {
    con::ScriptedBackend b;
    Fresh(b);
    b.Type(k.typed);
    EXPECT_EQ(game::AskDelaytime(console()), k.delay) << k.typed;
    EXPECT_EQ(b.keys_left(), 0) << k.typed;
  }
}

TEST_F(ShellTest, AnAnswerThatIsNoNumberAsksAgainOnTheSameRow) {
  for (const char* wrong : {"abc\r", "-5\r", "+\r", " x12\r", "\r\r-1\r"}) {
    con::ScriptedBackend b;
    Fresh(b);
    b.Type(wrong);
    try {
      game::AskDelaytime(console());
      ADD_FAILURE() << wrong << " was taken";
    } catch (const con::ScriptedBackend::Exhausted&) {
    }
    EXPECT_EQ(RowText(1), "Delaytime (0..100):") << wrong;
    for (int row = 2; row <= 5; ++row) EXPECT_EQ(RowText(row), "") << wrong << ", row " << row;
    EXPECT_EQ(std::make_pair(console().WhereX(), console().WhereY()), std::make_pair(21, 1)) << wrong;
  }
  Fresh(keys);
  keys.Type("nine\r9\r");
  EXPECT_EQ(game::AskDelaytime(console()), 9);
  EXPECT_EQ(RowText(1), "Delaytime (0..100): 9");
}

TEST_F(ShellTest, TheQuestionStandsTopLeftInTheStartingColours) {
  EXPECT_FALSE(RunSpiel());
  EXPECT_EQ(RowText(1), "Delaytime (0..100):");
  EXPECT_EQ(console().Model().RowForegrounds(1).substr(0, 20), std::string(20, '7'));
  EXPECT_EQ(std::make_pair(console().WhereX(), console().WhereY()), std::make_pair(21, 1));
}

TEST_F(ShellTest, AfterAGameItAsksForAnotherOne) {
  keys.Type("3\r\x1b");  // Escape waiting as the game starts: it ends after the first tick
  EXPECT_FALSE(RunSpiel());
  EXPECT_EQ(g().DELAYTIME, 3);
  EXPECT_EQ(keys.now(), 42 * kMs);
  EXPECT_EQ(console().Model().Row(25).substr(19, 39), "Wollen Sie nochmal spielen ? (J/N)  < >");
  EXPECT_EQ(console().Model().RowForegrounds(25).substr(19, 39), std::string(39, 'F'));
  EXPECT_EQ(std::make_pair(console().WhereX(), console().WhereY()), std::make_pair(57, 25));
  EXPECT_EQ(keys.alerts, 1);  // the question's bell
  // The maze stays above it.
  EXPECT_EQ(RowText(1), "                         G  L  U  M  -  B  E  R  T");
  EXPECT_EQ(console().Model().Row(23).substr(0, 10), "Punkte : 1");
}

TEST_F(ShellTest, OnlyJAndNAnswerInEitherCase) {
  struct Case {
    const char* answer;
    bool again;
  } cases[] = {{"j", true}, {"J", true}, {"n", false}, {"N", false}};
  for (const auto& k : cases) {
    con::ScriptedBackend b;
    Fresh(b);
    // Keys that are no answer, among them an extended key whose scan code is the code of "J", and one of "N".
    b.Type("0\r\x1b").TypeAt(100 * kMs, "xy\r\x1b ").Press(con::Key::F1).Type(std::string("\0J\0N", 4));
    b.Type(k.answer);
    bool ended = false;
    try {
      game::PlayGames(g());
      ended = true;
    } catch (const con::ScriptedBackend::Exhausted&) {
    }
    EXPECT_EQ(ended, !k.again) << k.answer;
    EXPECT_EQ(b.keys_left(), 0) << k.answer;
    if (k.again) {
      // A second game, drawn afresh, which no key ends: a monster does.
      EXPECT_EQ(g().game.key, game::kEscape);
      EXPECT_EQ(console().Model().Row(25).substr(19, 39), "Wollen Sie nochmal spielen ? (J/N)  < >");
      EXPECT_GT(b.now(), 100 * kMs + 30 * kMs);
    } else {
      EXPECT_EQ(b.now(), 100 * kMs);
    }
  }
}

TEST_F(ShellTest, TheClosingLineStaysBelowTheLastMaze) {
  keys.Type("0\r\x1b").TypeAt(100 * kMs, "n");
  EXPECT_TRUE(RunSpiel());
  const std::string closing = "E n d e   d e s   S p i e l s";
  std::string expected(80, ' ');
  expected.replace(19, closing.size(), closing);
  EXPECT_EQ(console().Model().Row(25), expected);
  EXPECT_EQ(console().Model().RowForegrounds(25).substr(19, closing.size()), std::string(closing.size(), 'F'));
  EXPECT_EQ(RowText(1), "                         G  L  U  M  -  B  E  R  T");
  EXPECT_EQ(console().Model().Row(23).substr(0, 10), "Punkte : 1");
}

TEST_F(ShellTest, TheRecordIsTheBestScoreOfTheRun) {
  // First game: two dots eaten, score 3. Second game: Escape at once, score 1. Third game: its screen shows
  // the record of the first.
  keys.Type("0\r").PressAt(1, con::Key::Right).Press(con::Key::Right).Type("\x1b");
  keys.TypeAt(200 * kMs, "j\x1b");
  keys.TypeAt(400 * kMs, "j\x1b");
  EXPECT_FALSE(RunSpiel());
  EXPECT_EQ(g().REKORD, 3);
  EXPECT_EQ(console().Model().Row(23).substr(61, 10), "Rekord : 3");
  EXPECT_EQ(console().Model().Row(23).substr(0, 10), "Punkte : 1");
}

}  // namespace
