/*
 * Calls the resets of the shell and panel modules one after another; new global state needs its
 * own call here to be covered.
 */
#include "panel/program_reset.h"

#include "panel/editor.h"
#include "panel/list_window.h"
#include "panel/pace.h"
#include "shell/helpers.h"
#include "shell/load_state.h"
#include "shell/loader.h"
#include "shell/settings.h"

namespace panel {

void ResetProgram() {
  shell::ResetLoadState();
  shell::ResetLoader();
  shell::ResetHelpers();
  shell::ResetSettings();
  ResetWindow();
  ResetEditor();
  ResetPace();
}

}  // namespace panel
