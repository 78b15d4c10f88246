// Arbitrary bytes as a trace: read as omrix chart reads it, by its default rows and by named ones, and
// when it reads, drawn as text and as SVG. Nothing may crash or hang, a mistake must name a line of the
// file (or none, for one about the trace as a whole) and say what is wrong, and no line of the text may
// be wider than the width it was drawn at.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "chart/svg_chart.h"
#include "chart/text_chart.h"
#include "trace/trace_chart.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

void Draw(const uint8_t* data, size_t size, const trace::TraceChartRequest& request) {
  // A memory stream cannot be empty; /dev/null stands in for the empty trace.
  std::FILE* in = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
  Require(in != nullptr);
  int64_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  trace::VcdFault fault;
  const std::optional<chart::Chart> drawn = trace::ChartOfTrace(in, "fuzz.vcd", request, fault);
  std::fclose(in);
  if (!drawn) {
    Require(fault.line >= 0 && fault.line <= lines && !fault.message.empty());
    return;
  }
  const std::string text = chart::TextChart(*drawn, {40, true, false});
  for (size_t at = 0, end; at < text.size(); at = end + 1) {
    end = std::min(text.find('\n', at), text.size());
    Require(base::Characters(std::string_view(text).substr(at, end - at)) <= 40);
  }
  Require(chart::SvgChart(*drawn).rfind("<?xml", 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Draw(data, size, {});
  Draw(data, size, {{"A0.0", "AB0", "T1", "clk", "top.data"}, 2, 50});
  return 0;
}
