#include "chart/text_chart.h"

#include <algorithm>

#include "base/utf8.h"
#include "chart/axis_text.h"
#include "chart/xml_text.h"

namespace chart {

using base::Characters;

namespace {

struct Glyphs {
  const char* low;
  const char* high;
  const char* unknown;
  const char* busy;  // a number that changed inside the column
  const char* bar;   // where a number changes
  const char* axis;
  const char* tick;
  const char* cut;   // the end of a name cut short
};
constexpr Glyphs kUnicode = {"\u2581", "\u2588", "x", "\u2592", "\u2502", "\u2500", "\u252c", "\u2026"};
constexpr Glyphs kAscii = {"_", "-", "x", "#", "|", "-", "+", "~"};

enum class Colour : uint8_t { kNone, kHigh, kUnknown, kBusy, kValue };
const char* Sgr(Colour c) {
  switch (c) {
    case Colour::kNone: return "\x1b[0m";
    case Colour::kHigh: return "\x1b[32m";
    case Colour::kUnknown: return "\x1b[31m";
    case Colour::kBusy: return "\x1b[33m";
    case Colour::kValue: return "\x1b[36m";
  }
  return "";
}

// Text from a trace or a file name as a terminal may show it, at most `width` characters: a control
// character (C0, DEL or C1, which some terminals take as the start of a sequence), or a byte that is no
// part of a character, becomes "?", so that no name can steer the terminal; in ASCII every character
// beyond it does. A text cut short ends in `cut`.
std::string Shown(const std::string& text, size_t width, const char* cut, bool unicode) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < text.size();) {
    const size_t length = XmlCharacter(text, i);
    const auto first = static_cast<uint8_t>(text[i]);
    const bool control = first < 0x20 || first == 0x7F || (first == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0);
    if (length == 0 || control || (length > 1 && !unicode)) {
      characters.emplace_back("?");
      ++i;
      continue;
    }
    characters.push_back(text.substr(i, length));
    i += length;
  }
  if (characters.size() > width) {
    characters.resize(width);
    if (width > 0) characters.back() = cut;
  }
  std::string s;
  for (const std::string& c : characters) s += c;
  return s;
}

// One line of the chart, in colour or not: the colour changes only where it must, and every line ends
// with the colours reset.
class Line {
 public:
  explicit Line(bool colour) : colour_(colour) {}
  void Put(const std::string& text, Colour c = Colour::kNone) {
    if (colour_ && c != current_) {
      s_ += Sgr(c);
      current_ = c;
    }
    s_ += text;
  }
  // No blanks at the end of a line, which would only show as noise in a log or a diff.
  std::string Done() {
    while (!s_.empty() && s_.back() == ' ') s_.pop_back();
    if (colour_ && current_ != Colour::kNone) s_ += Sgr(Colour::kNone);
    return s_ + "\n";
  }

 private:
  bool colour_;
  Colour current_ = Colour::kNone;
  std::string s_;
};

std::string Padded(const std::string& shown, size_t width) {
  const size_t n = Characters(shown);
  return shown + std::string(n < width ? width - n : 0, ' ') + " ";
}

void BitLane(Line& line, const Columns& columns, size_t row, const Glyphs& g) {
  for (size_t i = 0; i < columns.size(); ++i) {
    const Cell& c = columns.at(row, i);
    if (c.high())
      line.Put(g.high, Colour::kHigh);
    else if (c.low())
      line.Put(g.low);
    else
      line.Put(g.unknown, Colour::kUnknown);
  }
}

