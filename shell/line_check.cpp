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
  const syntax::LineOutcome checked = syntax::CheckLine(line, L.check);
  L.STATUS = checked.STATUS;
  L.check = checked.after;
  // The loader never hands a line number outside the store; if one came, nothing is written.
  if (checked.stored() && store.ANZAW >= 1 && store.ANZAW <= syntax::kAwlSize) store.AWL[store.ANZAW] = checked.entry;
  Echo(checked.fields);
}

}  // namespace shell
