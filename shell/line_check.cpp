#include "shell/line_check.h"

#include "console/console.h"
#include "shell/load_state.h"
#include "syntax/check.h"
#include "syntax/store.h"

namespace shell {
namespace {

void Echo(const syntax::LineFields& f) {
  con::GotoXY(17, 4);
  con::Write(" - ");
  con::Write(f.OP);
  con::Write(" ");
  con::Write(f.OPERAND);
  con::Write(" ");
  con::Write(f.SEGMENT);
  con::Write(".");
  con::Write(f.BITNO);
  con::Write(" ");
}

}  // namespace

void SYNTAX_CHECK(syntax::AWTYP line, syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  const syntax::LineOutcome checked = syntax::CheckLine(line, {L.KLAMMERN, L.LASTAW});
  L.STATUS = checked.checked;
  L.SENDE = checked.SENDE;
  L.KLAMMERN = checked.after.KLAMMERN;
  // The loader never hands a line number outside the store; if one came, nothing is written.
  if (checked.stored() && store.ANZAW >= 1 && store.ANZAW <= syntax::kAwlSize) store.AWL[store.ANZAW] = checked.entry;
  Echo(checked.fields);
}

void CheckSequence(const syntax::AWTYP& line) {
  LoadState& L = Loading;
  L.STATUS = syntax::RulesBetweenLines(line, L.LASTAW, L.KLAMMERN, L.SENDE, L.STATUS);
}

}  // namespace shell
