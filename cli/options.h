#pragma once
// Reading a command's arguments: the options a command declares in its table, read by one parser, and the
// readers of their values. An option's value comes as "--name VALUE" or "--name=VALUE"; "-h" or "--help"
// anywhere before the end of the options asks for the usage, whatever else is wrong; "--" ends the
// options, so that a file whose name begins with "-" can be named. Every mistake is said in the same words
// for every command.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A mistake in the arguments: its one-line reason.
struct UsageError {
  std::string reason;
};

// An option as given: its name ("--speed") and its value ("50"; empty for an option that takes none).
struct Given {
  std::string_view name;
  std::string_view value;
};

// What an option that names an output of its command says of it: where the request keeps the name and
// what the output is. The command mechanism takes the name (which may not be empty), compares the output
// with the command's inputs and its other outputs, makes the directories missing on the way to it, opens
// it before the command runs, and abandons it unless the command commits it (command.h, outputs.h).
template <typename Request>
struct NamedOutput {
  std::string Request::*path = nullptr;  // null: the option names no output
  std::string_view what;                 // what it is to the command, as a clash names it: "the trace"
  bool directory = false;                // a directory the command writes its files in, not a file
};

// One line of a command's table of options.
template <typename Request>
struct Option {
  std::string_view name;   // "--passes"
  std::string_view value;  // the name of its value in the usage ("N"); empty: the option takes none
  std::string_view help;   // what it does, for the usage; a line break continues it under itself
  // What the option does to the command's request; throws a UsageError for a value it refuses.
  void (*take)(Request& request, const Given& given);
  // For an option whose value may be left out ("--chart" or "--chart A0.0,T1"): whether the next argument
  // is its value. A value given with "=" always is; without this, the option needs its value.
  bool (*value_if)(std::string_view next) = nullptr;
  // A short name as well ("-j"), which takes its value also joined to it ("-j4"); empty: none.
  std::string_view short_name = {};
  // The output it names, if it names one; `take` is then left out.
  NamedOutput<Request> output = {};
};

// The line of an option whose value names a file the command writes (- for standard output), kept in
// `path` of the request.
template <typename Request>
constexpr Option<Request> FileOutput(std::string_view name, std::string_view value, std::string_view help,
                                     std::string Request::*path, std::string_view what) {
  return {name, value, help, nullptr, nullptr, {}, {path, what, false}};
}

// The line of an option whose value names a directory the command writes its files in.
template <typename Request>
constexpr Option<Request> DirectoryOutput(std::string_view name, std::string_view value, std::string_view help,
                                          std::string Request::*path, std::string_view what) {
  return {name, value, help, nullptr, nullptr, {}, {path, what, true}};
}

// The arguments one by one as the parser sees them.
class ArgumentReader {
 public:
  enum class Kind : uint8_t { kDone, kHelp, kOption, kOperand };

  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  // The next argument: "-h" or "--help", an option (its name in text(), and a value given with "=" in
  // attached()), or an operand (in text()), every argument after "--" among them.
  Kind Next();
  std::string_view text() const { return text_; }
  const std::optional<std::string_view>& attached() const { return attached_; }
  // The value of the option just read: the one given with "=", or else the next argument, unless there is
  // none or it is one the parser reads for itself ("--", "-h", "--help"). False when there is no value.
  bool Value(std::string_view& value);
  // The same for a value that may be left out: the next argument only when `is_value` says it is one.
  bool ValueIf(bool (*is_value)(std::string_view next), std::string_view& value);

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
  bool options_done_ = false;
  std::string_view text_;
  std::optional<std::string_view> attached_;
};

// "unknown option --pases (did you mean --passes?)": the suggestion only when one of `known` is close.
std::string UnknownOption(std::string_view given, const std::vector<std::string_view>& known);

// The option's value as a whole number of decimal digits from `min` to `max`. A minus sign before the
// digits makes a whole number too: -1 is too small where the least is 0 or 1, as 0 is where it is 1.
int64_t NumberOption(const Given& given, int64_t min, int64_t max);
// The option's value as the name of a file or directory (`what`: "a file name"), which cannot be empty.
std::string_view NameOption(const Given& given, std::string_view what = "a file name");
// The option's value as a date and time (scenario::ParseClock).
int64_t ClockOption(const Given& given);
// The option's value as a virtual time of more than 0, in microseconds (duration.h).
int64_t DurationOption(const Given& given);

}  // namespace cli
