/*
 * Mixes rows of 64-bit words down to one word for table placement, or to 128 bits for a
 * fingerprint. The fingerprint goes through the byte hash, which absorbs eight bytes at a time
 * into a four-word state and then squeezes the output from it.
 */
#include "prove/hashing.h"

#include <cstring>

#include "base/hash_step.h"

namespace prove {
namespace {

// `b` must lie in 1 to 63: at 0 the right shift would be by 64, which is undefined.
uint64_t Rotl(uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

struct SipState {
  uint64_t v0, v1, v2, v3;
  void Round() {
    v0 += v1;
    v1 = Rotl(v1, 13);
    v1 ^= v0;
    v0 = Rotl(v0, 32);
    v2 += v3;
    v3 = Rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = Rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = Rotl(v1, 17);
    v1 ^= v2;
    v2 = Rotl(v2, 32);
  }
  void Absorb(uint64_t m) {
    v3 ^= m;
    Round();
    Round();
    v0 ^= m;
  }
  // Changes the state, so a second call yields a further word, not the same one.
  uint64_t Squeeze() {
    for (int i = 0; i < 4; ++i) Round();
    return v0 ^ v1 ^ v2 ^ v3;
  }
};

// The fingerprint's key: any fixed 128 bits do; these are the first digits of pi.
constexpr uint64_t kFingerprintKey0 = 0x243F6A8885A308D3ULL, kFingerprintKey1 = 0x13198A2E03707344ULL;

}  // namespace

uint64_t HashWords(const uint64_t* words, int n, uint64_t seed) {
  using base::Fold, base::kHashStep, base::kHashOther;
  uint64_t h = seed ^ (static_cast<uint64_t>(n) * kHashStep);
  // The place counts from 1, so that word 0 is altered too.
  for (int i = 0; i < n; ++i) h = Fold(h ^ words[i] ^ (kHashStep * static_cast<uint64_t>(i + 1)), kHashOther);
  return Fold(h ^ kHashOther, kHashStep);
}

void SipHash24(const uint8_t* bytes, size_t size, uint64_t k0, uint64_t k1, uint64_t* out, bool wide) {
  SipState s{k0 ^ 0x736F6D6570736575ULL, k1 ^ 0x646F72616E646F6DULL, k0 ^ 0x6C7967656E657261ULL,
             k1 ^ 0x7465646279746573ULL};
  if (wide) s.v1 ^= 0xEE;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t m;
    std::memcpy(&m, bytes + i, 8);  // little-endian, as on every machine this runs on
    s.Absorb(m);
  }
  // Absorbed even when no bytes are left over. The length, modulo 256, takes the top byte; at most
  // 7 bytes remain below it. With size 20, two words go in above and bytes 16 to 19 fill bits 0 to
  // 31 here.
  uint64_t last = static_cast<uint64_t>(size) << 56;
  for (size_t j = 0; i + j < size; ++j) last |= static_cast<uint64_t>(bytes[i + j]) << (8 * j);
  s.Absorb(last);
  s.v2 ^= wide ? 0xEE : 0xFF;
  out[0] = s.Squeeze();
  // A narrow caller may pass room for one word only, so out[1] stays untouched.
  if (!wide) return;
  s.v1 ^= 0xDD;
  out[1] = s.Squeeze();
}

Fingerprint FingerprintOf(const uint64_t* words, int n) {
  uint64_t out[2];
  SipHash24(reinterpret_cast<const uint8_t*>(words), static_cast<size_t>(n) * 8, kFingerprintKey0, kFingerprintKey1,
            out, true);
  return {out[0], out[1]};
}

}  // namespace prove
