#include "syntax/store.h"

namespace syntax {

AWL_STORE Store;
LoadState Loading;

void ResetStore() {
  Store = AWL_STORE{};
  Loading = LoadState{};
}

}  // namespace syntax
