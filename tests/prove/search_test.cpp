// The search as a whole: the same answer, the same numbers and the same path on any number of threads;
// the bounds; the random marker as a free choice being the engine's own block end; the fingerprints.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "prove/hashing.h"
#include "tests/prove/prove_fixture.h"
#include "tests/support/step_recorder.h"

namespace {

using prove::Answer;
using prove::Comparison;
using prove::GoalKind;
using prove_test::Counter;
using Inputs = std::vector<std::vector<uint8_t>>;

// Three counters, each counted by an input of its own: the states after d passes are the counts of at
// most d each, (d + 1)^3 of them, (d + 1)^3 - d^3 of them new at pass d. Every state has 8 passes, one for
// each combination, and no two of them meet before their counts differ. The goals read all three, so
// that all three are kept.
const std::vector<std::string> kThreeCounters = {"UE0.0", "ZVZ1", "UE0.1", "ZVZ2", "UE0.2", "ZVZ3", "BE"};

const std::vector<prove::Atom> kAllAbove900 = {Counter(1, Comparison::kGreater, 900), Counter(2, Comparison::kGreater, 900),
                                              Counter(3, Comparison::kGreater, 900)};

bool SamePath(const prove::Path& a, const prove::Path& b) {
  return a.values == b.values && a.random == b.random && a.steps == b.steps;
}

TEST(ProveSearch, TheSameAnswerOnAnyNumberOfThreads) {
  prove_test::ListProblem l(kThreeCounters);
  // Within 25 passes: 26^3 states, and 8 passes from each of the 25^3 above pass 25, with states left.
  l.problem.max_passes = 25;
  l.problem.threads = 1;
  const prove::Result one = l.Explore(GoalKind::kNever, kAllAbove900);
  EXPECT_EQ(one.answer, Answer::kOutOfPasses);
  EXPECT_EQ(one.stats.states, 26 * 26 * 26);
  EXPECT_EQ(one.stats.transitions, 8 * 25 * 25 * 25);
  EXPECT_EQ(one.stats.passes, 25);
  // Counts 20, 20 and 19 first come together at pass 20.
  l.problem.max_passes = 10000;
  const prove::Result hit_one =
      l.Explore(GoalKind::kReach, {Counter(1, Comparison::kEqual, 20), Counter(2, Comparison::kEqual, 20),
                                   Counter(3, Comparison::kEqual, 19)});
  ASSERT_EQ(hit_one.answer, Answer::kHit);
  EXPECT_EQ(hit_one.path.passes(), 20u);
  // Stopped at 5000 states: exactly 5000, the same ones.
  l.problem.max_states = 5000;
  const prove::Result full_one = l.Explore(GoalKind::kNever, kAllAbove900);
  EXPECT_EQ(full_one.answer, Answer::kOutOfStates);
  EXPECT_EQ(full_one.stats.states, 5000);

  for (const int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    l.problem.threads = threads;
    l.problem.max_states = 10000000;
    l.problem.max_passes = 25;
    const prove::Result r = l.Explore(GoalKind::kNever, kAllAbove900);
    EXPECT_EQ(r.answer, one.answer);
    EXPECT_EQ(r.stats.states, one.stats.states);
    EXPECT_EQ(r.stats.transitions, one.stats.transitions);
    EXPECT_EQ(r.stats.threads, threads);
    l.problem.max_passes = 10000;
    const prove::Result hit =
        l.Explore(GoalKind::kReach, {Counter(1, Comparison::kEqual, 20), Counter(2, Comparison::kEqual, 20),
                                     Counter(3, Comparison::kEqual, 19)});
    EXPECT_EQ(hit.answer, Answer::kHit);
    EXPECT_TRUE(SamePath(hit.path, hit_one.path));
    EXPECT_EQ(hit.stats.states, hit_one.stats.states);
    EXPECT_EQ(hit.stats.transitions, hit_one.stats.transitions);
    l.problem.max_states = 5000;
    const prove::Result full = l.Explore(GoalKind::kNever, kAllAbove900);
    EXPECT_EQ(full.answer, Answer::kOutOfStates);
    EXPECT_EQ(full.stats.states, 5000);
    EXPECT_EQ(full.stats.transitions, full_one.stats.transitions);
  }
}

// A state whose key is too long to keep is kept as a fingerprint, with the same answers: 17 counters of
// 16 bits, each read, all counted by E0.0, so that they are always equal; Z16 is 30 after 30 passes with
// E0.0 on at the earliest.
TEST(ProveSearch, LongKeysAreKeptAsFingerprints) {
  std::vector<std::string> lines;
  for (int n = 0; n <= 16; ++n) {
    const std::string z = "Z" + std::to_string(n);
    lines.insert(lines.end(), {"UE0.0", "ZV" + z, "U" + z, "=M" + std::to_string(n) + ".0"});
  }
  lines.push_back("BE");
  prove_test::ListProblem l(lines);
  const prove::Result r = l.Explore(GoalKind::kReach, {Counter(16, Comparison::kEqual, 30)});
  EXPECT_TRUE(r.stats.fingerprints);
  EXPECT_GT(r.stats.key_bytes, 32);
  ASSERT_EQ(r.answer, Answer::kHit);
  EXPECT_EQ(r.path.Inputs(), Inputs(30, std::vector<uint8_t>{1}));
  EXPECT_EQ(r.stats.states, 30);
}

// SipHash-2-4 as its authors give it, for the key 00 01 ... 0F: the empty message, and 00 01 ... 0E.
TEST(ProveSearch, FingerprintsAreSipHash) {
  uint8_t bytes[15];
  for (int i = 0; i < 15; ++i) bytes[i] = static_cast<uint8_t>(i);
  const uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0F0E0D0C0B0A0908ULL;
  uint64_t out[2];
  prove::SipHash24(bytes, 0, k0, k1, out, false);
  EXPECT_EQ(out[0], 0x726FDB47DD0E0E31ULL);
  prove::SipHash24(bytes, 15, k0, k1, out, false);
  EXPECT_EQ(out[0], 0xA129CA6149BE45E5ULL);
  prove::SipHash24(bytes, 0, k0, k1, out, true);
  EXPECT_EQ(out[0], 0xE6A825BA047F81A3ULL);
  EXPECT_EQ(out[1], 0x930255C71472F66DULL);
}

// The proof sets the random marker to each value after the block end has drawn it. That is the block end
// itself drawing that value: nothing of the block end's work after the draw reads the marker (the printer
// byte, the alert, the halt), nor does anything else before instruction 1. Two controllers whose random
// sources draw 0 and 1, the second overwritten to agree with the first, are equal and have reported the
// same, and stay so in the next pass.
TEST(ProveSearch, OverwritingTheRandomMarkerIsTheBlockEndDrawingIt) {
  syntax::AWL_STORE store;
  ASSERT_EQ(testing_support::LoadLines(
                {"ONM0.0", "=M127.0", "ONM0.0", "=M126.7", "UM127.5", "=A0.0", "UM127.7", "=A0.1", "UA0.0", "=M127.2", "BE"},
                store),
            "");
  const engine::CompiledList list(store);
  // Seeds whose first draw is 0 and 1.
  uint64_t seed_of[2] = {0, 0};
  for (uint64_t seed = 1; seed_of[0] == 0 || seed_of[1] == 0; ++seed) {
    engine::RandomSource r;
    r.Seed(seed);
    seed_of[r.Bit()] = seed;
  }
  for (int value = 0; value <= 1; ++value) {
    SCOPED_TRACE(value);
    engine::Controller drawn, overwritten;
    testing_support::StepRecorder heard_drawn, heard_overwritten;
    drawn.SeedRandom(seed_of[value]);
    overwritten.SeedRandom(seed_of[1 - value]);
    for (engine::Controller* c : {&drawn, &overwritten}) {
      c->UseVirtualClock(engine::kDefaultStartSeconds, 100);
      c->Start(list);
    }
    for (int pass = 0; pass < 2; ++pass) {
      const engine::StepEnd a = drawn.Run(INT64_MAX, 1, &heard_drawn).end;
      const engine::StepEnd b = overwritten.Run(INT64_MAX, 1, &heard_overwritten).end;
      ASSERT_EQ(a, b);
      // The draw of the second pass is the generator's again: overwrite it too.
      overwritten.memory.M_[engine::M_RANDOM] = drawn.memory.M_[engine::M_RANDOM];
      EXPECT_EQ(std::memcmp(&drawn.memory, &overwritten.memory, sizeof drawn.memory), 0);
      EXPECT_EQ(drawn.printer, overwritten.printer);
      EXPECT_EQ(heard_drawn.bytes, heard_overwritten.bytes);
      EXPECT_EQ(heard_drawn.alerts, heard_overwritten.alerts);
      EXPECT_EQ(heard_drawn.halted, heard_overwritten.halted);
    }
  }
}

}  // namespace
