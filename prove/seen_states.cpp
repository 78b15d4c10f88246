/*
 * Finds states by open addressing in per-shard tables whose slots point into shared blocks of
 * prints and parents, and adds new states a level at a time. A level goes through BeginLevel,
 * Offer, Sort, PlanCommit, CommitSlice, Publish and FinishCommit, each step done for all shards or
 * slices before the next begins. Sort cuts each shard's new states at the same priorities,
 * PlanCommit turns those cuts into ranges of numbers, and CommitSlice fills its own range, so the
 * threads need no locks. The lookup tables change last, in Publish, which reads the numbers that
 * CommitSlice left in the pending entries.
 */
#include "prove/seen_states.h"

#include <algorithm>
#include <cstring>
#include <queue>

#include "prove/hashing.h"

namespace prove {

SeenStates::SeenStates(int key_words, int64_t max_states)
    : key_words_(key_words), print_words_(key_words <= kMaxKeptWords ? key_words : 2), shards_(kShards) {
  // The fewest bits that hold id + 1 for each id below max_states: for 1000 states, 2^9 is too
  // small and 2^10 = 1024 exceeds 1001, so 10 bits go to the number and 22 to the tag.
  id_bits_ = 1;
  while (id_bits_ < 31 && (int64_t{1} << id_bits_) <= max_states + 1) ++id_bits_;
  id_mask_ = (uint32_t{1} << id_bits_) - 1;
  tag_mask_ = id_bits_ >= 32 ? 0 : static_cast<uint32_t>((uint64_t{1} << (32 - id_bits_)) - 1);
}

uint64_t SeenStates::Print(const uint64_t* key, uint64_t* print) const {
  if (key_words_ <= kMaxKeptWords) {
    std::memcpy(print, key, static_cast<size_t>(key_words_) * 8);
    return HashWords(key, key_words_, 0);
  }
  // The hash is the print's own first word, so HashOfPrint can get it back from a stored print
  // without the key.
  const Fingerprint f = FingerprintOf(key, key_words_);
  print[0] = f.low;
  print[1] = f.high;
  return f.low;
}

uint64_t SeenStates::HashOfPrint(const uint64_t* print) const {
  return key_words_ <= kMaxKeptWords ? HashWords(print, key_words_, 0) : print[0];
}

bool SeenStates::Same(const uint64_t* a, const uint64_t* b) const {
  return std::memcmp(a, b, static_cast<size_t>(print_words_) * 8) == 0;
}

bool SeenStates::Contains(const uint64_t* print, uint64_t hash) const {
  const Shard& s = shards_[static_cast<size_t>(ShardOf(hash))];
  // Without this, the mask of an empty table would wrap around and the probe would read past its
  // end.
  if (s.slots.empty()) return false;
  const size_t mask = s.slots.size() - 1;
  const uint32_t tag = TagOf(hash);
  const uint32_t tag_bits = ~id_mask_;
  // The probe ends because Publish keeps at least a fifth of the slots empty.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = s.slots[i];
    if (slot == 0) return false;
    if ((slot & tag_bits) == tag && Same(this->print((slot & id_mask_) - 1), print)) return true;
  }
}

void SeenStates::Grow(Shard& s) {
  std::vector<uint32_t> old;
  old.swap(s.slots);
  // Sizes start at 16 and double, so they stay powers of two, which the masks rely on.
  s.slots.assign(std::max<size_t>(16, old.size() * 2), 0);
  const size_t mask = s.slots.size() - 1;
  for (const uint32_t slot : old) {
    if (slot == 0) continue;
    // A slot keeps too little of the hash to place it in a larger table, so the hash is computed
    // again from the stored print; Put must therefore have written the print before the slot
    // exists.
    size_t i = HashOfPrint(print((slot & id_mask_) - 1)) & mask;
    while (s.slots[i] != 0) i = (i + 1) & mask;
    s.slots[i] = slot;
  }
}

void SeenStates::GrowWaiting(Shard& s) {
  s.waiting.assign(std::max<size_t>(16, s.waiting.size() * 2), 0);
  const size_t mask = s.waiting.size() - 1;
  for (size_t p = 0; p < s.pending.size(); ++p) {
    size_t i = s.pending[p].candidate[1] & mask;
    while (s.waiting[i] != 0) i = (i + 1) & mask;
    s.waiting[i] = static_cast<uint32_t>(p + 1);
  }
}

