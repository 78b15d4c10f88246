// omrix prove LIST.awl --always|--never|--reach "...": a prove block from the command line, for one-offs.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/cores.h"
#include "base/paths.h"
#include "base/shown_text.h"
#include "cli/checked_lists.h"
#include "cli/commands.h"
#include "cli/fault_text.h"
#include "cli/options.h"
#include "cli/ordered_jobs.h"
#include "cli/prove_run.h"
#include "cli/shared_options.h"
#include "files/atomic_file.h"
#include "omrix_version.h"
#include "scenario/operand.h"
#include "scenario/prove_block.h"

namespace cli {

using base::Printable, base::StemOf;
using scenario::Operand, scenario::Command, scenario::ScenarioTest,
    scenario::ScenarioFault, scenario::Scenario, scenario::ProveBlock, scenario::ReadGoal, scenario::AddFree,
    scenario::AddFix, scenario::SetWithin, scenario::CheckSet, scenario::RunSettings;

namespace {

// What the options leave for Finish and Run. Frees, fixes and the bound go into `block` as they
// are read, while the goal and the sets wait in fields of their own until Finish, because they
// depend on the other options. The two output names are found again by the address of their field,
// so Run must be given this same object and not a copy.
struct ProveRequest {
  std::string list;
  ProveBlock block;
  ProveBlock::Goal goal = ProveBlock::Goal::kNone;
  std::string goal_name, goal_value;
  // A count and not a flag, so that Finish can tell no goal from several; the same goal given
  // twice counts as two.
  int goals = 0;
  bool each_step = false;
  std::vector<std::pair<Operand, int64_t>> sets;
  RunSettings settings;
  // Taken from ProveSettings, so that the command line and the prover share one default.
  int64_t max_states = ProveSettings{}.max_states;
  bool within_given = false;
  std::string counterexample;
  std::string vcd;
  bool stats = false;
  int threads = 0;  // 0: one for each core
  prove::Engines engines = prove::Engines::kBoth;
};

// A later goal overwrites the earlier one here without complaint; the count makes Finish refuse
// the pair.
void TakeGoal(ProveRequest& r, const Given& g, ProveBlock::Goal goal) {
  ++r.goals;
  r.goal = goal;
  r.goal_name = std::string(g.name.substr(2));
  r.goal_value = g.value;
}

// A mistake of a block's own words ("free: ..."), said as the option's ("--free: ...").
[[noreturn]] void Refuse(const std::string& error) { throw UsageError{"--" + error}; }

// The order here is free of meaning for the request: `take` functions only record or add, and
// checks that span several options are left to Finish. The two FileOutput lines have no `take`,
// since the command mechanism stores their names itself.
constexpr Option<ProveRequest> kOptions[] = {
    {"--always", "\"COND...\"", "every condition holds at the end of every pass (A0.0=0 AB0!=5 T1<3 Z2>=4)",
     [](ProveRequest& r, const Given& g) { TakeGoal(r, g, ProveBlock::Goal::kAlways); }},
    {"--never", "\"COND...\"", "the conditions never hold together",
     [](ProveRequest& r, const Given& g) { TakeGoal(r, g, ProveBlock::Goal::kNever); }},
    {"--reach", "\"COND...\"", "some input sequence makes the conditions hold together",
     [](ProveRequest& r, const Given& g) { TakeGoal(r, g, ProveBlock::Goal::kReach); }},
    {"--each-step", "", "look after every step, not only at the end of every pass",
     [](ProveRequest& r, const Given&) { r.each_step = true; }},
    {"--free", "\"INPUT...\"",
     "the inputs that take either value in every pass (\"E0.0 EB1\"; default:\n"
     "every input the list names that is not held or set); repeatable",
     [](ProveRequest& r, const Given& g) {
       std::string error;
       // A value of blanks alone gives no words, and the loop below would then accept the option
       // without freeing anything.
       const std::vector<std::string_view> words = scenario::WordsOf(g.value);
       if (words.empty()) throw UsageError{"--free needs inputs, such as --free \"E0.0 E0.1\""};
       for (const std::string_view word : words)
         if (!AddFree(r.block, word, 0, error)) Refuse(error);
     }},
    {"--fix", "INPUT=VALUE", "an input held at a value for the whole run; repeatable",
     [](ProveRequest& r, const Given& g) {
       std::string error;
       const std::vector<std::string_view> words = scenario::WordsOf(g.value);
       if (words.empty()) throw UsageError{"--fix needs INPUT=VALUE, such as --fix E0.2=1"};
       for (const std::string_view word : words)
         if (!AddFix(r.block, word, 0, error)) Refuse(error);
     }},
    kSetOption<ProveRequest>,
    {"--within", "N|TIME",
     "look at runs of up to N passes (default 10000), or of whole passes until at least\n"
     "TIME of virtual time has passed, a number and its unit in one word: 2.5s, 300ms",
     [](ProveRequest& r, const Given& g) {
       // As a block's second within line is a mistake.
       if (r.within_given) throw UsageError{"--within is given already: a proof has one bound"};
       std::string error;
       if (!SetWithin(r.block, g.value, error)) Refuse(error);
       // within_line stays 0 for a bound from the command line, so it cannot show that one was
       // given; within_given does that.
       r.block.within_line = 0;
       r.within_given = true;
     }},
    kMaxStatesOption<ProveRequest>,
    kEngineOption<ProveRequest>,
    kSpeedOption<ProveRequest>,
    kClockOption<ProveRequest>,
    FileOutput<ProveRequest>("--counterexample", "FILE.test",
                             "write the run found, a counterexample or a witness, as a scenario\n"
                             "file that omrix test replays",
                             &ProveRequest::counterexample, "the counterexample"),
    FileOutput<ProveRequest>("--vcd", "FILE",
                             "write the trace of the run found; - for standard output, the answer then going to\n"
                             "standard error",
                             &ProveRequest::vcd, "the trace"),
    kStatsOption<ProveRequest>,
    kJobsOption<ProveRequest>,
};

// Checks what no single option can, and completes the block. It needs every argument to have been
// taken first. The goal count comes before ReadGoal, which reads only the one goal kept, and
// CheckSet comes last, so that it sees the block with its frees, fixes and goal in place.
void Finish(ProveRequest& r) {
  if (r.list.empty()) throw UsageError{"no list to prove"};
  if (r.goals == 0) throw UsageError{"no goal: give one of --always, --never and --reach"};
  if (r.goals > 1) throw UsageError{"one goal at a time: give one of --always, --never and --reach"};
  std::vector<std::string_view> words = scenario::WordsOf(r.goal_value);
  // The goal is read as a block's line would be: --always "A0.0=0" with --each-step becomes the
  // words A0.0=0, each, step. Waiting until now lets --each-step stand before or after the goal.
  if (r.each_step) words.insert(words.end(), {"each", "step"});
  std::string error;
  if (!ReadGoal(r.block, r.goal, words, 0, error)) Refuse(error);
  // The sets of all --set options are checked as one command, the same shape Run later adds to the
  // scenario.
  Command set;
  set.kind = Command::Kind::kSet;
  set.sets = r.sets;
  const ScenarioFault fault = CheckSet(r.block, set);
  if (!fault.what.empty()) Refuse(fault.what);
}

// Declared ahead because kProve names it.
ExitStatus Run(const ProveRequest& r, Outputs& outputs);

// Naming the list as an input lets the mechanism compare it with the outputs, so that a trace or
// counterexample does not replace the list being proved.
CommandFiles FilesOf(ProveRequest& r) {
  CommandFiles files;
  files.inputs.push_back({r.list, "the list being proved"});
  return files;
}

// Ties the command together for Execute: the option table, the function that takes an operand,
// then Finish, FilesOf and Run. The help text and exit statuses are plain strings, so a change in
// what Run returns must be made in them too.
const CommandSpec<ProveRequest> kProve = {
    kProveCommand,
    "Answers a question about every input sequence, with every combination of the free inputs in every\n"
    "pass and either value of the random marker M127.5 at every block end, by two engines side by side:\n"
    "the search runs the list from a fresh controller breadth first over the distinct states at the ends\n"
    "of passes, the induction reasons over the pass as a formula. It prints one line: proved (with the\n"
    "number of states, or by induction with its argument), a counterexample (for --reach a witness) of\n"
    "the fewest passes, replayed as omrix test replays it, with its values, their writers and the inputs\n"
    "of each pass, or why it could not decide. A list that reads the clock or M127.6 is proved only up to\n"
    "--within passes or time.\n",
    kOptions,
    [](ProveRequest& r, std::string_view list) {
      // The first operand fills r.list; a second one is refused here, and none at all is refused
      // in Finish.
      if (!r.list.empty()) throw UsageError{"one list at a time: " + r.list + " and " + std::string(list)};
      r.list = list;
    },
    Finish,
    FilesOf,
    "Exit status: 0 proved, reached, or held up to --within by a list on the clock, 1 a\n"
    "counterexample, an unreachable goal or no decision, 2 a usage error, 3 the list is not usable (its\n"
    "faulty lines as check prints them), 4 a file or the output cannot be written, 128+N ended by signal N.",
    Run,
};

// Proves the block as a scenario of one test, prints the answer, and only then writes what was
// asked for. The status returned is the proof's own; an output that cannot be committed is
// recorded in `outputs` and comes out of its Finish.
ExitStatus Run(const ProveRequest& r, Outputs& outputs) {
  CheckedLists lists;
  const syntax::AWL_STORE* store = lists.Load(r.list);
  if (store == nullptr) return ExitStatus::kListNotUsable;

  // With the trace on standard output, the answer goes to standard error.
  std::FILE* out = outputs.ToStandardOutput() ? stderr : stdout;
  TestTrace trace;
  // File is null without --vcd, and the trace then keeps its defaults.
  if (files::AtomicFile* file = outputs.File(r.vcd)) {
    trace.file = file->stream();
    trace.scope = StemOf(r.list);
    trace.comment = "omrix " + std::string(kOmrixVersion) + " prove of " + StemOf(r.list) + ": the run found for " +
                    r.block.goal_text;
  }

  // A scenario of the command line, of one block: no path, and its lines 1.
  Scenario scenario;
  // The test shares ownership of a copy of the block, so the request itself stays unchanged.
  scenario.tests.Begin(r.block.goal_text, 1, r.settings, std::make_shared<ProveBlock>(r.block));
  if (!r.sets.empty()) {
    Command set;
    set.kind = Command::Kind::kSet;
    set.line = 1;
    set.sets = r.sets;
    scenario.tests.Add(set);
  }
  // Taken once the set command is in, so that it describes the finished test.
  const ScenarioTest block = scenario.tests[0];
  ProveSettings settings;
  // --jobs left at 0 becomes the number of cores.
  settings.threads = r.threads > 0 ? r.threads : base::Cores();
  settings.max_states = r.max_states;
  settings.stats = r.stats;
  settings.engines = r.engines;
  const ProveOutcome proved = RunProveBlock(*store, scenario, block, settings, trace);
  // Returns before anything is printed or committed, so the outputs named are abandoned at the
  // end.
  if (proved.outcome.interrupted) return ExitStatus::kOk;  // the mechanism ends it by the signal
  const std::string name = Printable(r.list, true);
  for (const std::string& line : proved.outcome.failures) std::fprintf(out, "%s: %s\n", name.c_str(), line.c_str());
  for (const std::string& line : proved.outcome.notes) std::fprintf(out, "%s: %s\n", name.c_str(), line.c_str());
  // Failures alone decide the status; notes are printed but leave it at kOk.
  ExitStatus status = proved.outcome.failures.empty() ? ExitStatus::kOk : ExitStatus::kFailed;

  // Without a run found there is nothing to write, and no file is left; one an earlier proof of the same
  // question wrote is removed once no run gets there.
  if (!proved.found()) {
    // `none` separates a proof that no run gets there from one that could not decide: after an
    // undecided proof the earlier counterexample file stays. The outputs opened for this run are
    // not committed on this path, so they are abandoned.
    if (proved.none && !r.counterexample.empty()) {
      const std::string said = RemoveEarlierRun(r.counterexample);
      if (!said.empty()) std::fprintf(out, "%s\n", said.c_str());
    }
    return status;
  }
  // Does nothing without --vcd. When the trace failed on the way, the file is marked incomplete
  // and still put in place.
  outputs.Commit(r.vcd, !proved.outcome.trace_failed);
  // Write would ignore an empty name by itself; the test spares building the replay text.
  if (!r.counterexample.empty()) {
    const std::string text =
        ReplayFileText(proved, ListSeenFrom(r.counterexample, r.list),
                       std::string(kMadeBy) + kOmrixVersion + " prove of " + Printable(r.list, true) + ".");
    outputs.Write(r.counterexample, text);
  }
  return status;
}

ExitStatus Main(const std::vector<std::string>& args) { return Execute(kProve, args); }

}  // namespace

// The command's entry: its name, its usage lines, a summary and the function to call. The usage is
// written by hand and not drawn from kOptions, so an option added to the table must be added here
// as well.
const CommandEntry kProveCommand = {
    "prove",
    "LIST.awl --always \"COND...\" | --never \"COND...\" | --reach \"COND...\" [--each-step]\n"
    "[--free \"INPUT...\"]... [--fix INPUT=VALUE]... [--set OPERAND=VALUE]... [--within N|TIME]\n"
    "[--max-states N] [--engine search|induction|both] [--speed N] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "[--counterexample FILE.test] [--vcd FILE] [--stats] [-j N]",
    "proves a property of a list for every input sequence, or gives the shortest counterexample", Main};

}  // namespace cli
