#pragma once
// One mechanism for every command of the command line. A command declares what it is (its entry: name,
// synopsis, the line omrix --help gives it), its table of options, what becomes of its operands, the files
// it reads and writes, its usage text and its exit statuses; Execute reads the arguments by that table,
// answers --help with the usage made from it, reports the first mistake as one line of reason and one hint
// with status 2, checks the files (no output is an input or another output, each can be written), and
// otherwise runs the command on the request read.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_files.h"
#include "cli/exit_status.h"
#include "cli/options.h"

namespace cli {

// What omrix itself knows of a command: enough to dispatch to it and to list it in its own usage.
struct CommandEntry {
  std::string_view name;      // "run"
  std::string_view synopsis;  // its arguments, as the usage shows them after "omrix run"; "\n" breaks a line
  std::string_view summary;   // its line in omrix --help
  ExitStatus (*main)(const std::vector<std::string>& args);  // given the arguments after its name
};

template <typename Request>
struct CommandSpec {
  const CommandEntry& entry;
  std::string_view about;  // what it does, for its usage
  std::span<const Option<Request>> options;
  // Each argument that is no option, in order; throws a UsageError for one it refuses.
  void (*operand)(Request& request, std::string_view operand);
  // The request as a whole once every argument is read (operands missing, options that exclude each
  // other); throws a UsageError.
  void (*finish)(Request& request);
  // The files it reads and writes, for the check before it runs (CheckFiles); null for a command that
  // writes none. It may read what names further inputs (a scenario file its list) and keep what it read
  // in the request, for the run.
  CommandFiles (*files)(Request& request);
  std::string_view statuses;  // its exit statuses, for its usage
  ExitStatus (*run)(const Request& request);
};

// "omrix run", or "omrix" for omrix itself (an empty name).
std::string ProgramName(std::string_view command);
// `lead` ("usage: " or as many blanks), "omrix run " and the synopsis, its further lines under its first.
std::string SynopsisText(std::string_view lead, const CommandEntry& entry);

// The text of a usage: "usage: omrix NAME SYNOPSIS", what it does, its options and its exit statuses.
struct OptionText {
  std::string name;  // "--passes", or "-j, --jobs" for one with a short name
  std::string_view value, help;
};
std::string UsageText(const CommandEntry& entry, std::string_view about, const std::vector<OptionText>& options,
                      std::string_view statuses);

// Prints the usage on standard output; the status is the command's (0).
ExitStatus PrintUsage(const std::string& usage);
// Prints the reason and a hint at the usage on standard error; the status is that of a usage error.
ExitStatus UsageMistake(std::string_view command, const UsageError& mistake);
// Prints "omrix run: " and what cannot be written on standard error; the status says so.
ExitStatus CannotWrite(std::string_view command, const std::string& what);

// What the arguments ask for: the usage, or the request read; and the first mistake, which counts only
// when no usage was asked for.
template <typename Request>
struct Parsed {
  Request request;
  bool help = false;
  std::optional<UsageError> mistake;
};

template <typename Request>
Parsed<Request> ParseArguments(std::span<const Option<Request>> options, void (*operand)(Request&, std::string_view),
                               const std::vector<std::string>& args) {
  Parsed<Request> p;
  ArgumentReader reader(args);
  for (auto kind = reader.Next(); kind != ArgumentReader::Kind::kDone; kind = reader.Next()) {
    try {
      if (kind == ArgumentReader::Kind::kHelp) {
        p.help = true;
      } else if (kind == ArgumentReader::Kind::kOperand) {
        operand(p.request, reader.text());
      } else {
        const std::string_view text = reader.text();
        const Option<Request>* found = nullptr;
        std::optional<std::string_view> joined;  // the value joined to a short name: "-j4"
        for (const Option<Request>& o : options)
          if (o.name == text || (!o.short_name.empty() && o.short_name == text)) found = &o;
        for (const Option<Request>& o : options) {
          if (found == nullptr && !o.short_name.empty() && !o.value.empty() && text.size() > o.short_name.size() &&
              text.substr(0, o.short_name.size()) == o.short_name) {
            found = &o;
            joined = text.substr(o.short_name.size());
          }
        }
        if (found == nullptr) {
          std::vector<std::string_view> known{"--help"};
          for (const Option<Request>& o : options) known.push_back(o.name);
          throw UsageError{UnknownOption(text, known)};
        }
        const std::string name(found->name);
        Given given{found->name, joined.value_or(std::string_view())};
        if (found->value.empty() && reader.attached()) throw UsageError{name + " takes no value"};
        if (found->value_if != nullptr && !joined) {
          reader.ValueIf(found->value_if, given.value);
        } else if (!found->value.empty() && !joined && !reader.Value(given.value)) {
          throw UsageError{name + " needs a value"};
        }
        found->take(p.request, given);
      }
    } catch (UsageError& e) {
      // The first mistake is the one reported; the rest are read on for a --help that wins over it.
      if (!p.mistake) p.mistake = std::move(e);
    }
  }
  return p;
}

template <typename Request>
std::string UsageText(const CommandSpec<Request>& command) {
  std::vector<OptionText> options;
  for (const Option<Request>& o : command.options) {
    const std::string name(o.name);
    options.push_back({o.short_name.empty() ? name : std::string(o.short_name) + ", " + name, o.value, o.help});
  }
  return UsageText(command.entry, command.about, options, command.statuses);
}

template <typename Request>
ExitStatus Execute(const CommandSpec<Request>& command, const std::vector<std::string>& args) {
  Parsed<Request> p = ParseArguments(command.options, command.operand, args);
  if (p.help) return PrintUsage(UsageText(command));
  if (!p.mistake && command.finish != nullptr) {
    try {
      command.finish(p.request);
    } catch (UsageError& e) {
      p.mistake = std::move(e);
    }
  }
  if (p.mistake) return UsageMistake(command.entry.name, *p.mistake);
  if (command.files != nullptr) {
    const FilesProblem problem = CheckFiles(command.files(p.request));
    if (problem.status == ExitStatus::kUsage) return UsageMistake(command.entry.name, UsageError{problem.message});
    if (problem.status != ExitStatus::kOk) return CannotWrite(command.entry.name, problem.message);
  }
  return command.run(p.request);
}

}  // namespace cli
