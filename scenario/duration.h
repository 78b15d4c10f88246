#pragma once
// Virtual time as a user writes it: a number and its unit in one word, "2.5s", "300ms", "1min", "2h".
// Scenario files take one wherever they take a number of passes or steps, and omrix run takes one for
// --time; whoever reads a length of time in a file or an argument reads it here, so that a time means the
// same everywhere and its mistakes are said in the same words.
//
// A number is decimal digits, with a point and more digits for a fraction, and no sign. A time is held
// in whole microseconds, exactly: no step is shorter than 100 us, so nothing finer is ever needed, and a
// time finer than a microsecond is a mistake rather than rounded away.
#include <cstdint>
#include <string>
#include <string_view>

namespace scenario {

// The longest time taken: a million hours, far beyond any run, and small enough that adding it to the
// time of a run can never overflow.
inline constexpr int64_t kMostMicros = int64_t{1'000'000} * 3600 * 1'000'000;

// Reads a time, 0 included. On a mistake returns false with the reason in `error`, the word quoted:
// "'2.5' has no unit: 2.5ms, 2.5s, 2.5min or 2.5h".
bool ParseDuration(std::string_view word, int64_t& micros, std::string& error);

// Whether the word is written as a time rather than a count: it holds anything but digits. The reader
// that fits it then says what is wrong with it, so that "2.5" is told it lacks a unit, not that it is no
// whole number.
bool IsDuration(std::string_view word);

// Whether the word is a unit of time alone, as "10 s" leaves it: a reader can then say to write it as one
// word with its number.
bool IsTimeUnit(std::string_view word);

// How long a command runs, as its word says: a count of 1 or more ("3"), or a time of more than 0
// ("2.5s"), the other left 0. On a mistake returns false with the reason in `error`.
bool ParseCountOrDuration(std::string_view word, int64_t& count, int64_t& micros, std::string& error);

// A time as it is most plainly written: in hours or minutes when it is a whole number of them, else in
// seconds from a second on and in milliseconds below, with no zeros that change nothing: "2h", "1min",
// "90s", "2.5s", "300ms", "0.1ms". ParseDuration reads it back to the same time.
std::string DurationText(int64_t micros);

// "YYYY-MM-DD HH:MM:SS", a real date and time of the years 1000 to 9999, as the clock a run starts from
// is written in a scenario file and for --clock: its calendar second. On a mistake returns false with the
// reason in `error` ("'2026-02-30 08:00:00' has no day 30 in its month").
bool ParseClock(std::string_view value, int64_t& seconds, std::string& error);

// A moment of virtual time in seconds to the tenth of a millisecond, the length of the shortest step, as
// messages give it: "1.2345".
std::string SecondsText(int64_t micros);

}  // namespace scenario
