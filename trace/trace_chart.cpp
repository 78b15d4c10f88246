#include "trace/trace_chart.h"

#include <map>

#include "chart/axis_text.h"
#include "scenario/operand.h"
#include "trace/trace_feed.h"

namespace trace {

using scenario::Operand, scenario::ParseOperand, scenario::NameOf;

namespace {

// The trace writer names a bit "A0_0", since the common viewers take no dot in a name.
std::string TraceNameOf(const Operand& o) {
  return std::string(1, o.area) + std::to_string(o.segment) + "_" + std::to_string(o.bit);
}

// A bit of a trace as the user names it ("A0.0"); every other signal keeps its name.
std::string OperandNameOf(const std::string& name) {
  Operand o;
  std::string dotted = name, ignored;
  const size_t underscore = dotted.find('_');
  if (underscore != std::string::npos) dotted[underscore] = '.';
  return underscore != std::string::npos && ParseOperand(dotted, o, ignored) && o.kind == Operand::Kind::kBit &&
                 TraceNameOf(o) == name
             ? dotted
             : name;
}

bool IsOwnTrace(const VcdHeader& h) {
  if (h.timescale_size != 100 || h.timescale_exponent != -6) return false;
  for (const VcdVar& v : h.vars)
    if (v.name == "M127_7" && v.width == 1) return true;
  return false;
}

// The markers every trace of omrix carries, since they change by themselves: the random bit, the
// second and the pass.
bool IsSystemMarker(const std::string& name) { return name == "M127_5" || name == "M127_6" || name == "M127_7"; }

bool OwnRows(const VcdHeader& h, const std::vector<std::string>& signals, std::vector<TraceRow>& rows,
             std::string& error) {
  std::map<std::string, const VcdVar*> by_name;
  for (const VcdVar& v : h.vars) by_name.emplace(v.name, &v);
  const auto row_of = [](const VcdVar& v) {
    return TraceRow{{OperandNameOf(v.name), v.width > 1}, {{v.signal, 0}}};
  };
  if (signals.empty()) {
    for (const VcdVar& v : h.vars)
      if ((v.name[0] == 'A' || v.name[0] == 'M') && v.width == 1 && !IsSystemMarker(v.name) &&
          OperandNameOf(v.name) != v.name)
        rows.push_back(row_of(v));
    // A trace with no output and no marker but those: then everything it has.
    if (rows.empty())
      for (const VcdVar& v : h.vars) rows.push_back(row_of(v));
    return true;
  }
  for (const std::string& s : signals) {
    Operand o;
    std::string why;
    const bool operand = ParseOperand(s, o, why);
    const auto found = by_name.find(operand && o.kind == Operand::Kind::kBit ? TraceNameOf(o) : s);
    if (found != by_name.end()) {
      rows.push_back(row_of(*found->second));
      continue;
    }
    if (operand && o.kind == Operand::Kind::kByte) {
      // The bits of a byte that the trace does not carry are never written in its run: they stay 0.
      TraceRow row{{NameOf(o), true}, {}};
      for (int b = 0; b < 8; ++b) {
        Operand bit = o;
        bit.kind = Operand::Kind::kBit;
        bit.bit = b;
        const auto part = by_name.find(TraceNameOf(bit));
        if (part != by_name.end()) row.parts.push_back({part->second->signal, b});
      }
      if (!row.parts.empty()) {
        rows.push_back(std::move(row));
        continue;
      }
    }
    error = "has no signal " + s;
    return false;
  }
  return true;
}

// "omrix 1.0.0 run of traffic at speed 1": what was run and how, without the program's name.
std::string SettingsOf(const std::string& comment) {
  const size_t blank = comment.find(' ', comment.rfind("omrix ", 0) == 0 ? 6 : 0);
  return comment.rfind("omrix ", 0) == 0 && blank != std::string::npos ? comment.substr(blank + 1) : comment;
}

}  // namespace

std::optional<chart::Chart> ChartOfTrace(std::FILE* in, const std::string& name, const TraceChartRequest& request,
                                         trace::VcdFault& fault) {
  trace::VcdReader reader(in);
  if (!reader.ReadHeader(fault)) return std::nullopt;
  const VcdHeader& h = reader.header();
  const bool own = IsOwnTrace(h);
  std::vector<TraceRow> rows;
  std::string error;
  if (!(own ? OwnRows(h, request.signals, rows, error) : trace::RowsOfTrace(h, request.signals, rows, error))) {
    fault = {0, error};
    return std::nullopt;
  }

  chart::Axis axis;
  axis.unit = own ? chart::Axis::Unit::kPass : chart::Axis::Unit::kTime;
  axis.tick_size = h.timescale_size;
  axis.tick_exponent = h.timescale_exponent;
  std::vector<chart::Row> chart_rows;
  std::vector<std::vector<TracePart>> parts;
  for (TraceRow& r : rows) {
    chart_rows.push_back(r.row);
    parts.push_back(r.parts);
  }
  std::optional<chart::Chart> out(std::in_place, std::move(chart_rows), axis);
  int marker = -1;
  std::vector<bool> is_signed(static_cast<size_t>(h.signals), false);
  for (const VcdVar& v : h.vars) {
    is_signed[v.signal] = is_signed[v.signal] || trace::IsSigned(v);
    if (own && v.name == "M127_7") marker = v.signal;
  }
  std::string scope;
  for (const VcdVar& v : h.vars)
    if (scope.empty()) scope = v.scope;
  if (own) {
    out->title = scope;
    out->settings = SettingsOf(h.comment);
  } else {
    out->title = name;
    out->settings = "timescale " + std::to_string(h.timescale_size) + " " + chart::AxisNames(axis)[0];
  }

  // The window is given in the trace's unit of time; its ticks may be 10 or 100 of them.
  trace::TraceWindow window{request.from, request.to};
  if (!own && h.timescale_size > 1) {
    window.from = (request.from + h.timescale_size - 1) / h.timescale_size;
    window.to = request.to / h.timescale_size;
  }
  for (const std::vector<TracePart>& row : parts)
    for (const TracePart& p : row) reader.Watch(p.signal, is_signed[p.signal]);
  if (marker >= 0) reader.Watch(marker, false);
  trace::TraceFeed feed(*out, parts, h.signals, marker, window);
  if (own) {
    // A pass ended in the halt when the halt marker is set at its end; a trace of a list that never names
    // the marker has no var for it.
    int halt = -1;
    for (const VcdVar& v : h.vars)
      if (v.name == "M127_2" && v.width == 1) halt = v.signal;
    if (halt >= 0) reader.Watch(halt, false);
    feed.LabelPassEndsAsMessagesDo(halt);
  }
  if (!reader.ReadValues(feed, fault)) return std::nullopt;
  feed.Ended();
  return out;
}

}  // namespace trace
