#pragma once
// The program store: the entries of a loaded list, in file order. A plain value: the loader fills one
// through the line check and hands it to whoever starts a simulation, which compiles its list from it; the
// panel's list window shows it.
#include <cstdint>

#include "syntax/awl.h"

namespace syntax {

inline constexpr int kAwlSize = 512;

struct AWL_STORE {
  AWL_ENTRY AWL[kAwlSize + 1];  // entries 1 to 512; entry 0 is unused
  int16_t ANZAW = 0;            // entries 1 to ANZAW are the list; during a load: the line being checked
};

}  // namespace syntax
