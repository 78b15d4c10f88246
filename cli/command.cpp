#include "cli/command.h"

#include <algorithm>

#include "base/shown_text.h"
#include "cli/fault_text.h"

namespace cli {

using base::Printable;

namespace {

// Where the text of an option starts, after its name and value.
constexpr size_t kHelpColumn = 20;

// `text` with every line after the first indented by `indent` blanks.
std::string Indented(std::string_view text, size_t indent) {
  std::string s;
  for (char c : text) {
    s.push_back(c);
    if (c == '\n') s.append(indent, ' ');
  }
  return s;
}

}  // namespace

std::string ProgramName(std::string_view command) {
  return command.empty() ? "omrix" : "omrix " + std::string(command);
}

std::string SynopsisText(std::string_view lead, const CommandEntry& entry) {
  const std::string head = std::string(lead) + ProgramName(entry.name) + " ";
  return head + Indented(entry.synopsis, head.size());
}

std::string UsageText(const CommandEntry& entry, std::string_view about, const std::vector<OptionText>& options,
                      std::string_view statuses) {
  std::string s = SynopsisText("usage: ", entry) + "\n\n" + std::string(about) + "\n";
  s += "Options (--name VALUE or --name=VALUE; after -- every argument is a file, -x.awl too):\n";
  std::vector<OptionText> all = options;
  all.push_back({"-h, --help", "", "show this help and do nothing else"});
  for (const OptionText& o : all) {
    std::string left = "  " + o.name + (o.value.empty() ? "" : " " + std::string(o.value));
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    s += left + Indented(o.help, kHelpColumn) + "\n";
  }
  return s + "\n" + std::string(statuses) + "\n";
}

ExitStatus PrintUsage(const std::string& usage) {
  std::fputs(usage.c_str(), stdout);
  return ExitStatus::kOk;
}

ExitStatus UsageMistake(std::string_view command, const UsageError& mistake) {
  const std::string program = ProgramName(command);
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), Printable(mistake.reason, true).c_str(),
               program.c_str());
  return ExitStatus::kUsage;
}

ExitStatus CannotWrite(std::string_view command, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", ProgramName(command).c_str(), what.c_str());
  return ExitStatus::kCannotWrite;
}

}  // namespace cli
