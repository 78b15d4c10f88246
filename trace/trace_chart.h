#pragma once
// A trace read back as a chart. omrix's own traces (of `omrix run --vcd` and `omrix test --vcd-dir`, with
// the pass marker M127_7 and a timescale of 100 us) are drawn over their passes, their signals named as
// operands (A0.0, AB0, T1, Z2, AKKU), a pass sampled at the time the marker changes, with everything
// else that changed then, and labelled with the moment a message names its end, one step before: the
// rows `omrix run` draws of the same run. Any other trace is drawn over its
// own time, its signals named as its header names them.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "trace/vcd_reader.h"

namespace trace {

struct TraceChartRequest {
  // Empty: the outputs and markers of omrix's traces (but the system markers every trace carries),
  // every signal of another's.
  std::vector<std::string> signals;
  // Passes of omrix's traces, the time of another's in its unit ("ns"), both included.
  int64_t from = 0;
  int64_t to = INT64_MAX;
};

// Reads the trace to its end (or to `to`) and charts it. On a mistake, nullopt and the fault: its line, or
// 0 for one that concerns the trace as a whole (a signal it does not have).
std::optional<chart::Chart> ChartOfTrace(std::FILE* in, const std::string& name, const TraceChartRequest& request,
                                         trace::VcdFault& fault);

}  // namespace trace
