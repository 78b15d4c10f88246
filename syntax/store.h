#pragma once
// The program store: the entries of the loaded list, in file order. The loader fills it through the line
// check; the controller compiles its list from it when a simulation starts; the panel's list window shows it.
#include <cstdint>

#include "syntax/awl.h"

namespace syntax {

inline constexpr int kAwlSize = 512;

struct AWL_STORE {
  AWL_ENTRY AWL[kAwlSize + 1];  // entries 1 to 512; entry 0 is unused
  int16_t ANZAW = 0;            // entries 1 to ANZAW are the list; during a load: the line being checked
};
extern AWL_STORE Store;

// Program start: an empty store.
void ResetStore();

}  // namespace syntax
