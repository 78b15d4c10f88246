#include "shell/error_dialog.h"

#include "console/console.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace shell {

void FEHLERBEHANDLUNG(Shell& s) {
  LoadState& L = s.load;
  con::Console& c = s.console;
  c.GotoXY(2, 6);
  c.Write("Error detected   - ");
  c.Write(syntax::ErrorText(L.STATUS));
  c.Write("\r\n");
  // Errors between lines are not in one line, so there is no line to replace.
  if (syntax::FoundBetweenLines(L.STATUS)) return;

  c.GotoXY(2, 8);
  c.Write("New Instruction: ");
  L.AW = c.ReadLn().view();
  // Only an answer that sorts after a single blank is taken: not an empty one, not " ", not one that
  // begins with a control character.
  if (L.AW.view() > std::string_view(" ")) {
    L.STATUS = syntax::kReplaced;
    --s.store.ANZAW;
    L.KORREKTUR = true;
    c.GotoXY(1, 6);
    c.ClrEol();
    c.GotoXY(1, 8);
    c.ClrEol();
  }
}

}  // namespace shell
