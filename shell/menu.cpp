#include "shell/menu.h"

#include "console/console.h"
#include "shell/helpers.h"
#include "shell/loader.h"
#include "shell/printer_channel.h"
#include "shell/program.h"
#include "shell/random.h"
#include "syntax/number.h"
#include "syntax/store.h"

namespace shell {

ProgramSettings Settings;

void MainMenu(void (*simulation)()) {
  syntax::Loading.STATUS = -1;
  Settings.SPEED = 100;
  OpenLst();
  for (;;) {
    Randomize();
    con::ClrScr();
    con::Write("1=Read AWL\r\n2=Simulation\r\n3=Exit\r\n");
    READLINE();
    switch (syntax::ConvertNumber(Typed.LINE).value) {
      case 1:
        GET_AWL();
        break;
      case 2:
        if (syntax::Loading.STATUS != 1) GET_AWL();
        if (syntax::Loading.STATUS == 1) simulation();
        break;
      case 3:
        CloseLst();
        return;
      default:
        break;
    }
  }
}

}  // namespace shell
