#pragma once
// A trace drawn as a chart: which of its signals make the rows, and the feed that turns the values the
// reader hears into the chart's samples, over passes (a unit ends at every change of a marker signal)
// or over the trace's own time.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "trace/vcd_reader.h"

namespace trace {

using chart::Chart, chart::Row;

// A row's value is the sum of its parts, each a signal's value moved left by `shift` bits: one signal
// alone, or a byte of eight single bits.
struct TracePart {
  int signal = 0;
  int shift = 0;
};

struct TraceRow {
  Row row;
  std::vector<TracePart> parts;
};

// The units to draw, from and to, both included.
struct TraceWindow {
  int64_t from = 0;
  int64_t to = INT64_MAX;
};

// The rows of a trace's vars, named by `names` (a var's scope and name joined by ".", or its name alone
// where no other var has it), or every var a chart can draw when `names` is empty, one row for each
// signal. A row is named after its var, with the scope where two rows would share a name. False, with
// the reason, for a name that is not there or names several vars or one that is not drawn (a real
// number, a vector wider than 64 bits).
bool RowsOfTrace(const VcdHeader& header, const std::vector<std::string>& names, std::vector<TraceRow>& rows,
                 std::string& error);

// Whether a chart draws the var at all, and whether as a signed number.
bool Drawable(const VcdVar& var);
bool IsSigned(const VcdVar& var);

class TraceFeed final : public VcdListener {
 public:
  // `marker` >= 0: a unit is a pass, which ends where that signal changes and is sampled with every
  // other change at that time; -1: a unit is a tick of the trace's time, every time sampled where a
  // row's value changed. Only the units of `window` are fed.
  TraceFeed(Chart& chart, std::vector<std::vector<TracePart>> rows, int signals, int marker, TraceWindow window);

  // Of omrix's own traces: a pass is labelled one step before the time its marker changed, at the start
  // of the step of its block end, where a message names a pass's end; unless `halt` (a signal, or -1) is
  // 1 then, for a pass that ended in the halt is at the end of its step. A step is as long as the time of
  // the trace's first change after 0, where the first step ended: so it is also in a trace that the
  // standard converters rewrote, which keeps no comment to say the speed.
  void LabelPassEndsAsMessagesDo(int halt) {
    own_ = true;
    halt_ = halt;
  }

  void Changed(int signal, Value value) override;
  bool TimeEnded(int64_t time) override;
  // The trace is read to its end. A trace of passes that ends inside one, after times of that pass's own
  // (a run stopped by --until, --steps or its step limit, or cut short by another tool), draws that pass
  // as far as it goes, at the trace's last time, and labels that moment, as the chart of the run does.
  void Ended();

 private:
  void Values(std::vector<Value>& out) const;
  void Emit(int64_t unit, const std::vector<Value>& values);

  Chart& chart_;
  std::vector<std::vector<TracePart>> rows_;
  std::vector<Value> signal_values_;
  int marker_;
  bool own_ = false;
  int64_t step_ = 0;  // the ticks of a step, once the first has ended
  int halt_ = -1;
  TraceWindow window_;
  Value marker_value_ = kUnknown;
  bool marker_heard_ = false;
  bool pass_ended_ = false;
  int64_t passes_ = 0;
  int64_t last_time_ = 0;    // the last time heard
  int64_t pass_time_ = 0;    // the time at which the last pass ended
  bool window_ended_ = false;  // the reading stopped at the window's end, before the trace's
  std::vector<Value> now_, before_, sampled_;
  bool have_before_ = false;
  bool started_ = false;
};

}  // namespace trace
