#pragma once
// Hashes of keys, which are rows of 64-bit words: a quick one that places a key in a table, and a strong
// one that stands in for a key too long to keep.
#include <cstddef>
#include <cstdint>

namespace prove {

// Places a key in a table; equal keys hash alike. Each word is folded with a multiplication of its own
// place, so that equal words at other places hash otherwise.
uint64_t HashWords(const uint64_t* words, int n, uint64_t seed);

// SipHash-2-4 with its 128-bit output, under a fixed key: a fingerprint of the words that two different
// keys share with a chance of 2^-128, as for any two random values of 128 bits.
struct Fingerprint {
  uint64_t low = 0, high = 0;
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};
Fingerprint FingerprintOf(const uint64_t* words, int n);

// SipHash-2-4 of bytes under a 128-bit key, with a 64-bit or a 128-bit output (`out` takes one or two
// words), as its authors define it; FingerprintOf is this on the words' bytes.
void SipHash24(const uint8_t* bytes, size_t size, uint64_t k0, uint64_t k1, uint64_t* out, bool wide);

}  // namespace prove
