#include "syntax/store.h"

namespace syntax {

AWL_STORE STORE;
LOAD_STATE LOAD;

void ResetStore() {
  STORE = AWL_STORE{};
  LOAD = LOAD_STATE{};
}

}  // namespace syntax
