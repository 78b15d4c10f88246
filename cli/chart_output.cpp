#include "cli/chart_output.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/svg_chart.h"
#include "cli/command.h"
#include "cli/fault_text.h"
#include "cli/operand.h"
#include "files/atomic_file.h"

namespace cli {

bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

chart::TextStyle TerminalStyle() {
  chart::TextStyle style;
  const char* columns = std::getenv("COLUMNS");
  int64_t width = 0;
  std::string ignored;
  if (columns != nullptr && ParseCount(columns, 100000, width, ignored) && width > 0) style.width = static_cast<int>(width);
  // Looked at without making it the program's locale, which would change how numbers are printed.
  style.unicode = false;
  if (const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
    const char* codeset = nl_langinfo_l(CODESET, locale);
    style.unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(locale);
  }
  const char* no_colour = std::getenv("NO_COLOR");
  style.colour = OutputIsTerminal() && (no_colour == nullptr || no_colour[0] == '\0');
  return style;
}

ExitStatus WriteSvg(std::string_view command, const std::string& path, const chart::Chart& chart) {
  files::AtomicFile svg;
  if (svg.Open(path, files::kOutputRules) && svg.Write(chart::SvgChart(chart)) && svg.Commit()) return ExitStatus::kOk;
  std::fprintf(stderr, "%s: %s\n", ProgramName(command).c_str(), WriteFailureText(svg.failure()).c_str());
  return ExitStatus::kCannotWrite;
}

}  // namespace cli
