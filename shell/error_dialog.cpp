#include "shell/error_dialog.h"

#include "console/console.h"
#include "syntax/store.h"

namespace shell {

void FEHLERBEHANDLUNG() {
  syntax::LoadState& L = syntax::Loading;
  const int entry = -L.STATUS;
  con::GotoXY(2, 6);
  con::Write("Error detected   - ");
  if (entry >= 1 && entry <= 10) con::Write(FEHLERMELDUNG[entry]);
  con::Write("\r\n");
  // Errors between lines are not in one line, so there is no line to replace.
  if (L.STATUS == -1 || L.STATUS == -2) return;

  con::GotoXY(2, 8);
  con::Write("New Instruction: ");
  L.AW = con::ReadLn().view();
  // Only an answer that sorts after a single blank is taken: not an empty one, not " ", not one that
  // begins with a control character.
  if (L.AW.view() > std::string_view(" ")) {
    L.STATUS = 2;
    --syntax::Store.ANZAW;
    L.KORREKTUR = true;
    con::GotoXY(1, 6);
    con::ClrEol();
    con::GotoXY(1, 8);
    con::ClrEol();
  }
}

}  // namespace shell