void SeenStates::BeginLevel(int shard) {
  Shard& s = shards_[static_cast<size_t>(shard)];
  // The waiting table is not cleared here: Publish has to have emptied it, or its entries would
  // point at pending states that are gone.
  s.pending.clear();
  s.order.clear();
}

void SeenStates::Offer(int shard, const uint64_t* candidate) {
  Shard& s = shards_[static_cast<size_t>(shard)];
  const uint64_t hash = candidate[1];
  const uint64_t* print = candidate + 2;
  // At most half full: the first offer makes 16 slots, and with 8 entries the next offer doubles
  // them to 32. This comes before the probe, since growing moves the entries.
  if ((s.pending.size() + 1) * 2 > s.waiting.size()) GrowWaiting(s);
  const size_t mask = s.waiting.size() - 1;
  size_t i = hash & mask;
  for (; s.waiting[i] != 0; i = (i + 1) & mask) {
    Pending& p = s.pending[s.waiting[i] - 1];
    if (p.candidate[1] != hash || !Same(p.candidate + 2, print)) continue;
    // The entry is changed in place, so its index in the waiting table stays right. The surviving
    // candidate also brings its own parent, which CommitSlice reads from the priority.
    if (candidate[0] < p.priority) {
      p.priority = candidate[0];
      p.candidate = candidate;
    }
    return;
  }
  s.pending.push_back({candidate[0], candidate, kNotAdded});
  s.waiting[i] = static_cast<uint32_t>(s.pending.size());
}

void SeenStates::Sort(int shard, uint64_t low, uint64_t high, int slices) {
  Shard& s = shards_[static_cast<size_t>(shard)];
  // An order of their own, so that the table's references to pending states stay as they are.
  s.order.resize(s.pending.size());
  for (size_t i = 0; i < s.pending.size(); ++i) s.order[i] = static_cast<uint32_t>(i);
  std::sort(s.order.begin(), s.order.end(),
            [&](uint32_t a, uint32_t b) { return s.pending[a].priority < s.pending[b].priority; });
  s.cuts.assign(static_cast<size_t>(slices) + 1, 0);
  s.cuts.back() = s.order.size();
  // With low 0, high 100 and 4 slices the cuts fall at priorities 25, 50 and 75. The product is
  // taken in 128 bits because priorities carry an id in their upper half and could overflow 64.
  // All shards need the same low, high and slices, or the slices would overlap in priority.
  for (int k = 1; k < slices; ++k) {
    const uint64_t end =
        low + static_cast<uint64_t>((static_cast<unsigned __int128>(high - low) * static_cast<unsigned>(k)) /
                                    static_cast<unsigned>(slices));
    s.cuts[static_cast<size_t>(k)] = static_cast<size_t>(
        std::partition_point(s.order.begin() + static_cast<long>(s.cuts[static_cast<size_t>(k) - 1]), s.order.end(),
                             [&](uint32_t i) { return s.pending[i].priority < end; }) -
        s.order.begin());
  }
}

void SeenStates::Reserve(int64_t size) {
  // Blocks of 65536 states are added and never moved, so pointers to prints stay valid. The
  // vectors that hold the blocks may move, which is why this runs in PlanCommit, before the slices
  // write.
  while (static_cast<int64_t>(prints_.size()) << kBlockBits < size) {
    prints_.emplace_back(new uint64_t[static_cast<size_t>((kBlockMask + 1) * print_words_)]);
    parents_.emplace_back(new uint32_t[static_cast<size_t>(kBlockMask + 1)]);
  }
}

void SeenStates::Put(int64_t id, const uint64_t* print, uint32_t parent) {
  const size_t block = static_cast<size_t>(id >> kBlockBits);
  std::memcpy(prints_[block].get() + (id & kBlockMask) * print_words_, print, static_cast<size_t>(print_words_) * 8);
  parents_[block][id & kBlockMask] = parent;
}

int64_t SeenStates::PlanCommit(int64_t budget) {
  const size_t slices = shards_.front().cuts.size() - 1;
  slice_first_.assign(slices + 1, 0);
  for (const Shard& shard : shards_)
    for (size_t k = 0; k < slices; ++k) slice_first_[k + 1] += static_cast<int64_t>(shard.cuts[k + 1] - shard.cuts[k]);
  // Running sums turn the slice sizes into first numbers. With 100 states, slices of 3, 5 and 2
  // and a budget of 6, the slices begin at 100, 103 and 108 and the commit ends at 106: the second
  // slice numbers three states and the third none.
  for (size_t k = 1; k < slice_first_.size(); ++k) slice_first_[k] += slice_first_[k - 1];
  const int64_t count = std::min(budget, slice_first_.back());
  for (int64_t& first : slice_first_) first += size_;
  commit_end_ = size_ + count;
  Reserve(commit_end_);
  return count;
}

