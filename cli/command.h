#pragma once
// One mechanism for every command of the command line. A command declares what it is (its entry: name,
// synopsis, the line omrix --help gives it), its table of options (the outputs among them, each on its
// own line), what becomes of its operands, the files it reads, its usage text and its exit statuses;
// Execute reads the arguments by that table, answers --help with the usage made from it, reports the
// first mistake as one line of reason and one hint with status 2, checks the files (no output is an input
// or another output, each can be written), and otherwise catches the stop signals, opens the outputs, runs
// the command on the request read and finishes them (outputs.h). A command that sees a stop signal
// returns; the mechanism then ends it by that signal, once nothing of what it was writing is left.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_files.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/outputs.h"
#include "cli/say.h"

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
  // The files it reads, for the check before it runs (CheckFiles), with the files it writes of its own
  // below the directories its options name (OutputFile::below) and a standard output it takes for
  // itself; null for a command that reads none but its operands. It may read what names further inputs
  // (a scenario file its list) and keep what it read in the request, for the run.
  CommandFiles (*files)(Request& request);
  std::string_view statuses;  // its exit statuses, for its usage
  // The command itself, given its outputs open.
  ExitStatus (*run)(const Request& request, Outputs& outputs);
};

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
  std::vector<const Option<Request>*> outputs;  // the options that named outputs, in the order they came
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
        if (found->output.path != nullptr) {
          p.request.*(found->output.path) = NameOption(given, found->output.directory ? "a directory" : "a file name");
          // Given again, it stands where it was given last.
          std::erase(p.outputs, found);
          p.outputs.push_back(found);
        } else {
          found->take(p.request, given);
        }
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

// The rest of Execute, once the request is read: the check of the files, the outputs opened, the run and
// its end.
ExitStatus Perform(std::string_view command, std::vector<NamedFile> named, CommandFiles files,
                   const std::function<ExitStatus(Outputs&)>& run);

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
  std::vector<NamedFile> named;
  for (const Option<Request>* o : p.outputs)
    named.push_back({&(p.request.*(o->output.path)), o->name, o->output.what, o->output.directory});
  CommandFiles files = command.files != nullptr ? command.files(p.request) : CommandFiles{};
  const Request& request = p.request;
  return Perform(command.entry.name, std::move(named), std::move(files),
                 [&](Outputs& outputs) { return command.run(request, outputs); });
}

}  // namespace cli