// Segments of equal value, each with its value where it has room; a bar where the value changes from one
// column to the next, a shaded column where it changed inside the column. Returns whether it drew one.
bool NumberLane(Line& line, const Columns& columns, size_t row, const Glyphs& g) {
  bool busy = false;
  for (size_t i = 0; i < columns.size();) {
    const Cell& c = columns.at(row, i);
    if (c.changed()) {
      line.Put(g.busy, Colour::kBusy);
      busy = true;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < columns.size() && !columns.at(row, end).changed() && columns.at(row, end).first == c.first) ++end;
    size_t room = end - i;
    // After a column that changed inside, the shading already shows the change.
    if (i > 0 && !columns.at(row, i - 1).changed()) {
      line.Put(g.bar);
      --room;
    }
    const std::string label = ValueText(c.first);
    if (label.size() <= room) {
      line.Put(label, c.first == kUnknown ? Colour::kUnknown : Colour::kValue);
      room -= label.size();
    }
    line.Put(std::string(room, ' '));
    i = end;
  }
  return busy;
}

}  // namespace

std::string TextChart(const Chart& chart, const TextStyle& style) {
  const Glyphs& g = style.unicode ? kUnicode : kAscii;
  const size_t width = static_cast<size_t>(std::max(style.width, 20));
  std::string out;
  if (!chart.title.empty() || !chart.settings.empty()) {
    std::string title = chart.title;
    if (!chart.settings.empty()) title += (title.empty() ? "" : "  ") + chart.settings;
    out += Shown(title, width, g.cut, style.unicode) + "\n";
  }
  if (chart.empty()) return out + NothingToDraw(chart.axis()) + "\n";

  const std::vector<std::string> axis_names = AxisNames(chart.axis());
  size_t names = 0;
  for (const Row& r : chart.rows()) names = std::max(names, Characters(r.name));
  for (const std::string& n : axis_names) names = std::max(names, n.size());
  names = std::min(names, std::max<size_t>(4, width / 3));
  const int lanes = static_cast<int>(width - names - 1);

  const Columns columns = chart.Fit(lanes);
  bool busy = false;
  for (size_t r = 0; r < chart.rows().size(); ++r) {
    Line line(style.colour);
    line.Put(Padded(Shown(chart.rows()[r].name, names, g.cut, style.unicode), names));
    if (chart.rows()[r].number)
      busy = NumberLane(line, columns, r, g) || busy;
    else
      BitLane(line, columns, r, g);
    out += line.Done();
  }

  // The axis: a tick at each labelled column, and under it the labels, which stand from the tick on; a
  // column whose labels do not all fit before the end of the line has none.
  std::vector<size_t> labelled;
  for (size_t column : LabelledColumns(chart.axis(), columns, 1.0, chart.label_last)) {
    size_t longest = 0;
    for (const std::string& label : AxisLabels(chart.axis(), columns.spans[column])) longest = std::max(longest, label.size());
    if (names + 1 + column + longest <= width) labelled.push_back(column);
  }
  std::string axis = std::string(names + 1, ' ');
  for (size_t i = 0, next = 0; i < columns.size(); ++i) {
    const bool tick = next < labelled.size() && labelled[next] == i;
    axis += tick ? g.tick : g.axis;
    next += tick;
  }
  out += axis + "\n";
  for (size_t line = 0; line < axis_names.size(); ++line) {
    std::string text = Padded(axis_names[line], names);
    for (size_t column : labelled) {
      const std::string label = AxisLabels(chart.axis(), columns.spans[column])[line];
      text.resize(names + 1 + column, ' ');
      text += label;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out += text + "\n";
  }

  // The scale, at the words' breaks where it is wider than the chart.
  std::string note = ScaleNote(chart.axis(), columns.units_per_column);
  if (busy) note += std::string(note.empty() ? "" : "; ") + "a number that changed inside a column shows " + g.busy;
  for (size_t at = 0; at < note.size();) {
    size_t end = note.size();
    if (Characters(note.substr(at)) > width) {
      end = note.rfind(' ', at + width);
      if (end == std::string::npos || end <= at) end = at + width;
    }
    out += note.substr(at, end - at) + "\n";
    at = end + (end < note.size() && note[end] == ' ');
  }
  return out;
}

}  // namespace chart
