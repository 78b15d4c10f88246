#include "prove/explore.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "prove/footprint.h"
#include "prove/key_set.h"
#include "prove/pass_tree.h"
#include "prove/seen_states.h"
#include "prove/worker_pool.h"

namespace prove {
namespace {

// The work of a search, in units of about a tenth of a microsecond of one thread: a pass run to its end
// and a state kept take some two each, a level some twenty-five more for its phases.
int64_t WorkOf(int64_t transitions, int64_t states, int64_t levels) { return 2 * (transitions + states) + 25 * levels; }

// Levels smaller than this are explored by the calling thread alone: sharing them costs more than it gains.
constexpr int64_t kSharedLevel = 64;
// Nor are fewer new candidates than this shared out for entering.
constexpr size_t kSharedCandidates = 4096;
// A level is explored in batches of parents, each batch's new states entered before the next is expanded,
// so that the candidates held at once, some 40 bytes each, stay a few tens of MiB however large the level:
// as many parents as gave about this many candidates in the batch before, within these bounds. The
// batches go in the order of their parents, and so are their new states numbered: the same numbers as for
// the level at once, whatever the batches.
constexpr int64_t kBatchCandidates = int64_t{1} << 20;
constexpr int64_t kLeastBatch = 256, kMostBatch = int64_t{1} << 16;

// One thread's part of a level: its pass tree, the new states it found, shard by shard, and the states
// its current parent's passes have reached. On cache lines of its own, since each thread writes its own
// all the time.
struct alignas(kCacheLine) Worker {
  Worker(const Footprint& f, const Goal& goal, const std::vector<uint16_t>& free_inputs)
      : tree(f, goal, free_inputs), out(SeenStates::kShards) {}
  PassTree tree;
  LineVector<LineVector<uint64_t>> out;
  KeySet fresh;    // the new states it found in this level: a parent later than the first adds nothing
  KeySet reached;
  // It took part in the level: a level run on one thread leaves the others' outboxes empty, and a deep,
  // narrow search is a long row of such levels, each of which would otherwise look at every outbox.
  bool used = false;
  int64_t counted_bytes = 0;  // bytes() when it was last used: its buffers grow only then
  LineVector<uint64_t> key, print;
  int64_t bytes() const {
    int64_t b = tree.bytes() + fresh.bytes() + reached.bytes() + static_cast<int64_t>((key.capacity() + print.capacity()) * 8);
    for (const auto& o : out) b += static_cast<int64_t>(o.capacity() * 8);
    return b;
  }
};

// Where the passes of one parent go during the search: new states to the worker's outbox, the first hit
// ends the parent's expansion.
class SearchSink final : public PassSink {
 public:
  SearchSink(Worker& w, const KeyLayout& layout, const SeenStates& seen) : w_(w), layout_(layout), seen_(seen) {}
  void Begin(int64_t parent) {
    parent_ = static_cast<uint64_t>(parent);
    place_ = 0;
    hit_ = false;
    w_.reached.Clear();
  }
  bool hit() const { return hit_; }

  bool Leaf(const engine::Controller& c, PassEnd end, const Choice&) override {
    uint64_t* key = w_.key.data();
    Gather(layout_, c, end, key);
    if (!w_.reached.Insert(key, layout_.words, 0)) return true;
    const uint64_t hash = seen_.Print(key, w_.print.data());
    const uint64_t priority = parent_ << 32 | place_++;
    if (seen_.Contains(w_.print.data(), hash)) return true;
    // The worker takes its parents in order, so the first of them to find a new state is its least.
    if (!w_.fresh.Insert(w_.print.data(), seen_.print_words(), 0)) return true;
    LineVector<uint64_t>& out = w_.out[static_cast<size_t>(SeenStates::ShardOf(hash))];
    out.push_back(priority);
    out.push_back(hash);
    out.insert(out.end(), w_.print.begin(), w_.print.end());
    if (seen_.fingerprinted()) out.insert(out.end(), key, key + layout_.words);
    return true;
  }
  bool Hit(const engine::Controller&, const Choice&, int64_t) override {
    hit_ = true;
    return false;
  }

