#include "panel/program_reset.h"

#include "engine/step.h"
#include "panel/editor.h"
#include "panel/list_window.h"
#include "panel/pace.h"
#include "shell/helpers.h"
#include "shell/load_state.h"
#include "shell/loader.h"
#include "shell/settings.h"
#include "syntax/store.h"

namespace panel {

void ResetProgram() {
  syntax::ResetStore();
  shell::ResetLoadState();
  shell::ResetLoader();
  shell::ResetHelpers();
  shell::ResetSettings();
  engine::ResetEngine();
  ResetWindow();
  ResetEditor();
  ResetPace();
}

}  // namespace panel
