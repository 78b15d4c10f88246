#include "panel/history.h"

#include <algorithm>

namespace panel {
namespace {

bool SameTime(const engine::LocalTime& a, const engine::LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.weekday == b.weekday && a.hour == b.hour &&
         a.minute == b.minute && a.second == b.second && a.iso_week == b.iso_week && a.iso_weekday == b.iso_weekday;
}

// The view a step's reports leave, without drawing anything: what a moment rebuilt needs of them.
class ViewTracker final : public engine::StepObserver {
 public:
  ViewTracker(const engine::Controller& controller, PanelView& view) : c_(controller), v_(view) {}
  void CellWritten(char area, int16_t segment, int16_t bit, bool, int16_t) override { v_.CellWritten(area, segment, bit); }
  void TimerChanged(int16_t number, bool set, int16_t) override {
    if (number >= 0 && number < engine::kTimers) v_.TimerChanged(number, set, c_.memory.T_[number]);
  }
  void CounterChanged(int16_t number, bool set, int16_t) override {
    if (number >= 0 && number < engine::kCounters) v_.CounterChanged(number, set, c_.memory.Z_[number]);
  }
  void AccumulatorChanged() override { v_.accumulator = true; }
  void ClockRead() override { v_.clock = true; }
  void LineExecuted(int16_t line, bool scan, bool result) override { v_.LineExecuted(line, scan, result); }

 private:
  const engine::Controller& c_;
  PanelView& v_;
};

// What a kept item costs, with what the allocator adds to it.
template <class T>
constexpr int64_t Cost() {
  return static_cast<int64_t>(sizeof(T) + 16);
}

}  // namespace

void Apply(const HistoryEvent& event, engine::Controller& controller, PanelView& view) {
  switch (event.kind) {
    case HistoryEvent::Kind::kSet: {
      controller.memory.Cell(event.cell) = event.value;
      const CellPlace place = PlaceOf(event.cell);
      view.CellWritten(place.area, place.segment, place.bit);
      break;
    }
    case HistoryEvent::Kind::kDark:
      view.Darken();
      break;
    case HistoryEvent::Kind::kMenu:
      controller.memory.M_[engine::M_PASS] = 0;
      view.MenuDrawn();
      break;
    case HistoryEvent::Kind::kPrinted:
      controller.printer.OLDOUTBYTE = event.value;
      break;
  }
}

History::History(engine::ClockSource& outside, int64_t limit_bytes, int64_t every)
    : outside_(outside), limit_(limit_bytes), every_(every) {}

engine::LocalTime History::Now() {
  if (replaying_) {
    // The reading in force for the step: the last one kept from it or before it. The first step of a
    // simulation reads the clock, and the reading in force at the oldest moment kept stays, so there is
    // always one; the clock outside is only a last resort, and what it says is not kept.
    auto after = std::upper_bound(readings_.begin(), readings_.end(), step_,
                                  [](int64_t step, const Reading& r) { return step < r.step; });
    return after != readings_.begin() ? std::prev(after)->time : outside_.Now();
  }
  const engine::LocalTime time = outside_.Now();
  if (limit_ > 0 && (readings_.empty() || !SameTime(readings_.back().time, time))) readings_.push_back({step_, time});
  return time;
}

void History::Start(const Moment& start) {
  snapshots_.clear();
  events_.clear();
  readings_.clear();
  head_ = oldest_ = 0;
  printed_ = start.controller.printer.OLDOUTBYTE;
  Replays(1, false);
  if (limit_ > 0) snapshots_.push_back({0, start});
}

void History::StepEnded(const engine::Controller& controller, const PanelView& view, const PassPlace& place) {
  ++head_;
  printed_ = controller.printer.OLDOUTBYTE;
  if (limit_ <= 0 || head_ % every_ != 0) return;
  snapshots_.push_back({head_, {controller, view, place}});
  KeepWithinLimit();
}

void History::Record(const HistoryEvent& event) {
  if (limit_ <= 0) return;
  events_.push_back(event);
  KeepWithinLimit();
}

void History::DropAfter(int64_t at) {
  if (at >= head_) return;
  while (!snapshots_.empty() && snapshots_.back().at > at) snapshots_.pop_back();
  while (!events_.empty() && events_.back().at > at) events_.pop_back();
  while (!readings_.empty() && readings_.back().step > at) readings_.pop_back();
  head_ = at;
}

int64_t History::bytes() const {
  return static_cast<int64_t>(snapshots_.size()) * Cost<Snapshot>() +
         static_cast<int64_t>(events_.size()) * Cost<HistoryEvent>() +
         static_cast<int64_t>(readings_.size()) * Cost<Reading>();
}

// The oldest copy goes, with the changes and readings only it needed; the copy after it is the oldest
// moment that can be rebuilt. The last copy always stays.
void History::KeepWithinLimit() {
  while (bytes() > limit_ && snapshots_.size() > 1) {
    snapshots_.pop_front();
    oldest_ = snapshots_.front().at;
    while (!events_.empty() && events_.front().at < oldest_) events_.pop_front();
    // The reading in force when the oldest moment's next step runs stays.
    while (readings_.size() > 1 && readings_[1].step <= oldest_ + 1) readings_.pop_front();
  }
}

size_t History::FirstEventAt(int64_t at) const {
  auto first = std::lower_bound(events_.begin(), events_.end(), at,
                                [](const HistoryEvent& e, int64_t moment) { return e.at < moment; });
  return static_cast<size_t>(first - events_.begin());
}

void History::ApplyEventsAt(int64_t at, engine::Controller& controller, PanelView& view) const {
  for (size_t i = FirstEventAt(at); i < events_.size() && events_[i].at == at; ++i) Apply(events_[i], controller, view);
}

void History::Rebuild(int64_t at, Moment& into) {
  at = std::clamp(at, oldest_, head_);
  const size_t index = static_cast<size_t>((at - snapshots_.front().at) / every_);
  const Snapshot& from = snapshots_[index];
  into = from.moment;
  ApplyEventsAt(from.at, into.controller, into.view);
  for (int64_t moment = from.at; moment < at; ++moment) Replay(moment, into.controller, into.view, into.place, nullptr);
}

History::Replayed History::Replay(int64_t at, engine::Controller& controller, PanelView& view, PassPlace& place,
                                  engine::StepObserver* to) {
  Replays(at + 1, true);
  ViewTracker tracker(controller, view);
  const engine::StepEnd end = controller.SIM_ANWEISUNG(to ? to : &tracker);
  Replays(head_ + 1, false);
  place.Stepped(at + 1, end == engine::StepEnd::kPassEnded);
  const size_t first = FirstEventAt(at + 1);
  size_t count = 0;
  for (size_t i = first; i < events_.size() && events_[i].at == at + 1; ++i, ++count) Apply(events_[i], controller, view);
  return {end, first, count};
}

}  // namespace panel
