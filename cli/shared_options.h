#pragma once
// The options several commands share, each declared here once, with its help and what it does: a
// command puts the line in its table (kSpeedOption<RunRequest>), and its request has the member the line
// fills: `settings` (scenario::RunSettings) for --speed, --clock, --seed and --max-steps, `sets` for
// --set, `max_states`, `engines`, `threads` (0: one for each core), `stats` and `warnings_as_errors`.
#include <cstdint>
#include <string>
#include <utility>

#include "base/shown_text.h"
#include "cli/options.h"
#include "prove/engines.h"
#include "scenario/operand.h"
#include "scenario/scenario.h"

namespace cli {

// More threads than this gain nothing on any machine omrix runs on.
inline constexpr int64_t kMostThreads = 1024;

template <typename Request>
inline constexpr Option<Request> kSpeedOption = {
    "--speed", "N", "1 to 100 (default 100: 100 us a step)",
    [](Request& r, const Given& g) { r.settings.speed = static_cast<int>(NumberOption(g, 1, 100)); }};

template <typename Request>
inline constexpr Option<Request> kClockOption = {
    "--clock", "\"...\"", "the virtual clock at the start (default \"2026-01-05 08:00:00\", a Monday)",
    [](Request& r, const Given& g) { r.settings.clock_start = ClockOption(g); }};

template <typename Request>
inline constexpr Option<Request> kSeedOption = {
    "--seed", "N", "the seed of the random marker M127.5 (default 1)",
    [](Request& r, const Given& g) { r.settings.seed = static_cast<uint64_t>(NumberOption(g, 0, INT64_MAX)); }};

template <typename Request>
inline constexpr Option<Request> kMaxStepsOption = {
    "--max-steps", "N", "no run goes beyond N steps (default 100000000); a test's command that would fails",
    [](Request& r, const Given& g) { r.settings.max_steps = NumberOption(g, 1, scenario::kMaxCount); }};

template <typename Request>
inline constexpr Option<Request> kSetOption = {
    "--set", "OP=VALUE",
    "before the first step: E0.0=1 (a bit), EB0=129 (a segment as a byte, bit b worth\n"
    "2^b), T1=5, Z2=7 (actual values); inputs, outputs and markers alike; several in\n"
    "one value (\"E0.0=1 E0.1=1\"); repeatable",
    [](Request& r, const Given& g) {
      const std::vector<std::string_view> words = scenario::WordsOf(g.value);
      if (words.empty()) throw UsageError{"--set needs OPERAND=VALUE, such as --set E0.0=1"};
      for (const std::string_view word : words) {
        std::pair<scenario::Operand, int64_t> set;
        std::string error;
        if (!scenario::ParseAssignment(word, g.name, set, error)) throw UsageError{error};
        r.sets.push_back(set);
      }
    }};

template <typename Request>
inline constexpr Option<Request> kMaxStatesOption = {
    "--max-states", "N", "no proof looks at more than N states (default 10000000)",
    [](Request& r, const Given& g) { r.max_states = NumberOption(g, 1, INT32_MAX - 1); }};

// The engines of a proof: the search, the induction, or both side by side (the request's `engines`).
template <typename Request>
inline constexpr Option<Request> kEngineOption = {
    "--engine", "search|induction|both",
    "which engines prove: the search of every state, induction over the pass as a\n"
    "formula, or both side by side, the first decisive answer winning (default both)",
    [](Request& r, const Given& g) {
      if (g.value == "search") r.engines = prove::Engines::kSearch;
      else if (g.value == "induction") r.engines = prove::Engines::kInduction;
      else if (g.value == "both") r.engines = prove::Engines::kBoth;
      else
        throw UsageError{std::string(g.name) + " takes search, induction or both, not \"" +
                         base::Printable(g.value, false) + "\""};
    }};

template <typename Request>
inline constexpr Option<Request> kStatsOption = {
    "--stats", "", "tell the states, transitions, seconds and peak memory of each proof",
    [](Request& r, const Given&) { r.stats = true; }};

template <typename Request>
inline constexpr Option<Request> kWarningsAsErrorsOption = {
    "--warnings-as-errors", "", "a list with a warning is not usable, as one with a fault is",
    [](Request& r, const Given&) { r.warnings_as_errors = true; }, nullptr, "-W"};

template <typename Request>
inline constexpr Option<Request> kJobsOption = {
    "--jobs", "N",
    "work on N threads (default: one for each core); what is printed and written is the\n"
    "same for any N",
    [](Request& r, const Given& g) { r.threads = static_cast<int>(NumberOption(g, 1, kMostThreads)); }, nullptr, "-j"};

}  // namespace cli
