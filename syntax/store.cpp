/*
 * Resetting assigns a fresh store, with ANZAW 0 and blank entries.
 */
#include "syntax/store.h"

namespace syntax {

AWL_STORE Store;

void ResetStore() { Store = AWL_STORE{}; }

}  // namespace syntax
