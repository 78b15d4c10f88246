#pragma once
// How many cores this process may run on, which taskset, a container or a CI runner may make fewer than
// the machine has: what the threads of a command are counted against.
namespace base {

// At least 1.
int Cores();

}  // namespace base
