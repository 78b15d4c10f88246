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

std::string SynopsisText(std::string_view lead, const CommandEntry& entry) {
  // The head's length is also the indent: "usage: omrix run " has 17 characters, so a second line
  // of the synopsis starts after 17 blanks.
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
    // At least two blanks part an option from its text: "  -h, --help" (12 characters) is filled
    // up to 20, while a left part of 19 grows to 21 and pushes only the first line of its text to
    // the right.
    left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
    s += left + Indented(o.help, kHelpColumn) + "\n";
  }
  return s + "\n" + std::string(statuses) + "\n";
}

ExitStatus Perform(std::string_view command, std::vector<NamedFile> named, CommandFiles files,
                   const std::function<ExitStatus(Outputs&)>& run) {
  // The outputs in the order they were given, so that a clash names the later one; a standard output
  // the command takes for itself comes first, and the files below a directory right after it.
  CommandFiles checked;
  checked.inputs = std::move(files.inputs);
  for (OutputFile& o : files.outputs)
    if (o.below.empty()) checked.outputs.push_back(std::move(o));
  for (const NamedFile& n : named) {
    const std::string option(n.option);
    checked.outputs.emplace_back(*n.path, option + " " + *n.path, std::string(n.what) + " (" + option + ")");
    checked.outputs.back().directory = n.directory;
    for (OutputFile& o : files.outputs)
      if (o.below == n.option) checked.outputs.push_back(std::move(o));
    for (OutputSeries& series : files.series) {
      if (series.below != n.option) continue;
      series.at = checked.outputs.size();
      checked.series.push_back(std::move(series));
    }
  }
  const FilesProblem problem = CheckFiles(checked);
  if (problem.status == ExitStatus::kUsage) return UsageMistake(command, UsageError{problem.message});
  if (problem.status != ExitStatus::kOk) return CannotWrite(command, problem.message);

  // From before the first file or directory is made, so that a stop signal always finds them to remove.
  base::StopSignals signals;
  Outputs outputs(command, std::move(named));
  ExitStatus status = outputs.Open();
  const bool opened = status == ExitStatus::kOk;
  if (opened) status = run(outputs);
  const bool stopped = signals.Signal() != 0;
  status = Worse(status, outputs.Finish(opened && !stopped));
  if (stopped) return EndByStopSignal(signals);
  return status;
}

ExitStatus PrintUsage(const std::string& usage) {
  std::fputs(usage.c_str(), stdout);
  return ExitStatus::kOk;
}

ExitStatus UsageMistake(std::string_view command, const UsageError& mistake) {
  SayAs(command, Printable(mistake.reason, true) + "\nTry '" + ProgramName(command) + " --help'.");
  return ExitStatus::kUsage;
}

ExitStatus CannotWrite(std::string_view command, const std::string& what) {
  SayAs(command, what);
  return ExitStatus::kCannotWrite;
}

}  // namespace cli
