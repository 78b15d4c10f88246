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

PROGRAM_STATE PROGRAM;

void MAIN_MENU(void (*simulation)()) {
  syntax::LOAD.STATUS = -1;
  PROGRAM.SPEED = 100;
  LST_OPEN();
  for (;;) {
    RANDOMIZE();
    con::ClrScr();
    con::Write("1=Read AWL\r\n2=Simulation\r\n3=Exit\r\n");
    READLINE();
    switch (syntax::ConvertNumber(IO.LINE).value) {
      case 1:
        GET_AWL();
        break;
      case 2:
        if (syntax::LOAD.STATUS != 1) GET_AWL();
        if (syntax::LOAD.STATUS == 1) simulation();
        break;
      case 3:
        LST_CLOSE();
        return;
      default:
        break;
    }
  }
}

}  // namespace shell
