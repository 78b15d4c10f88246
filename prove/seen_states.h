#pragma once
// The states a search has seen, each once, in the order they were found: its print (the key itself when
// it is short, otherwise its 128-bit fingerprint), its parent, and a table to find it by. The table is cut
// into shards by hash, so that the new states of a level are entered by as many threads as there are
// shards, each shard by one; states found by several parents are decided by the least priority, so that
// the same ones win whatever the threads did first.
//
// A seen state costs its print, four bytes for its parent and a slot of four bytes in a table filled to
// between 40 % and 80 %: at most 16 + 4 + 10 = 30 bytes. A slot holds the state's number and, in the bits
// its number does not need, a tag of its hash, so that a probe looks at the print only where the tags
// agree. The new states of a batch wait in a table of their own until they are numbered.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace prove {

class SeenStates {
 public:
  // Keys of this many words are kept whole up to this length; longer ones as fingerprints.
  static constexpr int kMaxKeptWords = 2;
  static constexpr int kShards = 64;
  static constexpr uint32_t kNoParent = UINT32_MAX;

  // `max_states`: the most states it will hold (below 2^31), which decides how many bits of a slot the
  // numbers take.
  SeenStates(int key_words, int64_t max_states);
  SeenStates(const SeenStates&) = delete;
  SeenStates& operator=(const SeenStates&) = delete;

  int key_words() const { return key_words_; }
  int print_words() const { return print_words_; }
  bool fingerprinted() const { return print_words_ != key_words_ || key_words_ > kMaxKeptWords; }

  // The print of a key, print_words() words at `print`, and the hash that places it.
  uint64_t Print(const uint64_t* key, uint64_t* print) const;
  static int ShardOf(uint64_t hash) { return static_cast<int>(hash >> 58); }

  // Whether a state has this print. Any number of threads may ask while nothing is added.
  bool Contains(const uint64_t* print, uint64_t hash) const;

  // A candidate is [priority, hash, print...], in memory that lives until the commit is done; its
  // priority is its parent's id times 2^32 plus its place among its parent's passes. Offer enters one into
  // the shard its hash names, keeping of equal prints the least priority; one thread per shard at a time,
  // and first BeginLevel, which forgets the new states of the level before. A candidate is no state yet:
  // the one who made it asked Contains, and nothing is added between that and the commit, so Offer does
  // not probe the table again.
  void BeginLevel(int shard);
  void Offer(int shard, const uint64_t* candidate);
  // The shard's new states in the order of their priorities, which lie in [low, high), and where each of
  // `slices` slices of equal width of that range begins among them; one thread per shard at a time. The
  // shard does it itself, on the thread that has its states at hand.
  void Sort(int shard, uint64_t low, uint64_t high, int slices);
  // The new states of every shard, in the order of their priorities, become states numbered on from the
  // last one: at most `budget` of them, a slice numbered by one thread (CommitSlice). Returns how many
  // become states.
  int64_t PlanCommit(int64_t budget);
  // Numbers the new states of one slice: `added` is told each state's number and candidate.
  void CommitSlice(int slice, const std::function<void(int64_t, const uint64_t*)>& added);
  // Once every slice is numbered, puts the shard's numbers into its table, and leaves out those that did
  // not fit the budget; one thread per shard at a time, while the candidates are still there. Numbering
  // goes by priority across the shards, so the tables are written here, each by one thread, rather than
  // by every slice at random.
  void Publish(int shard);
  // Once every shard is published: the states are there.
  void FinishCommit();
  // How many new states the shards hold, once every candidate is offered.
  int64_t pending() const;

  int64_t size() const { return size_; }
  const uint64_t* print(int64_t id) const {
    return prints_[static_cast<size_t>(id >> kBlockBits)].get() + (id & kBlockMask) * print_words_;
  }
  uint32_t parent(int64_t id) const { return parents_[static_cast<size_t>(id >> kBlockBits)][id & kBlockMask]; }
  int64_t bytes() const;

 private:
  static constexpr int kBlockBits = 16;
  static constexpr int64_t kBlockMask = (int64_t{1} << kBlockBits) - 1;
  static constexpr uint32_t kNotAdded = UINT32_MAX;
  // The hash's bits below those that pick the shard, from which a slot's tag is taken: a shard's table
  // places a state by the lowest bits, never as many as these.
  static constexpr int kTagFrom = 26;

  struct Pending {
    uint64_t priority;
    const uint64_t* candidate;
    uint32_t id;
  };
  struct Shard {
    std::vector<uint32_t> slots;    // tag << id_bits_ | id + 1; 0: empty
    std::vector<uint32_t> waiting;  // the table of `pending`: index + 1; 0: empty
    std::vector<Pending> pending;
    std::vector<uint32_t> order;  // of `pending`, by priority
    std::vector<size_t> cuts;     // where each slice begins in `order`, and its end
    int64_t used = 0;
  };

  uint64_t HashOfPrint(const uint64_t* print) const;
  bool Same(const uint64_t* a, const uint64_t* b) const;
  uint32_t TagOf(uint64_t hash) const { return static_cast<uint32_t>((hash >> kTagFrom) & tag_mask_) << id_bits_; }
  void Grow(Shard& shard);
  void GrowWaiting(Shard& shard);
  // Room for states up to `size`, which Put fills in.
  void Reserve(int64_t size);
  void Put(int64_t id, const uint64_t* print, uint32_t parent);

  int key_words_;
  int print_words_;
  int id_bits_;
  uint32_t id_mask_, tag_mask_;
  std::vector<Shard> shards_;
  std::vector<std::unique_ptr<uint64_t[]>> prints_;
  std::vector<std::unique_ptr<uint32_t[]>> parents_;
  int64_t size_ = 0;
  // The commit under way: where each slice's numbers begin.
  std::vector<int64_t> slice_first_;
  int64_t commit_end_ = 0;
};

}  // namespace prove
