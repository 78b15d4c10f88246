#pragma once
// The history of a simulation on the panel, kept so that any moment of it can be looked at again: a copy
// of the controller and of the panel's view every kSnapshotSteps steps, the changes the user made between
// steps (an input flipped, a bit changed in the editor, the run menu or the list window drawn again), and
// the readings of the clock. A moment between two copies is rebuilt by running the steps after the copy
// before it once more, exactly as they ran: a step depends on nothing else. The history stays within a
// number of bytes; the oldest part goes first.
#include <cstdint>
#include <deque>

#include "engine/clock.h"
#include "engine/controller.h"
#include "engine/observer.h"
#include "panel/view.h"

namespace panel {

// Where a moment stands in the passes of its run. Step n (from 1) takes the run from moment n - 1 to
// moment n; the step that ends a pass runs instruction 1 of the next one as well, and is its first step.
struct PassPlace {
  int64_t passes = 0;    // block ends that took effect up to here
  int64_t first = 1;     // the step that began the pass in progress
  int64_t previous = 0;  // the step that began the pass before it; 0 in the first pass

  int64_t pass() const { return passes + 1; }
  // The step of the pass in progress that the moment `at` follows: 1 for its first; 0 at the start.
  int64_t StepOfPass(int64_t at) const { return at - first + 1; }
  void Stepped(int64_t step, bool pass_ended) {
    if (!pass_ended) return;
    ++passes;
    previous = first;
    first = step;
  }
};

// One moment of a run: the controller, the panel's view of it, its place in the passes.
struct Moment {
  engine::Controller controller;
  PanelView view;
  PassPlace place;
};

// A change between two steps, made at moment `at` after the step that led there.
struct HistoryEvent {
  enum class Kind : uint8_t {
    kSet,   // a cell of the process image (its flat index, engine::CellIndex) took `value`
    kDark,  // the list window was drawn again: every indicator dark
    kMenu,  // the run menu was drawn: the window as above, the current-instruction field empty, the pass
            // marker cleared
    kPrinted,  // a new future begun in the past: the printer byte sent last is `value`, the byte the printer
               // has, and not the one it had at that moment
  };
  int64_t at = 0;
  Kind kind = Kind::kSet;
  uint16_t cell = 0;
  uint8_t value = 0;
};
// What the event changes of the controller and the view.
void Apply(const HistoryEvent& event, engine::Controller& controller, PanelView& view);

// A moment is rebuilt from the copy before it by running at most this many steps less one again, some
// 30 ns each: a step back costs a fraction of a millisecond, and an hour at speed 100 needs some 9,000
// copies of 3 KB.
inline constexpr int64_t kSnapshotSteps = 4096;
inline constexpr int64_t kDefaultHistoryBytes = int64_t{64} << 20;

class History final : private engine::ClockSource {
 public:
  // `outside` is the clock the steps read when they run for the first time; a copy every `every` steps.
  History(engine::ClockSource& outside, int64_t limit_bytes, int64_t every = kSnapshotSteps);
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The clock the controller is to read: the one outside, its readings kept, or one of them again.
  engine::ClockSource& clock() { return *this; }

  // A simulation begins: its history is this moment, the start.
  void Start(const Moment& start);
  // Before a step at the head: it reads the clock outside. After it: the moment it led to.
  void StepBegins() { Replays(head_ + 1, false); }
  void StepEnded(const engine::Controller& controller, const PanelView& view, const PassPlace& place);
  // A change made at the head.
  void Record(const HistoryEvent& event);
  // The future after moment `at` is dropped: the history ends there, and goes on from there.
  void DropAfter(int64_t at);

  // The byte the printer got last: the one sent last at the newest moment, whatever moment is shown.
  uint8_t printed() const { return printed_; }

  int64_t head() const { return head_; }      // the newest moment
  int64_t oldest() const { return oldest_; }  // the oldest that can be rebuilt
  bool kept() const { return !snapshots_.empty(); }
  int64_t bytes() const;
  int64_t limit() const { return limit_; }
  int64_t every() const { return every_; }  // steps from one copy to the next
  const HistoryEvent& event(size_t index) const { return events_[index]; }

  // The moment `at` (from oldest() to head()) rebuilt into `into`.
  void Rebuild(int64_t at, Moment& into);
  // Step `at` + 1 run again on the controller, which stands at moment `at`, telling `to` what it does (with
  // nobody to tell, the view follows it all the same), and the changes made after it applied: moment
  // `at` + 1 is then in the controller, the view and the place. The changes are returned for the caller to
  // show.
  struct Replayed {
    engine::StepEnd end;
    size_t first_event;  // the changes made at the new moment: event(first_event) and on
    size_t events;
  };
  Replayed Replay(int64_t at, engine::Controller& controller, PanelView& view, PassPlace& place,
                  engine::StepObserver* to);

 private:
  struct Snapshot {
    int64_t at;
    Moment moment;
  };
  struct Reading {
    int64_t step;  // the step that read it
    engine::LocalTime time;
  };

  engine::LocalTime Now() override;
  // Sets which step reads the clock next, and whether it reads the readings kept.
  void Replays(int64_t step, bool replaying) {
    step_ = step;
    replaying_ = replaying;
  }
  size_t FirstEventAt(int64_t at) const;
  void ApplyEventsAt(int64_t at, engine::Controller& controller, PanelView& view) const;
  void KeepWithinLimit();

  engine::ClockSource& outside_;
  int64_t limit_;
  int64_t every_;
  std::deque<Snapshot> snapshots_;  // at 0, every_, 2 every_ ... from the oldest kept
  std::deque<HistoryEvent> events_;  // in the order they were made
  std::deque<Reading> readings_;     // each reading that differed from the one before
  int64_t head_ = 0;
  int64_t oldest_ = 0;
  int64_t step_ = 1;
  bool replaying_ = false;
  uint8_t printed_ = 0;
};

}  // namespace panel
