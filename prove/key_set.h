#pragma once
// A set of keys of any length, emptied and filled again many times: the runs of one pass that have met at
// a fork, and the states one pass has reached. It keeps its memory from one use to the next, so a search
// allocates only while its passes grow.
#include <cstdint>
#include <vector>

#include "prove/cache_lines.h"

namespace prove {

class KeySet {
 public:
  void Clear();
  // Adds the key; false when it was there already. `salt` keeps keys of different places apart.
  bool Insert(const uint64_t* key, int words, uint64_t salt);
  int64_t bytes() const;

 private:
  struct Entry {
    uint64_t hash;
    uint64_t salt;
    uint32_t at;     // in arena_
    uint32_t words;
    uint32_t slot;
  };
  void Grow();

  LineVector<uint32_t> slots_;  // entry + 1, 0 for none
  LineVector<Entry> entries_;
  LineVector<uint64_t> arena_;
};

}  // namespace prove