void SeenStates::CommitSlice(int slice, const std::function<void(int64_t, const uint64_t*)>& added) {
  // The shards' sorted parts merged by priority.
  using Head = std::pair<uint64_t, size_t>;
  // The least priority is on top, and each shard has at most one head here, its next unnumbered
  // state.
  std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
  std::vector<std::pair<size_t, size_t>> parts(shards_.size());
  const auto k = static_cast<size_t>(slice);
  for (size_t s = 0; s < shards_.size(); ++s) parts[s] = {shards_[s].cuts[k], shards_[s].cuts[k + 1]};
  const auto pending_at = [&](size_t s, size_t at) -> Pending& { return shards_[s].pending[shards_[s].order[at]]; };
  for (size_t s = 0; s < shards_.size(); ++s)
    if (parts[s].first < parts[s].second) heads.emplace(pending_at(s, parts[s].first).priority, s);
  for (int64_t id = slice_first_[k]; !heads.empty() && id < commit_end_; ++id) {
    const size_t s = heads.top().second;
    heads.pop();
    Pending& p = pending_at(s, parts[s].first++);
    p.id = static_cast<uint32_t>(id);
    // The upper half of a priority is the parent's id: 7 * 2^32 + 3 gives parent 7.
    Put(id, p.candidate + 2, static_cast<uint32_t>(p.priority >> 32));
    added(id, p.candidate);
    if (parts[s].first < parts[s].second) heads.emplace(pending_at(s, parts[s].first).priority, s);
  }
}

void SeenStates::Publish(int shard) {
  Shard& s = shards_[static_cast<size_t>(shard)];
  // The table of the waiting states emptied while their candidates, which hold their hashes, are still
  // there: a few entries one by one (each run of them from its place on), many by wiping it whole.
  if (s.pending.size() * 8 < s.waiting.size()) {
    const size_t mask = s.waiting.size() - 1;
    // Each wipe runs on to the next empty slot, so if an earlier wipe emptied a place between an
    // entry's home and its slot, it emptied that slot too, and stopping at the first empty one
    // misses nothing.
    for (const Pending& p : s.pending)
      for (size_t i = p.candidate[1] & mask; s.waiting[i] != 0; i = (i + 1) & mask) s.waiting[i] = 0;
  } else {
    std::fill(s.waiting.begin(), s.waiting.end(), 0);
  }
  for (const Pending& p : s.pending) {
    if (p.id == kNotAdded) continue;  // beyond the budget: the search ends
    // At most four fifths full: with 16 slots the 13th state makes 65 > 64 and doubles the table.
    // An empty table grows here on its first state.
    if ((s.used + 1) * 5 > static_cast<int64_t>(s.slots.size()) * 4) Grow(s);
    const size_t mask = s.slots.size() - 1;
    size_t i = p.candidate[1] & mask;
    while (s.slots[i] != 0) i = (i + 1) & mask;
    // No check for an equal print is needed, as Offer has merged duplicates. The number is stored
    // plus one so that state 0 does not look like an empty slot.
    s.slots[i] = TagOf(p.candidate[1]) | (p.id + 1);
    ++s.used;
  }
}

// Until this runs, size() still gives the count before the commit, and PlanCommit would number
// from there again.
void SeenStates::FinishCommit() { size_ = commit_end_; }

int64_t SeenStates::pending() const {
  int64_t n = 0;
  for (const Shard& s : shards_) n += static_cast<int64_t>(s.pending.size());
  return n;
}

int64_t SeenStates::bytes() const {
  // Blocks count in full however few states they hold: with prints of two words, one block is
  // 65536 * 20 = 1310720 bytes.
  int64_t b = static_cast<int64_t>(prints_.size()) * (kBlockMask + 1) * (print_words_ * 8 + 4);
  for (const Shard& s : shards_)
    b += static_cast<int64_t>((s.slots.capacity() + s.waiting.capacity() + s.order.capacity()) * sizeof(uint32_t) +
                              s.pending.capacity() * sizeof(Pending) + s.cuts.capacity() * sizeof(size_t));
  return b;
}

}  // namespace prove
