#include "shell/loader.h"

namespace shell {

void GET_AWL() {}

}  // namespace shell
