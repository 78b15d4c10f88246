#pragma once
// Running one prove block: the proof of its question on the list (prove/engines.h), and its answer in the
// words of a scenario run. A path the proof finds is replayed as a test of its own, `set` and `pass` (or
// `step`) lines ending with the goal as an `expect`, through the runner that runs every test, so that a
// counterexample is told with the values and the writers a failing test names, and so that it can be
// written as a scenario file that omrix test replays: a counterexample fails at its expect with the same
// values, a witness passes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/scenario_run.h"
#include "prove/engines.h"
#include "scenario/scenario.h"
#include "syntax/store.h"

namespace cli {

struct ProveSettings {
  int threads = 1;
  int64_t max_states = 10000000;
  bool stats = false;  // the states, passes run, seconds and peak memory, as a note
  prove::Engines engines = prove::Engines::kBoth;
};


struct ProveOutcome {
  // The answer: a failure when the block fails (a counterexample, an unreachable goal, no decision), a
  // note when it passes; the statistics as a note.
  TestOutcome outcome;
  // The run of the path found, counterexample or witness, as the one test of its list, with a comment for
  // each command; no test when no path was found.
  scenario::TestList replay;
  std::vector<std::string> replay_comments;
  bool found() const { return !replay.empty(); }
  std::string summary;  // "never A0.0=1 A0.1=1 fails at the end of pass 1 (step 4)", for the replay's file
  // Every state was explored and no run gets to the goal: a run found by an earlier proof of the block
  // is not one of this list's.
  bool none = false;
};

// Proves `block` (a prove block of `scenario`) on the list of `store`. Any thread may call it, with
// threads of its own; nothing is shared but the store and the scenario, which are only read. `trace`:
// where the trace of the replay goes, when one is wanted; `draw_failures`: a counterexample's replay is
// drawn as a failed test is, and its chart is the outcome's.
ProveOutcome RunProveBlock(const syntax::AWL_STORE& store, const scenario::Scenario& scenario,
                           const scenario::ScenarioTest& block, const ProveSettings& settings, const TestTrace& trace,
                           bool draw_failures = false);

// How the comment of a replay's file made by a command begins, after its "# ": the mark of a file omrix
// made, which it may remove again.
inline constexpr std::string_view kMadeBy = "Made by omrix ";

// The scenario file of a replay: a comment, its list as `list`, its settings, and the test.
std::string ReplayFileText(const ProveOutcome& proved, const std::string& list, const std::string& comment);

// The list file `list` as a scenario file written to `file` names it: relative to the file's directory
// where both can be found, otherwise as an absolute name.
std::string ListSeenFrom(const std::string& file, const std::string& list);

// After a proof that found no run: removes the file an earlier proof wrote to `path`, a scenario file that
// omrix made (its first line says so), and nothing else. What to tell the user of it, or "".
std::string RemoveEarlierRun(const std::string& path);
// The same for the trace of that run, a trace omrix wrote (its header says so).
std::string RemoveEarlierTrace(const std::string& path);

}  // namespace cli
