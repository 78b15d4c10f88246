/*
 * Turns the value changes of a trace into chart samples, after matching the wanted names to
 * signals. RowsOfTrace settles the rows; the feed then expects Changed for the changes of one time
 * and TimeEnded once they are all in, so that a sample sees its whole moment. With a marker signal
 * the chart's unit is the pass, otherwise the trace's own time. Ended comes last and draws a pass
 * still open.
 */
#include "trace/trace_feed.h"

#include <algorithm>
#include <map>

namespace trace {
namespace {

std::string PathOf(const VcdVar& v) { return v.scope.empty() ? v.name : v.scope + "." + v.name; }

// The var a name stands for: its path, or its name alone when all the vars of that name are one signal.
bool Find(const VcdHeader& header, std::string name, const VcdVar*& found, std::string& error) {
  // A range is dropped, so "bus[7:0]" looks up "bus"; a bracket in first place stays, since
  // cutting there would leave no name.
  const size_t bracket = name.find('[');
  if (bracket != std::string::npos && bracket > 0) name.resize(bracket);
  std::vector<const VcdVar*> named;
  for (const VcdVar& v : header.vars) {
    if (PathOf(v) == name) {
      found = &v;
      return true;
    }
    if (v.name == name) named.push_back(&v);
  }
  if (named.empty()) {
    error = "has no signal " + name;
    return false;
  }
  // Vars that share a name and a signal are aliases, and the first stands for them; only differing
  // signals make the name ambiguous.
  for (const VcdVar* v : named)
    if (v->signal != named[0]->signal) {
      error = name + " names " + std::to_string(named.size()) + " signals (";
      for (size_t i = 0; i < named.size() && i < 4; ++i) error += (i > 0 ? ", " : "") + PathOf(*named[i]);
      error += named.size() > 4 ? ", ...): name one with its scope" : "): name one with its scope";
      return false;
    }
  found = named[0];
  return true;
}

}  // namespace

bool Drawable(const VcdVar& var) { return var.type != "real" && var.type != "realtime" && var.width <= 64; }

bool IsSigned(const VcdVar& var) { return var.type == "integer"; }

bool RowsOfTrace(const VcdHeader& header, const std::vector<std::string>& names, std::vector<TraceRow>& rows,
                 std::string& error) {
  std::vector<const VcdVar*> vars;
  if (names.empty()) {
    std::vector<bool> taken(static_cast<size_t>(header.signals), false);
    for (const VcdVar& v : header.vars)
      if (Drawable(v) && !taken[v.signal]) {
        taken[v.signal] = true;
        vars.push_back(&v);
      }
  }
  for (const std::string& name : names) {
    const VcdVar* v = nullptr;
    if (!Find(header, name, v, error)) return false;
    if (!Drawable(*v)) {
      error = PathOf(*v) + (v->width > 64 ? " is " + std::to_string(v->width) + " bits wide; a chart draws at most 64"
                                           : " is a real number, which a chart does not draw");
      return false;
    }
    vars.push_back(v);
  }
  // A name on two or more rows is shown with its scope, to tell "a.clk" from "b.clk".
  std::map<std::string, int> uses;
  for (const VcdVar* v : vars) ++uses[v->name];
  for (const VcdVar* v : vars)
    rows.push_back({{uses[v->name] > 1 ? PathOf(*v) : v->name, v->width > 1}, {{v->signal, 0}}});
  return true;
}

TraceFeed::TraceFeed(Chart& chart, std::vector<std::vector<TracePart>> rows, int signals, int marker,
                     TraceWindow window)
    : chart_(chart),
      rows_(std::move(rows)),
      signal_values_(static_cast<size_t>(signals), kUnknown),
      marker_(marker),
      window_(window),
      now_(rows_.size()),
      before_(rows_.size()) {}

void TraceFeed::Changed(int signal, Value value) {
  if (signal == marker_) {
    // The first value is where the marker starts, not the end of a pass.
    if (marker_heard_ && value != marker_value_) pass_ended_ = true;
    marker_value_ = value;
    marker_heard_ = true;
  }
  signal_values_[signal] = value;
}

void TraceFeed::Values(std::vector<Value>& out) const {
  for (size_t r = 0; r < rows_.size(); ++r) {
    // Parts add up by their shifts: bits 0 and 3 set give 1 + 8 = 9. One unknown part makes the
    // whole row unknown.
    Value v = 0;
    for (const TracePart& p : rows_[r]) {
      const Value part = signal_values_[p.signal];
      if (part == kUnknown) {
        v = kUnknown;
        break;
      }
      v += p.shift == 0 ? part : static_cast<Value>(static_cast<uint64_t>(part) << p.shift);
    }
    out[r] = v;
  }
}

// A sample of the trace's time where a value has changed; between samples the values hold.
void TraceFeed::Emit(int64_t unit, const std::vector<Value>& values) {
  if (started_ && values == sampled_) return;
  chart_.Sample(unit, unit, values);
  sampled_ = values;
  started_ = true;
}

bool TraceFeed::TimeEnded(int64_t time) {
  // The first time after 0 is taken as the length of a step: with 100, a pass that ends at 500 is
  // labelled 400, or 500 if it halted.
  if (own_ && step_ == 0 && time > 0) step_ = time;
  last_time_ = time;
  if (marker_ >= 0) {
    if (!pass_ended_) return true;
    pass_ended_ = false;
    pass_time_ = time;
    ++passes_;
    // Passes before the window are counted too, so that the numbers stay those of the whole trace.
    if (passes_ > window_.to) {
      window_ended_ = true;
      return false;
    }
    if (passes_ >= window_.from) {
      Values(now_);
      const bool halted = halt_ >= 0 && signal_values_[halt_] == 1;
      chart_.Sample(passes_, own_ && !halted ? time - step_ : time, now_);
    }
    return true;
  }
  Values(now_);
  // With a window of 10 to 20 and changes at 5 and 30 only, the values of 5 are drawn at 10 and
  // held to 20.
  if (time > window_.to) {
    // The values of the last time before the window's end hold up to it.
    if (!started_ && have_before_) Emit(window_.from, before_);
    if (started_) chart_.HoldTo(window_.to, window_.to);
    return false;
  }
  if (time >= window_.from) {
    if (!started_ && have_before_ && time > window_.from) Emit(window_.from, before_);
    Emit(time, now_);
    // The last time of the trace ends the chart, whether anything changed there or not.
    chart_.HoldTo(time, time);
  }
  // The swap keeps this time's values without a copy; the next call overwrites all of now_.
  std::swap(before_, now_);
  have_before_ = true;
  return true;
}

void TraceFeed::Ended() {
  const int64_t pass = passes_ + 1;
  // A pass is open only if time went on after the last pass end.
  if (marker_ < 0 || window_ended_ || last_time_ <= pass_time_ || pass < window_.from || pass > window_.to) return;
  Values(now_);
  chart_.Sample(pass, last_time_, now_);
  chart_.label_last = true;
}

}  // namespace trace
