// Not a target to fuzz: the check that the fuzz build stops at undefined behaviour. An input that begins
// with "!" overflows a signed number, which must end the run as a crash would, with the sanitizer's report
// on standard error; .ci/run gives it that input and fails unless it does. Were the build to go on after
// the report, every target would pass over what it found.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0 && data[0] == '!') {
    volatile int most = INT_MAX;
    volatile int one = 1;
    std::printf("%d\n", most + one);
  }
  return 0;
}
