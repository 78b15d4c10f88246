/*
 * Works out from the environment and the stream how wide a chart may be and which characters and
 * colours it may use, and reshapes a chart to stand under a failure's messages.
 */
#include "cli/chart_output.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "scenario/operand.h"

namespace cli {

using scenario::ParseCount;

bool IsTerminal(std::FILE* out) { return isatty(fileno(out)) == 1; }

chart::TextStyle TerminalStyle(std::FILE* out) {
  chart::TextStyle style;
  const char* columns = std::getenv("COLUMNS");
  int64_t width = 0;
  std::string ignored;
  // Whatever fails here leaves the style's own width of 80.
  if (columns != nullptr && ParseCount(columns, 100000, width, ignored) && width > 0) style.width = static_cast<int>(width);
  // Looked at without making it the program's locale, which would change how numbers are printed.
  style.unicode = false;
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    // The name belongs to the locale object, so it is compared before that is freed.
    const char* codeset = nl_langinfo_l(CODESET, locale);
    style.unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(locale);
  }
  const char* no_colour = std::getenv("NO_COLOR");
  // An empty NO_COLOR counts as not set.
  style.colour = IsTerminal(out) && (no_colour == nullptr || no_colour[0] == '\0');
  return style;
}

std::string FailureChartText(const chart::Chart& chart, chart::TextStyle style) {
  chart::Chart untitled = chart;
  untitled.title.clear();
  untitled.settings.clear();
  // Makes room for the indent: a chart drawn 78 wide fills 80 columns.
  style.width -= 2;
  const std::string text = chart::TextChart(untitled, style);
  std::string block;
  for (size_t at = 0; at < text.size();) {
    // Relies on TextChart ending its last line too: without a line end, npos + 1 would be 0 and
    // the loop would start over for ever.
    const size_t end = text.find('\n', at) + 1;
    block += "  " + text.substr(at, end - at);
    at = end;
  }
  return block;
}

}  // namespace cli
