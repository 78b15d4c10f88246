/*
 * Splits a command's arguments into options, operands and requests for help, and turns option
 * values into numbers, names and times or throws a UsageError. ArgumentReader moves one index,
 * next_, over the arguments: Next reads one, and Value or ValueIf, called right after it for that
 * option, may take one more. Its views point into the caller's strings, which must outlive the
 * reader.
 */
#include "cli/options.h"

#include "base/closest_word.h"
#include "base/number.h"
#include "base/shown_text.h"
#include "scenario/duration.h"

namespace cli {

using base::Shortened;
using scenario::ParseDuration, scenario::ParseClock;

ArgumentReader::Kind ArgumentReader::Next() {
  // A value given with "=" belongs to one option only and must not pass to the next.
  attached_.reset();
  if (next_ >= args_.size()) return Kind::kDone;
  const std::string_view arg = args_[next_++];
  text_ = arg;
  if (options_done_ || arg.size() < 2 || arg[0] != '-') return Kind::kOperand;  // "-" is a file too
  if (arg == "-h" || arg == "--help") return Kind::kHelp;
  if (arg == "--") {
    options_done_ = true;
    return Next();
  }
  // Only a name with two dashes is split: "--speed=50" gives "--speed" and "50", "--vcd=" gives an
  // empty value that still counts as given, while "-j=4" stays whole in text_.
  if (const size_t equals = arg.find('='); equals != std::string_view::npos && arg.substr(0, 2) == "--") {
    text_ = arg.substr(0, equals);
    attached_ = arg.substr(equals + 1);
  }
  return Kind::kOption;
}

bool ArgumentReader::Value(std::string_view& value) {
  if (attached_) {
    value = *attached_;
    return true;
  }
  if (next_ >= args_.size()) return false;
  const std::string_view arg = args_[next_];
  // The word is left unread, so the following Next still acts on it.
  if (arg == "--" || arg == "-h" || arg == "--help") return false;
  value = arg;
  ++next_;
  return true;
}

bool ArgumentReader::ValueIf(bool (*is_value)(std::string_view next), std::string_view& value) {
  // An attached value skips is_value; an argument it refuses stays for Next to read.
  if (!attached_ && (next_ >= args_.size() || !is_value(args_[next_]))) return false;
  return Value(value);
}

std::string UnknownOption(std::string_view given, const std::vector<std::string_view>& known) {
  std::string reason = "unknown option " + std::string(given);
  if (const auto close = base::Closest(given, known)) reason += " (did you mean " + std::string(*close) + "?)";
  return reason;
}

int64_t NumberOption(const Given& given, int64_t min, int64_t max) {
  const std::string prefix = std::string(given.name) + ": ", shown = Shortened(given.value);
  int64_t number = 0;
  switch (base::ReadWhole(given.value, min, max, number)) {
    case base::Whole::kNumber: return number;
    case base::Whole::kNotWhole: throw UsageError{prefix + "'" + shown + "' is not a whole number"};
    case base::Whole::kTooSmall: throw UsageError{prefix + shown + " is too small (at least " + std::to_string(min) + ")"};
    case base::Whole::kTooBig: throw UsageError{prefix + shown + " is too big (at most " + std::to_string(max) + ")"};
  }
  return number;
}

std::string_view NameOption(const Given& given, std::string_view what) {
  if (given.value.empty()) throw UsageError{std::string(given.name) + " needs " + std::string(what)};
  return given.value;
}

int64_t DurationOption(const Given& given) {
  int64_t micros = 0;
  std::string error;
  if (!ParseDuration(given.value, micros, error)) throw UsageError{std::string(given.name) + ": " + error};
  // A length of 0 can parse without error, so it is refused separately.
  if (micros == 0)
    throw UsageError{std::string(given.name) + ": " + std::string(given.value) + " is too short (more than 0)"};
  return micros;
}

int64_t ClockOption(const Given& given) {
  int64_t seconds = 0;
  std::string error;
  if (!ParseClock(given.value, seconds, error)) throw UsageError{std::string(given.name) + ": " + error};
  return seconds;
}

}  // namespace cli
