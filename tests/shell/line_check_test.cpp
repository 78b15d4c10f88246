// The line check as the loader calls it: the store, STATUS and the bracket count of the load filled from
// the check's outcome, and the echo of the fields on row 4.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/scripted.h"
#include "shell/line_check.h"
#include "syntax/status.h"
#include "syntax/store.h"
#include "tests/shell/shell_fixture.h"

namespace {


class LineCheckTest : public shell_test::ShellTest<> {};

// An accepted line fills entry ANZAW and moves the bracket count; a refused one leaves both as they were.
// STATUS never keeps what the dialog left in it.
TEST_F(LineCheckTest, FillsTheStoreOnlyForAnAcceptedLine) {
  const syntax::AWL_ENTRY marker{con::Str<3>("?"), con::Str<2>("?"), 77, 77};
  const struct {
    const char* line;
    int status;
    const char* op;  // the entry afterwards
    int klammern;
  } cases[] = {
      {"UE1.0", syntax::kAccepted, "U", 2},
      {"BE", syntax::kAcceptedBlockEnd, "BE", 2},
      {"U(", syntax::kAccepted, "U(", 3},
      {")", syntax::kAccepted, ")", 1},
      {"U(E1.0", syntax::kOperandNotExpected, "?", 2},
      {"UE32.0", syntax::kOverMaximum, "?", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    sh().store.ANZAW = 5;
    sh().store.AWL[5] = marker;
    sh().load.check = {2, syntax::AWTYP()};
    sh().load.STATUS = syntax::kReplaced;
    shell::SYNTAX_CHECK(sh(), syntax::AWTYP(c.line));
    EXPECT_EQ(sh().load.STATUS, c.status);
    EXPECT_EQ(sh().store.AWL[5].OP.view(), c.op);
    EXPECT_EQ(sh().load.check.KLAMMERN, c.klammern);
    EXPECT_EQ(sh().store.AWL[4].OP.view(), "");  // no other entry is touched
  }
}

// The rules judge the line just checked against the last accepted one, and replace its status; the check
// state goes on to the next line, the last accepted line only when this one is accepted.
TEST_F(LineCheckTest, TheRulesFollowTheCheck) {
  sh().load.check.LASTAW = syntax::AWTYP("UE1.0");
  sh().store.ANZAW = 2;
  shell::SYNTAX_CHECK(sh(), syntax::AWTYP("UE1.0"));
  EXPECT_EQ(sh().load.STATUS, syntax::kRepeatedLine);
  EXPECT_EQ(sh().store.AWL[2].OP.view(), "U") << "a line a rule refuses has been stored all the same";
  EXPECT_EQ(sh().load.check.LASTAW.view(), "UE1.0");
  shell::SYNTAX_CHECK(sh(), syntax::AWTYP("=A0.0"));
  EXPECT_EQ(sh().load.STATUS, syntax::kAccepted);
  EXPECT_EQ(sh().load.check.LASTAW.view(), "=A0.0");
}

// The echo of the fields on row 4 from column 17, for good and bad lines alike.
TEST_F(LineCheckTest, EchoesTheFieldsAsSplit) {
  const struct {
    const char* line;
    const char* echo;
  } cases[] = {
      {"UE1.0", " - U E 1.0 "},
      {"BE", " - BE  . "},
      {"UE1.8", " - U E 1.8 "},
      {"ue1.0", " - ue  1.0 "},
      {"U(E1.0", " - U( E 1.0 "},
      {"SET1", " - SE T 1. "},
      {"", " -   . "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    console().ClrScr();
    sh().store.ANZAW = 1;
    shell::SYNTAX_CHECK(sh(), syntax::AWTYP(c.line));
    const std::string echo = c.echo;
    EXPECT_EQ(Cells(17, 4, static_cast<int>(echo.size()) + 1), echo + " ");
    EXPECT_EQ(Cells(1, 4, 16), std::string(16, ' '));
    EXPECT_EQ(console().WhereX(), 17 + static_cast<int>(echo.size()));
    EXPECT_EQ(console().WhereY(), 4);
  }
}

}  // namespace
