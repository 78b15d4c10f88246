#include "shell/line_check.h"

#include "console/console.h"
#include "syntax/check.h"
#include "syntax/store.h"

namespace shell {
namespace {

void Echo(con::Console& c, const syntax::LineFields& f) {
  c.GotoXY(17, 4);
  c.Write(" - ");
  c.Write(f.OP);
  c.Write(" ");
  c.Write(f.OPERAND);
  c.Write(" ");
  c.Write(f.SEGMENT);
  c.Write(".");
  c.Write(f.BITNO);
  c.Write(" ");
}

}  // namespace

void SYNTAX_CHECK(Shell& s, syntax::AWTYP line) {
  LoadState& L = s.load;
  syntax::AWL_STORE& store = s.store;
  const syntax::LineOutcome checked = syntax::CheckLine(line, L.check);
  L.STATUS = checked.STATUS;
  L.check = checked.after;
  // The loader never hands a line number outside the store; if one came, nothing is written.
  if (checked.stored() && store.ANZAW >= 1 && store.ANZAW <= syntax::kAwlSize) store.AWL[store.ANZAW] = checked.entry;
  Echo(s.console, checked.fields);
}

}  // namespace shell
