#include "cli/options.h"

#include <algorithm>

#include "scenario/duration.h"
#include "scenario/operand.h"

namespace cli {

using scenario::ParseCount, scenario::ParseDuration, scenario::ParseClock;

ArgumentReader::Kind ArgumentReader::Next() {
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
  if (arg == "--" || arg == "-h" || arg == "--help") return false;
  value = arg;
  ++next_;
  return true;
}

bool ArgumentReader::ValueIf(bool (*is_value)(std::string_view next), std::string_view& value) {
  if (!attached_ && (next_ >= args_.size() || !is_value(args_[next_]))) return false;
  return Value(value);
}

namespace {

// The edits that turn one word into the other: a letter more, fewer or different, or two neighbours
// swapped, each counting one.
size_t Edits(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string_view WithoutDashes(std::string_view word) {
  while (!word.empty() && word.front() == '-') word.remove_prefix(1);
  return word;
}

}  // namespace

std::optional<std::string_view> Closest(std::string_view word, const std::vector<std::string_view>& known) {
  // Dashes are no letters: "-help" is a slip for "--help".
  const std::string_view bare = WithoutDashes(word);
  // One slip in a short word, two in a long one; more, and it is another word.
  const size_t most = bare.size() >= 6 ? 2 : 1;
  std::optional<std::string_view> best;
  size_t fewest = most + 1;
  for (std::string_view k : known) {
    const size_t edits = Edits(bare, WithoutDashes(k));
    if (edits < fewest) {
      fewest = edits;
      best = k;
    }
  }
  return best;
}

std::string UnknownOption(std::string_view given, const std::vector<std::string_view>& known) {
  std::string reason = "unknown option " + std::string(given);
  if (const auto close = Closest(given, known)) reason += " (did you mean " + std::string(*close) + "?)";
  return reason;
}

std::vector<std::string_view> WordsOf(std::string_view value) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < value.size()) {
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == ',')) ++i;
    const size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t' && value[i] != ',') ++i;
    if (i > start) words.push_back(value.substr(start, i - start));
  }
  return words;
}

int64_t NumberOption(const Given& given, int64_t min, int64_t max) {
  const std::string name(given.name);
  int64_t number = 0;
  std::string why;
  if (!ParseCount(given.value, max, number, why)) throw UsageError{name + ": " + why};
  if (number < min)
    throw UsageError{name + ": " + std::string(given.value) + " is too small (at least " + std::to_string(min) + ")"};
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
