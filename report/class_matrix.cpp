#include "report/class_matrix.h"

#include <algorithm>

#include "base/shown_text.h"
#include "base/utf8.h"

namespace report {

using base::Characters, base::Printable, base::Shortened, base::Utf8Length;

namespace {

// What a terminal shows of a name, and how many columns that takes: a character of UTF-8 one each.
std::string Shown(const std::string& name) { return Printable(name, true); }

std::string Padded(std::string text, size_t width) {
  const size_t shown = Characters(text);
  if (shown < width) text.append(width - shown, ' ');
  return text;
}

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

size_t Passed(const ClassMatrix::Row& row) {
  return static_cast<size_t>(std::count(row.passed.begin(), row.passed.end(), true));
}

constexpr std::string_view kListHeading = "List", kPassedHeading = "Passed";
constexpr size_t kGap = 2;  // between the names and the cells, and the cells and the counts
// The least of a reason a row shows, however narrow the width: less would say nothing.
constexpr size_t kLeastReason = 20;

// The layout both forms share: the column of names and the column of counts.
struct Layout {
  size_t names;   // the width of the names
  size_t counts;  // of "N of M"
};

Layout LayoutOf(const ClassMatrix& matrix) {
  Layout layout{kListHeading.size(), kPassedHeading.size()};
  for (const ClassMatrix::Row& row : matrix.rows) layout.names = std::max(layout.names, Characters(Shown(row.list)));
  const std::string most = std::to_string(matrix.tests.size());
  layout.counts = std::max(layout.counts, most.size() * 2 + 4);
  return layout;
}

std::string Counts(const ClassMatrix::Row& row) {
  return std::to_string(Passed(row)) + " of " + std::to_string(row.passed.size());
}

// "  2 warnings" after the counts of a list that has any.
std::string WarningCount(const ClassMatrix::Row& row) {
  if (row.warnings.empty()) return "";
  return std::string(kGap, ' ') + std::to_string(row.warnings.size()) + (row.warnings.size() == 1 ? " warning" : " warnings");
}

// The row of a list that is not usable: its reason where the cells would be, as much of it as fits.
std::string NotUsable(const ClassMatrix::Row& row, const Layout& layout, size_t width) {
  const size_t room = width > layout.names + kGap + kLeastReason ? width - layout.names - kGap : kLeastReason;
  return WithoutTrailingBlanks(Padded(Shown(row.list), layout.names + kGap) +
                               Shortened("not usable: " + Shown(row.not_usable), room));
}

// Cells of PASS and FAIL, under the numbers of their tests.
std::string Wide(const ClassMatrix& matrix, const Layout& layout, size_t cell, size_t width) {
  std::string header = Padded(std::string(kListHeading), layout.names + kGap);
  for (size_t t = 0; t < matrix.tests.size(); ++t) header += Padded(std::to_string(t + 1), cell + 1);
  std::string text = WithoutTrailingBlanks(header + std::string(kGap - 1, ' ') + std::string(kPassedHeading));
  for (const ClassMatrix::Row& row : matrix.rows) {
    if (!row.not_usable.empty()) {
      text += NotUsable(row, layout, width);
      continue;
    }
    std::string line = Padded(Shown(row.list), layout.names + kGap);
    for (bool passed : row.passed) line += Padded(passed ? "PASS" : "FAIL", cell + 1);
    text += WithoutTrailingBlanks(line + std::string(kGap - 1, ' ') + Padded(Counts(row), layout.counts) + WarningCount(row));
  }
  return text;
}

// A character a cell, for tests `from` to `to` (from 0), under a ruler that numbers the first test of the
// block and every tenth, where a number has room; the counts after the last block.
std::string Compact(const ClassMatrix& matrix, const Layout& layout, size_t from, size_t to, size_t width) {
  const size_t cells = to - from;
  std::string ruler;
  for (size_t t = from; t < to; ++t) {
    const std::string number = std::to_string(t + 1);
    const size_t at = t - from;
    const bool numbered = t == from || (t + 1) % 10 == 0;
    // A blank after the number before it, and one before the counts.
    if (!numbered || (!ruler.empty() && at <= ruler.size()) || at + number.size() > cells + kGap - 1) continue;
    ruler.resize(at, ' ');
    ruler += number;
  }
  const bool last = to == matrix.tests.size();
  std::string text = WithoutTrailingBlanks(Padded(std::string(kListHeading), layout.names + kGap) +
                                           (last ? Padded(ruler, cells + kGap) + std::string(kPassedHeading) : ruler));
  for (const ClassMatrix::Row& row : matrix.rows) {
    if (!row.not_usable.empty()) {
      text += NotUsable(row, layout, width);
      continue;
    }
    std::string line = Padded(Shown(row.list), layout.names + kGap);
    for (size_t t = from; t < to; ++t) line += row.passed[t] ? '.' : 'F';
    text += WithoutTrailingBlanks(line + (last ? std::string(kGap, ' ') + Padded(Counts(row), layout.counts) + WarningCount(row) : ""));
  }
  return text;
}

// A field of CSV: valid UTF-8, kept from being read as a formula, quoted when it must be.
std::string Field(std::string_view text) {
  std::string valid;
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8Length(text, i);
    if (length == 0) {
      valid += base::kReplacement;
      ++i;
    } else {
      valid.append(text.substr(i, length));
      i += length;
    }
  }
  if (!valid.empty() && std::string_view("=+-@\t\r").find(valid[0]) != std::string_view::npos) valid.insert(0, "'");
  if (valid.find_first_of(",\"\r\n") == std::string::npos) return valid;
  std::string quoted = "\"";
  for (char c : valid) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

std::string MatrixText(const ClassMatrix& matrix, size_t width) {
  const Layout layout = LayoutOf(matrix);
  const size_t tests = matrix.tests.size();
  const size_t cell = std::max<size_t>(4, std::to_string(tests).size());
  const bool wide = tests == 0 || layout.names + kGap + tests * (cell + 1) + kGap - 1 + layout.counts <= width;
  std::string text = wide ? "Tests:\n" : "Tests (. passed, F failed):\n";
  const size_t number_width = std::to_string(tests).size();
  for (size_t t = 0; t < tests; ++t) {
    const std::string number = std::to_string(t + 1);
    const std::string aligned = std::string(number_width - number.size(), ' ') + number;
    text += WithoutTrailingBlanks("  " + aligned + "  " + Shown(matrix.tests[t]));
  }
  if (wide) return text + Wide(matrix, layout, cell, width);
  // As many tests a block as fit beside the names and the counts, in tens where there is room for ten.
  const size_t fixed = layout.names + kGap + kGap + layout.counts;
  size_t block = width > fixed ? width - fixed : 1;
  if (block >= 10) block -= block % 10;
  for (size_t from = 0; from < tests; from += block) {
    if (from > 0) text += "\n";
    text += Compact(matrix, layout, from, std::min(tests, from + block), width);
  }
  return text;
}

std::string MatrixCsv(const ClassMatrix& matrix) {
  constexpr std::string_view kEnd = "\r\n";
  std::string csv = "list";
  for (const std::string& test : matrix.tests) csv += "," + Field(test);
  csv += ",passed,failed,not usable,warnings" + std::string(kEnd);
  for (const ClassMatrix::Row& row : matrix.rows) {
    std::string warnings;
    for (const std::string& warning : row.warnings) warnings += (warnings.empty() ? "" : "\n") + warning;
    csv += Field(row.list);
    if (!row.not_usable.empty()) {
      csv += std::string(matrix.tests.size() + 2, ',') + "," + Field(row.not_usable) + "," + Field(warnings) +
             std::string(kEnd);
      continue;
    }
    for (bool passed : row.passed) csv += passed ? ",PASS" : ",FAIL";
    const size_t passes = Passed(row);
    csv += "," + std::to_string(passes) + "," + std::to_string(row.passed.size() - passes) + ",," + Field(warnings) +
           std::string(kEnd);
  }
  return csv;
}

}  // namespace report