 private:
  Worker& w_;
  const KeyLayout& layout_;
  const SeenStates& seen_;
  uint64_t parent_ = 0;
  uint64_t place_ = 0;
  bool hit_ = false;
};

// Finds again the pass of a parent that reached a state: the first whose state has the print.
class FindLeaf final : public PassSink {
 public:
  FindLeaf(const KeyLayout& layout, const SeenStates& seen, const uint64_t* print)
      : layout_(layout), seen_(seen), print_(print), key_(static_cast<size_t>(layout.words)),
        found_print_(static_cast<size_t>(seen.print_words())) {}
  bool Leaf(const engine::Controller& c, PassEnd end, const Choice& choice) override {
    Gather(layout_, c, end, key_.data());
    seen_.Print(key_.data(), found_print_.data());
    if (!std::equal(found_print_.begin(), found_print_.end(), print_)) return true;
    found = true;
    this->choice = choice;
    return false;
  }
  bool Hit(const engine::Controller&, const Choice&, int64_t) override { return true; }
  const std::vector<uint64_t>& key() const { return key_; }
  bool found = false;
  Choice choice;

 private:
  const KeyLayout& layout_;
  const SeenStates& seen_;
  const uint64_t* print_;
  std::vector<uint64_t> key_;
  std::vector<uint64_t> found_print_;
};

// Finds again the first hit of a parent's passes.
class FindHit final : public PassSink {
 public:
  bool Leaf(const engine::Controller&, PassEnd, const Choice&) override { return true; }
  bool Hit(const engine::Controller&, const Choice& choice, int64_t steps) override {
    found = true;
    this->choice = choice;
    this->steps = steps;
    return false;
  }
  bool found = false;
  Choice choice;
  int64_t steps = -1;
};

class Search {
 public:
  explicit Search(const Problem& p)
      : p_(p),
        f_(FootprintOf(p.start->list(), p.goal, p.free_inputs, p.fixed_inputs)),
        base_(*p.start),
        seen_(f_.state.words, p.max_states),
        pool_(std::clamp(p.threads, 1, 256)) {
    for (int w = 0; w < pool_.size(); ++w) {
      workers_.push_back(std::make_unique<Worker>(f_, p_.goal, p_.free_inputs));
      workers_.back()->key.resize(static_cast<size_t>(f_.state.words));
      workers_.back()->print.resize(static_cast<size_t>(seen_.print_words()));
    }
    result_.clock = f_.clock;
    result_.clock_line = f_.clock_line;
    result_.stats.key_bytes = f_.state.words * 8;
    result_.stats.fingerprints = seen_.fingerprinted();
    result_.stats.threads = pool_.size();
  }

  Result Run();

 private:
  int64_t Stride() const { return 2 + seen_.print_words() + (seen_.fingerprinted() ? f_.state.words : 0); }
  // The full key of a state of the level being explored.
  const uint64_t* KeyOf(int64_t id) const {
    return seen_.fingerprinted() ? keys_.data() + (id - begin_) * f_.state.words : seen_.print(id);
  }
  // Explores parents `from` to `to` of the level; the least whose passes hit the goal, or -1.
  int64_t ExpandBatch(int64_t from, int64_t to);
  // Enters the new states the parents `from` to `to` found (the start alone for `root`), their full keys
  // into next_keys_ from `level_first` on; false when they did not all fit.
  bool EnterBatch(int64_t from, int64_t to, int64_t level_first, bool root = false);
  void Reconstruct(int64_t parent);
  void NoteMemory();

