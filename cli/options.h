#pragma once
// Reading the command line: option values in either form ("--speed 50" or "--speed=50"), each checked,
// and the reasons of a usage error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A usage error: its one-line reason goes to standard error with the usage, and the status is 2.
struct UsageError {
  std::string reason;
};

class Arguments {
 public:
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Done() const { return next_ >= args_.size(); }
  // The next argument, as it stands.
  std::string_view Next() { return args_[next_++]; }
  // When `arg` is the option `name` ("--name VALUE" or "--name=VALUE"), its value; throws a UsageError when
  // the value is missing.
  bool Value(std::string_view arg, std::string_view name, std::string& value);

 private:
  std::vector<std::string> args_;
  size_t next_ = 0;
};

// A whole number of decimal digits from `min` to `max`, for the option `name`.
int64_t NumberOption(std::string_view name, std::string_view value, int64_t min, int64_t max);
// "YYYY-MM-DD HH:MM:SS", a real date and time of the years 1000 to 9999: its calendar second. On a mistake
// returns false with the reason in `error` ("'2026-02-30 08:00:00' has no day 30 in its month").
bool ParseClock(std::string_view value, int64_t& seconds, std::string& error);
// The same for the option --clock.
int64_t ClockOption(std::string_view value);

}  // namespace cli
