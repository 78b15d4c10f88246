/*
 * Stores keys back to back in an arena with one entry each, and finds them through an
 * open-addressed table probed linearly. Entries hold the hash and the current slot, so Grow can
 * place them again without reading the keys and Clear can empty just the slots in use.
 */
#include "prove/key_set.h"

#include <algorithm>
#include <cstring>

#include "prove/hashing.h"

namespace prove {

void KeySet::Clear() {
  // A few entries are taken out one by one; many, and the table is wiped whole.
  if (entries_.size() * 8 < slots_.size()) {
    for (const Entry& e : entries_) slots_[e.slot] = 0;
  } else {
    std::fill(slots_.begin(), slots_.end(), 0);
  }
  entries_.clear();
  arena_.clear();
}

void KeySet::Grow() {
  // The size stays a power of two, since the mask stands in for a remainder.
  const size_t size = std::max<size_t>(64, slots_.size() * 2);
  slots_.assign(size, 0);
  const size_t mask = size - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t s = entries_[i].hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = static_cast<uint32_t>(i + 1);
    entries_[i].slot = static_cast<uint32_t>(s);
  }
}

bool KeySet::Insert(const uint64_t* key, int words, uint64_t salt) {
  // At most half the slots are filled, so every probe ends at an empty one: 64 slots take 32 keys
  // and the 33rd doubles them. An empty table grows here too, before its size is made into a mask.
  if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = HashWords(key, words, salt);
  const size_t mask = slots_.size() - 1;
  size_t s = hash & mask;
  for (; slots_[s] != 0; s = (s + 1) & mask) {
    const Entry& e = entries_[slots_[s] - 1];
    if (e.hash == hash && e.salt == salt && e.words == static_cast<uint32_t>(words) &&
        std::memcmp(arena_.data() + e.at, key, static_cast<size_t>(words) * 8) == 0)
      return false;
  }
  entries_.push_back({hash, salt, static_cast<uint32_t>(arena_.size()), static_cast<uint32_t>(words), static_cast<uint32_t>(s)});
  arena_.insert(arena_.end(), key, key + words);
  slots_[s] = static_cast<uint32_t>(entries_.size());
  return true;
}

int64_t KeySet::bytes() const {
  return static_cast<int64_t>(slots_.capacity() * sizeof(uint32_t) + entries_.capacity() * sizeof(Entry) +
                              arena_.capacity() * sizeof(uint64_t));
}

}  // namespace prove