  const Problem& p_;
  const Footprint f_;
  const engine::Controller base_;
  SeenStates seen_;
  WorkerPool pool_;
  std::vector<std::unique_ptr<Worker>> workers_;
  int64_t begin_ = 0, end_ = 0;   // the level being explored
  int64_t runnable_ = 0;          // its states whose pass ended at a block end: the others have no successors
  int64_t ended_ = 0;             // its states whose pass ended, the halted ones among them
  std::vector<uint64_t> keys_, next_keys_;  // the full keys of the level and the next, when fingerprinted
  std::vector<uint32_t> leaves_;  // passes run from each state of the level
  bool interrupted_ = false;
  int64_t levels_ = 0;  // expanded
  int64_t batch_ = kMostBatch;  // parents in the next batch
  Result result_;
};

int64_t Search::ExpandBatch(int64_t begin, int64_t end) {
  const int64_t n = end - begin;
  const int workers = pool_.size();
  // Small pieces, a hundred microseconds or so, so that the last thread of a level ends soon after the rest.
  const int64_t chunk = std::clamp<int64_t>(n / (workers * 64), 1, 32);
  // Apart, so that taking work does not disturb the look at the least hit.
  alignas(kCacheLine) std::atomic<int64_t> next{begin};
  alignas(kCacheLine) std::atomic<int64_t> hit{INT64_MAX};
  alignas(kCacheLine) std::atomic<bool> stopped{false};
  // The passes run so far in this level, for a bound of the work below what the level will have counted
  // when it ends without a hit.
  alignas(kCacheLine) std::atomic<int64_t> ran{0};
  const int64_t work_before = WorkOf(result_.stats.transitions, result_.stats.states, levels_);
  leaves_.assign(static_cast<size_t>(n), 0);
  for (auto& w : workers_) {
    if (!w->used) continue;
    for (auto& o : w->out) o.clear();
    w->fresh.Clear();
    w->used = false;
  }
  pool_.Run(
      [&](int index) {
        Worker& w = *workers_[static_cast<size_t>(index)];
        w.used = true;
        SearchSink sink(w, f_.state, seen_);
        for (;;) {
          const int64_t from = next.fetch_add(chunk);
          if (from >= end) return;
          const int64_t to = std::min(from + chunk, end);
          if ((p_.stop != nullptr && p_.stop()) ||
              (p_.enough && p_.enough(work_before + 2 * ran.load(std::memory_order_relaxed)))) {
            stopped = true;
            return;
          }
          const int64_t leaves_before = w.tree.leaves();
          for (int64_t id = from; id < to && id < hit.load(std::memory_order_relaxed); ++id) {
            const uint64_t* key = KeyOf(id);
            if (EndOf(f_.state, key) != PassEnd::kEnded) continue;
            engine::Controller& root = w.tree.root();
            root = base_;
            Scatter(f_.state, key, root);
            sink.Begin(id);
            const int64_t before = w.tree.leaves();
            w.tree.Expand(sink);
            leaves_[static_cast<size_t>(id - begin)] = static_cast<uint32_t>(w.tree.leaves() - before);
            if (sink.hit()) {
              int64_t least = hit.load();
              while (id < least && !hit.compare_exchange_weak(least, id)) {
              }
              break;
            }
          }
          ran.fetch_add(w.tree.leaves() - leaves_before, std::memory_order_relaxed);
        }
      },
      n < kSharedLevel);
  interrupted_ = stopped;
  const int64_t least = hit.load();
  // The passes run up to the hit, which are the same whatever the threads did first.
  const int64_t counted = least == INT64_MAX ? n : least - begin + 1;
  for (int64_t i = 0; i < counted; ++i) result_.stats.transitions += leaves_[static_cast<size_t>(i)];
  return least == INT64_MAX ? -1 : least;
}

bool Search::EnterBatch(int64_t from, int64_t to, int64_t level_first, bool root) {
  size_t candidates = 0;
  std::vector<const Worker*> used;
  for (const auto& w : workers_) {
    if (!w->used) continue;
    used.push_back(w.get());
    for (const auto& o : w->out) candidates += o.size();
  }
  const int64_t stride = Stride();
  const bool alone = candidates / static_cast<size_t>(stride) < kSharedCandidates;
  std::atomic<int> next{0};
  const auto share = [&](int tasks, const auto& work) {
    pool_.Run(
        [&](int) {
          for (int t = next.fetch_add(1); t < tasks; t = next.fetch_add(1)) work(t);
        },
        alone);
    next = 0;
  };
  // The new states are numbered in slices of their parents, a slice to a thread.
  const int slices = alone ? 1 : pool_.size() * 4;
  const uint64_t low = root ? 0 : static_cast<uint64_t>(from) << 32;
  const uint64_t high = root ? UINT64_MAX : static_cast<uint64_t>(to) << 32;
  // Each shard takes the candidates that fall to it, from every worker.
  share(SeenStates::kShards, [&](int s) {
    seen_.BeginLevel(s);
    for (const Worker* w : used) {
      const LineVector<uint64_t>& out = w->out[static_cast<size_t>(s)];
      for (size_t at = 0; at < out.size(); at += static_cast<size_t>(stride)) seen_.Offer(s, out.data() + at);
    }
    seen_.Sort(s, low, high, slices);
  });
  NoteMemory();
  const int64_t first = seen_.size();
  const int64_t fresh = seen_.pending();
  const int64_t added = seen_.PlanCommit(std::max<int64_t>(0, p_.max_states - first));
  const int words = f_.state.words;
  if (seen_.fingerprinted()) next_keys_.resize(static_cast<size_t>((first + added - level_first) * words));
  std::vector<int64_t> runnable(static_cast<size_t>(slices), 0), ended(static_cast<size_t>(slices), 0);
  share(slices, [&](int slice) {
    int64_t count = 0, finished = 0;  // counted apart: the counts of the slices share cache lines
    seen_.CommitSlice(slice, [&](int64_t id, const uint64_t* candidate) {
      const uint64_t* key = seen_.fingerprinted() ? candidate + 2 + seen_.print_words() : candidate + 2;
      if (seen_.fingerprinted()) std::copy(key, key + words, next_keys_.begin() + (id - level_first) * words);
      const PassEnd end = EndOf(f_.state, key);
      if (end == PassEnd::kEnded) ++count;
      if (end != PassEnd::kIdle) ++finished;
    });
    runnable[static_cast<size_t>(slice)] = count;
    ended[static_cast<size_t>(slice)] = finished;
  });
  share(SeenStates::kShards, [&](int s) { seen_.Publish(s); });
  seen_.FinishCommit();
  for (const int64_t r : runnable) runnable_ += r;
  for (const int64_t e : ended) ended_ += e;
  return added == fresh;
}

void Search::NoteMemory() {
  int64_t b = seen_.bytes() + static_cast<int64_t>((keys_.capacity() + next_keys_.capacity()) * 8 +
                                                   leaves_.capacity() * sizeof(uint32_t));
  for (const auto& w : workers_) {
    if (w->used || w->counted_bytes == 0) w->counted_bytes = w->bytes();
    b += w->counted_bytes;
  }
  result_.stats.peak_bytes = std::max(result_.stats.peak_bytes, b);
}

void Search::Reconstruct(int64_t parent) {
  std::vector<uint32_t> chain;  // state numbers are below 2^31
  for (int64_t id = parent; id != SeenStates::kNoParent; id = seen_.parent(id)) {
    chain.push_back(static_cast<uint32_t>(id));
    if (id == 0) break;
  }
  std::reverse(chain.begin(), chain.end());
  PassTree& tree = workers_[0]->tree;
  std::vector<uint64_t> key(static_cast<size_t>(f_.state.words));
  Gather(f_.state, base_, PassEnd::kEnded, key.data());
  std::vector<uint8_t> previous;
  for (const uint16_t cell : p_.free_inputs) previous.push_back(base_.memory.E_[cell]);
  const auto inputs_of = [&](const Choice& choice) {
    for (size_t i = 0; i < previous.size(); ++i)
      if (choice.Chose(i)) previous[i] = choice.Value(i);
    return previous;
  };
  Path& path = result_.path;
  path.free = p_.free_inputs.size();
  path.values.reserve(chain.size() * path.free);
  path.random.reserve(chain.size());
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    engine::Controller& root = tree.root();
    root = base_;
    Scatter(f_.state, key.data(), root);
    FindLeaf find(f_.state, seen_, seen_.print(chain[i + 1]));
    tree.Expand(find);
    if (!find.found) return;  // cannot be; the replay of the path would tell
    path.Add(inputs_of(find.choice), find.choice.random);
    key = find.key();
  }
  engine::Controller& root = tree.root();
  root = base_;
  Scatter(f_.state, key.data(), root);
  FindHit find;
  tree.Expand(find);
  path.Add(inputs_of(find.choice), find.steps < 0 ? find.choice.random : int8_t{-1});
  path.steps = find.steps;
}

Result Search::Run() {
  // The start is state 0, with no parent.
  {
    Worker& w = *workers_[0];
    w.used = true;
    Gather(f_.state, base_, PassEnd::kEnded, w.key.data());
    const uint64_t hash = seen_.Print(w.key.data(), w.print.data());
    LineVector<uint64_t>& out = w.out[static_cast<size_t>(SeenStates::ShardOf(hash))];
    out.push_back(uint64_t{SeenStates::kNoParent} << 32);
    out.push_back(hash);
    out.insert(out.end(), w.print.begin(), w.print.end());
    if (seen_.fingerprinted()) out.insert(out.end(), w.key.begin(), w.key.end());
    EnterBatch(0, 0, 0, true);
    keys_.swap(next_keys_);
    end_ = 1;
  }
  Stats& stats = result_.stats;
  for (int64_t depth = 0;; ++depth) {
    stats.states = seen_.size();
    if (runnable_ == 0) {
      result_.answer = Answer::kNeverHit;
      break;
    }
    if (depth == p_.max_passes) {
      result_.answer = f_.clock ? Answer::kBounded : Answer::kOutOfPasses;
      break;
    }
    // The level batch by batch; once the states no longer fit, the rest is expanded for a hit alone.
    const int64_t first = seen_.size();
    int64_t hit = -1;
    bool fits = true;
    runnable_ = ended_ = 0;
    next_keys_.clear();
    for (int64_t from = begin_, to; from < end_ && hit < 0 && !interrupted_; from = to) {
      to = std::min(from + batch_, end_);
      hit = ExpandBatch(from, to);
      size_t candidates = 0;
      for (const auto& w : workers_)
        if (w->used)
          for (const auto& o : w->out) candidates += o.size();
      const int64_t each = std::max<int64_t>(1, static_cast<int64_t>(candidates) / Stride() / (to - from));
      batch_ = std::clamp(kBatchCandidates / each, kLeastBatch, kMostBatch);
      if (hit < 0 && !interrupted_ && fits) fits = EnterBatch(from, to, first);
    }
    ++levels_;
    if (interrupted_) {
      result_.answer = Answer::kInterrupted;
      break;
    }
    if (hit >= 0) {
      result_.answer = Answer::kHit;
      Reconstruct(hit);
      stats.passes = std::max<int64_t>(stats.passes, static_cast<int64_t>(result_.path.passes()));
      break;
    }
    keys_.swap(next_keys_);
    begin_ = first;
    end_ = seen_.size();
    stats.states = seen_.size();
    if (end_ > begin_) stats.passes = depth + 1;
    if (ended_ > 0) stats.ended = depth + 1;
    if (!fits) {
      result_.answer = Answer::kOutOfStates;
      break;
    }
  }
  NoteMemory();
  result_.work = WorkOf(stats.transitions, stats.states, levels_);
  // Moved, not copied: a path of a million passes is tens of MiB.
  return std::move(result_);
}

}  // namespace

Result Explore(const Problem& problem) { return Search(problem).Run(); }

}  // namespace prove
