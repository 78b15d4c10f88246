/*
 * Draws a chart as one SVG document, returned as a string. SvgChart fits the chart into columns,
 * reckons from the longest name and the number of columns where the lanes begin and how wide a
 * column is, then appends grid, rows and axis to a body while y moves down the page. BitRow and
 * NumberRow each draw one row from the same x0 and column width, so that levels, grid lines and
 * ticks line up. The header is put together last, since the width and height it states depend on
 * the texts and on where y ended.
 */
#include "chart/svg_chart.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "chart/axis_text.h"
#include "chart/xml_text.h"

namespace chart {

using base::Characters;

namespace {

// The geometry, in pixels. Monospace text at 12 px is about 7.2 px a character, which is what the
// widths of names and labels are reckoned with.
constexpr int kMargin = 12;
constexpr double kCharWidth = 7.2;
constexpr int kFirstRow = 58;
constexpr int kPitch = 28;      // from one row to the next
constexpr int kLane = 20;       // the height of a row's drawing
constexpr int kLowBand = 3;     // the height of a low level
constexpr int kLanesWidth = 1200;
// These bounds win over kLanesWidth: 20 columns take 24 px each and fill only 480, while 300 would
// take 5 px each, 1500 in all.
constexpr int kNarrowest = 5, kWidest = 24;  // a column

struct Colours {
  static constexpr const char* kHigh = "#43a047";
  static constexpr const char* kEdge = "#1b5e20";
  static constexpr const char* kLow = "#9e9e9e";
  static constexpr const char* kUnknown = "#e53935";
  static constexpr const char* kSegment = "#e3f2fd";
  static constexpr const char* kSegmentEdge = "#1565c0";
  static constexpr const char* kBusy = "#b0bec5";
  static constexpr const char* kGrid = "#e0e0e0";
  static constexpr const char* kTick = "#9e9e9e";
  static constexpr const char* kText = "#212121";
  static constexpr const char* kQuiet = "#616161";
};

// A coordinate with one decimal, or with none where that is zero: 77.0 becomes "77", 52.8 stays
// "52.8".
std::string N(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  std::string s = text;
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  return s;
}

std::string Rect(const char* cls, double x, double y, double w, double h, const char* fill, const char* stroke = nullptr) {
  std::string s = "<rect class=\"" + std::string(cls) + "\" x=\"" + N(x) + "\" y=\"" + N(y) + "\" width=\"" + N(w) +
                  "\" height=\"" + N(h) + "\" fill=\"" + fill + "\"";
  if (stroke != nullptr) s += " stroke=\"" + std::string(stroke) + "\" stroke-width=\"1\"";
  return s + "/>\n";
}

// `text` goes through XmlEscaped, but `extra` is pasted in as it stands: it must be well-formed
// attributes and begin with a blank, to stay apart from the y attribute.
std::string Text(const char* cls, double x, double y, const std::string& text, const std::string& extra = "") {
  return "<text class=\"" + std::string(cls) + "\" x=\"" + N(x) + "\" y=\"" + N(y) + "\"" + extra + ">" +
         XmlEscaped(text, false) + "</text>\n";
}

enum class Level : uint8_t { kLow, kHigh, kUnknown };

// High wins over low and low over unknown, so a column of many passes with a single high one is
// drawn high, as ScaleNote tells the reader. Unknown is left for a cell that saw neither a zero
// nor a nonzero value.
Level LevelOf(const Cell& c) { return c.high() ? Level::kHigh : c.low() ? Level::kLow : Level::kUnknown; }

// A bit: a band for each run of one level, and the outline of the levels with vertical edges.
std::string BitRow(const Columns& columns, size_t row, double x0, double cell, double top) {
  std::string s;
  const double bottom = top + kLane;
  const auto y_of = [&](Level l) { return l == Level::kHigh ? top : l == Level::kLow ? bottom : top + kLane / 2.0; };
  std::string path;
  for (size_t i = 0; i < columns.size();) {
    const Level level = LevelOf(columns.at(row, i));
    size_t end = i + 1;
    while (end < columns.size() && LevelOf(columns.at(row, end)) == level) ++end;
    const double x = x0 + static_cast<double>(i) * cell, w = static_cast<double>(end - i) * cell;
    if (level == Level::kHigh) s += Rect("high", x, top, w, kLane, Colours::kHigh);
    if (level == Level::kLow) s += Rect("low", x, bottom - kLowBand, w, kLowBand, Colours::kLow);
    if (level == Level::kUnknown) s += Rect("unknown", x, top + kLane / 2.0 - 4, w, 8, Colours::kUnknown);
    // The first run moves the pen to its level; a later one adds a vertical edge and a horizontal
    // stretch. With x0 53, cell 24 and top 58, a low column followed by a high one gives "M53 78
    // H77 V58 H101".
    path += (i == 0 ? "M" + N(x) + " " : " V") + N(y_of(level)) + " H" + N(x + w);
    i = end;
  }
  return s + "<path class=\"edge\" d=\"" + path + "\" fill=\"none\" stroke=\"" + Colours::kEdge +
         "\" stroke-width=\"1.5\"/>\n";
}

// A number: a framed segment for each run of one value, labelled where the label fits, and a grey
// column where it changed inside the column.
std::string NumberRow(const Columns& columns, size_t row, double x0, double cell, double top) {
  std::string s;
  for (size_t i = 0; i < columns.size();) {
    const Cell& c = columns.at(row, i);
    const double x = x0 + static_cast<double>(i) * cell;
    // A changed column has no single value to print, so neighbouring ones become one band without
    // a label, whatever their values.
    if (c.changed()) {
      size_t end = i + 1;
      while (end < columns.size() && columns.at(row, end).changed()) ++end;
      s += Rect("busy", x, top, static_cast<double>(end - i) * cell, kLane, Colours::kBusy);
      i = end;
      continue;
    }
    // Unchanged columns are compared by their first value alone; one that changed inside ends the
    // run even if it begins with the same value.
    size_t end = i + 1;
    while (end < columns.size() && !columns.at(row, end).changed() && columns.at(row, end).first == c.first) ++end;
    const double w = static_cast<double>(end - i) * cell;
    s += Rect("segment", x, top, w, kLane, c.first == kUnknown ? Colours::kUnknown : Colours::kSegment,
              Colours::kSegmentEdge);
    const std::string label = ValueText(c.first);
    // Three pixels stay free on either side: at 24 px a column, "7" needs 13.2 and fits in one,
    // while "100" needs 27.6 and so a run of two. A segment too short stays blank.
    if (static_cast<double>(label.size()) * kCharWidth + 6 <= w)
      s += Text("value", x + 3, top + kLane / 2.0 + 4, label, std::string(" fill=\"") + Colours::kText + "\"");
    i = end;
  }
  return s;
}

}  // namespace

std::string SvgChart(const Chart& chart) {
  const Columns columns = chart.Fit(kSvgColumns);
  const size_t n = columns.size();
  const std::vector<std::string> axis_names = AxisNames(chart.axis());
  size_t names = 0;
  for (const Row& r : chart.rows()) names = std::max(names, Characters(r.name));
  for (const std::string& a : axis_names) names = std::max(names, a.size());
  // Row names and axis names share the space left of x0. A longest name of 4 characters gives 12 +
  // 28.8 + 12 = 52.8, rounded up to 53.
  const double x0 = std::ceil(kMargin + static_cast<double>(names) * kCharWidth + 12);
  const double cell =
      n == 0 ? kWidest : std::clamp(std::floor(kLanesWidth / static_cast<double>(n)), double{kNarrowest}, double{kWidest});
  const double lanes = static_cast<double>(n) * cell;
  const double rows_end = kFirstRow + static_cast<double>(chart.rows().size()) * kPitch;

  // The room is handed over in characters, not pixels: a column of 24 px is 24 / 7.2, about 3.3
  // wide.
  const std::vector<size_t> labelled =
      LabelledColumns(chart.axis(), columns, cell / kCharWidth, chart.label_last);
  size_t widest_label = 0;
  for (size_t i : labelled)
    for (const std::string& l : AxisLabels(chart.axis(), columns.spans[i])) widest_label = std::max(widest_label, l.size());
  double y = rows_end + 4;
  std::string body;

  // The grid first, so that everything else is drawn over it: a line at every column's edge.
  body += "<g class=\"grid\" stroke=\"" + std::string(Colours::kGrid) + "\" stroke-width=\"1\">\n";
  // Runs to n inclusive, as n columns have n + 1 edges; an empty chart still gets the line at x0.
  for (size_t i = 0; i <= n; ++i) {
    const double x = x0 + static_cast<double>(i) * cell;
    body += "<line x1=\"" + N(x) + "\" y1=\"" + N(kFirstRow - 4) + "\" x2=\"" + N(x) + "\" y2=\"" + N(rows_end) + "\"/>\n";
  }
  body += "</g>\n";

  for (size_t r = 0; r < chart.rows().size(); ++r) {
    const double top = kFirstRow + static_cast<double>(r) * kPitch;
    body += "<g class=\"row\" id=\"row" + std::to_string(r + 1) + "\">\n";
    body += Text("name", kMargin, top + kLane / 2.0 + 4, chart.rows()[r].name);
    body += chart.rows()[r].number ? NumberRow(columns, r, x0, cell, top) : BitRow(columns, r, x0, cell, top);
    body += "</g>\n";
  }

  // The texts that run to the right are as wide as their characters, the bold title's a little wider.
  double texts = static_cast<double>(Characters(chart.title)) * kCharWidth * 1.4;
  texts = std::max(texts, static_cast<double>(Characters(chart.settings)) * kCharWidth);
  // Without columns the note stands in for the axis, and y moves to its baseline.
  if (n == 0) {
    body += Text("note", kMargin, y + 14, NothingToDraw(chart.axis()), std::string(" fill=\"") + Colours::kQuiet + "\"");
    y += 14;
  } else {
    body += "<g class=\"axis\" stroke=\"" + std::string(Colours::kTick) + "\" stroke-width=\"1\">\n";
    body += "<line x1=\"" + N(x0) + "\" y1=\"" + N(y) + "\" x2=\"" + N(x0 + lanes) + "\" y2=\"" + N(y) + "\"/>\n";
    // A column of one unit is labelled under its middle, a wider one where it begins.
    const double label_at = columns.units_per_column == 1 ? 0.5 : 0;
    for (size_t i : labelled) {
      const double x = x0 + (static_cast<double>(i) + label_at) * cell;
      body += "<line x1=\"" + N(x) + "\" y1=\"" + N(y) + "\" x2=\"" + N(x) + "\" y2=\"" + N(y + 4) + "\"/>\n";
    }
    body += "</g>\n";
    // The labels are indexed by the line of the name, so AxisLabels must give at least as many
    // entries as AxisNames.
    for (size_t line = 0; line < axis_names.size(); ++line) {
      const double base = y + 18 + 14 * static_cast<double>(line);
      body += Text("axis-name", kMargin, base, axis_names[line], std::string(" fill=\"") + Colours::kQuiet + "\"");
      for (size_t i : labelled)
        body += Text("label", x0 + (static_cast<double>(i) + label_at) * cell, base,
                     AxisLabels(chart.axis(), columns.spans[i])[line], " text-anchor=\"middle\"");
    }
    // Leaves y at the baseline of the lowest axis text, 32 further down for two lines and 18 for
    // one; the scale note and the height are counted from there.
    y += 18 + 14 * static_cast<double>(axis_names.size() - 1);
    const std::string note = ScaleNote(chart.axis(), columns.units_per_column);
    if (!note.empty()) {
      // The note can be wider than the lanes of a short chart, so it has a say in the width.
      texts = std::max(texts, static_cast<double>(Characters(note)) * kCharWidth);
      y += 20;
      body += Text("note", kMargin, y, note, std::string(" fill=\"") + Colours::kQuiet + "\"");
    }
  }

  std::string title = chart.title;
  if (!chart.settings.empty()) title += (title.empty() ? "" : ": ") + chart.settings;
  // Labels are centred on their ticks, so half of one near the end may hang over the lanes: four
  // characters are allowed 14.4 + 4 = 18.4 px there, more than the margin of 12.
  const double width =
      std::ceil(std::max(x0 + lanes + std::max<double>(kMargin, static_cast<double>(widest_label) * kCharWidth / 2 + 4),
                         kMargin * 2 + texts));
  const double height = std::ceil(y + kMargin);
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + N(width) + "\" height=\"" + N(height) +
       "\" viewBox=\"0 0 " + N(width) + " " + N(height) + "\" font-family=\"monospace\" font-size=\"12\" fill=\"" +
       Colours::kText + "\">\n";
  s += "<title>" + XmlEscaped(title, false) + "</title>\n";
  // The white ground has to come before the body, since SVG paints in document order and would
  // otherwise cover the chart.
  s += "<rect width=\"" + N(width) + "\" height=\"" + N(height) + "\" fill=\"#ffffff\"/>\n";
  s += Text("title", kMargin, 24, chart.title, " font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\"");
  if (!chart.settings.empty())
    s += Text("settings", kMargin, 42, chart.settings,
              std::string(" font-family=\"sans-serif\" fill=\"") + Colours::kQuiet + "\"");
  return s + body + "</svg>\n";
}

}  // namespace chart
