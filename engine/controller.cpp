#include "engine/controller.h"

#include <cstring>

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

// A hash of a few kilobytes in well under a microsecond: four independent lanes of multiply and shift
// over the 8-byte words, so that the multiplications overlap.
uint64_t HashBytes(const void* data, size_t size, uint64_t h) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t lane[4] = {h, h ^ 0x243F6A8885A308D3ULL, h ^ 0x13198A2E03707344ULL, h ^ 0xA4093822299F31D0ULL};
  size_t i = 0;
  auto mix = [&](uint64_t& l, uint64_t word) {
    l = (l ^ word) * kMultiplier;
    l ^= l >> 29;
  };
  for (; i + 32 <= size; i += 32)
    for (int j = 0; j < 4; ++j) mix(lane[j], Load64(p + i + 8 * j));
  for (int j = 0; i + 8 <= size; i += 8, ++j) mix(lane[j], Load64(p + i));
  if (i < size) {
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, size - i);
    mix(lane[3], tail ^ (uint64_t{size - i} << 56));
  }
  return Avalanche(lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7) ^ size);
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

uint64_t Controller::Hash() const { return Avalanche(HashWithoutClock() ^ (ClockHash() * 0x9E3779B97F4A7C15ULL)); }

}  // namespace engine
