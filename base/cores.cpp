/*
 * Counts the cores in the process's affinity mask, or failing that the machine's reported ones, or
 * 1.
 */
#include "base/cores.h"

#include <sched.h>

#include <thread>

namespace base {

int Cores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
  const unsigned known = std::thread::hardware_concurrency();
  return known > 0 ? static_cast<int>(known) : 1;
}

}  // namespace base
