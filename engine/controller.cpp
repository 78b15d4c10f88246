#include "engine/controller.h"

#include <cstring>

#include "base/hash_step.h"

namespace engine {
namespace {

uint64_t Load64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The final mix of a 64-bit hash: every bit of the input moves about half the bits of the output.
uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 33;
  return h;
}

// A hash of a few kilobytes in well under a microsecond. Each 16 bytes are folded with a key of their own
// place, so that equal bytes at other places hash otherwise, and the folds are summed: no fold waits for
// another, and the multiplications overlap.
uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
  using base::Fold, base::kHashStep, base::kHashOther;
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t key = h ^ 0xA0761D6478BD642FULL;
  uint64_t sum = 0;
  size_t i = 0;
  for (; i + 16 <= size; i += 16, key += kHashStep)
    sum += Fold(Load64(p + i) ^ key, Load64(p + i + 8) ^ kHashOther);
  if (i < size) {
    uint8_t tail[16] = {};
    std::memcpy(tail, p + i, size - i);
    sum += Fold(Load64(tail) ^ key, Load64(tail + 8) ^ kHashOther);
  }
  return Avalanche(sum ^ (size * kHashStep));
}

template <class T>
uint64_t HashValue(const T& value, uint64_t h) {
  return HashBytes(&value, sizeof value, h);
}

const uint8_t* Bytes(const PlcMemory& memory) { return reinterpret_cast<const uint8_t*>(&memory); }

}  // namespace

void Controller::Start(const CompiledList& list) {
  list_ = &list;
  memory.PlcReset();
}

void Controller::UseVirtualClock(int64_t start_seconds, int64_t step_micros) {
  outside_clock_ = nullptr;
  virtual_clock_ = VirtualClock(start_seconds);
  micros_ = 0;
  step_micros_ = step_micros;
}

void Controller::UseClock(ClockSource& clock) { outside_clock_ = &clock; }

bool Controller::SameWithoutClock(const Controller& other) const {
  return std::memcmp(Bytes(memory), Bytes(other.memory), kClockFieldsAt) == 0 && printer == other.printer &&
         random == other.random && list_ == other.list_;
}

bool Controller::SameClock(const Controller& other) const {
  return std::memcmp(Bytes(memory) + kClockFieldsAt, Bytes(other.memory) + kClockFieldsAt,
                     sizeof memory - kClockFieldsAt) == 0 &&
         outside_clock_ == other.outside_clock_ && virtual_clock_.start_seconds() == other.virtual_clock_.start_seconds() &&
         micros_ == other.micros_ && step_micros_ == other.step_micros_;
}

uint64_t Controller::HashWithoutClock() const {
  uint64_t h = HashBytes(Bytes(memory), kClockFieldsAt, 0);
  h = HashValue(printer, h);
  return HashValue(random.state, h);
}

uint64_t Controller::ClockHash() const {
  const int64_t clock[3] = {virtual_clock_.start_seconds(), micros_, step_micros_};
  return HashValue(clock, HashBytes(Bytes(memory) + kClockFieldsAt, sizeof memory - kClockFieldsAt, 1));
}

uint64_t Controller::Hash() const { return Avalanche(HashWithoutClock() ^ (ClockHash() * base::kHashStep)); }

}  // namespace engine
