#include "shell/error_dialog.h"

#include "console/console.h"
#include "shell/load_state.h"
#include "syntax/status.h"
#include "syntax/store.h"

namespace shell {

void FEHLERBEHANDLUNG(syntax::AWL_STORE& store) {
  LoadState& L = Loading;
  con::GotoXY(2, 6);
  con::Write("Error detected   - ");
  con::Write(syntax::ErrorText(L.STATUS));
  con::Write("\r\n");
  // Errors between lines are not in one line, so there is no line to replace.
  if (syntax::FoundBetweenLines(L.STATUS)) return;

  con::GotoXY(2, 8);
  con::Write("New Instruction: ");
  L.AW = con::ReadLn().view();
  // Only an answer that sorts after a single blank is taken: not an empty one, not " ", not one that
  // begins with a control character.
  if (L.AW.view() > std::string_view(" ")) {
    L.STATUS = syntax::kReplaced;
    --store.ANZAW;
    L.KORREKTUR = true;
    con::GotoXY(1, 6);
    con::ClrEol();
    con::GotoXY(1, 8);
    con::ClrEol();
  }
}

}  // namespace shell
