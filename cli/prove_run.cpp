#include "cli/prove_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "base/number.h"
#include "base/shown_text.h"
#include "base/stop_signals.h"
#include "cli/fault_text.h"
#include "engine/clock.h"
#include "files/error_reason.h"
#include "prove/engines.h"
#include "prove/footprint.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"
#include "scenario/prove_block.h"
#include "syntax/check.h"

namespace cli {

using base::Printable, base::StopRequested, base::Counted;
using scenario::Operand, scenario::SetValue, scenario::NameOf, scenario::Condition, scenario::ConditionText,
    scenario::FileText, scenario::QuotedText,
    scenario::Command, scenario::ScenarioTest, scenario::Scenario, scenario::kMaxCount, scenario::ProveBlock,
    scenario::StepUnits, scenario::kMicrosPerUnit, scenario::RunSettings, scenario::HeadlessRun;

namespace {

using Kind = ProveBlock::Goal;

std::string Number(int64_t n) { return std::to_string(n); }
std::string InputName(int cell) { return "E" + Number(cell / 8) + "." + Number(cell % 8); }

// The flat cell indices of the input bits an operand names.
std::vector<uint16_t> CellsOf(const Operand& o) {
  std::vector<uint16_t> cells;
  // Whatever is not a byte counts as one bit, so an operand given here has to be a bit or a byte.
  const int bits = o.kind == Operand::Kind::kByte ? 8 : 1;
  for (int b = 0; b < bits; ++b)
    cells.push_back(static_cast<uint16_t>(engine::CellIndex(o.area, o.segment, bits == 8 ? b : o.bit)));
  return cells;
}

prove::Atom AtomOf(const Condition& c) {
  prove::Atom a;
  a.comparison = c.comparison;
  a.value = static_cast<int32_t>(c.value);
  switch (c.operand.kind) {
    case Operand::Kind::kBit:
      a.kind = prove::Atom::Kind::kCell;
      a.index = static_cast<uint16_t>(engine::CellIndex(c.operand.area, c.operand.segment, c.operand.bit));
      break;
    case Operand::Kind::kByte:
      a.kind = prove::Atom::Kind::kByte;
      // A byte is named by the cell of its bit 0: AB1 has the index of A1.0.
      a.index = static_cast<uint16_t>(engine::CellIndex(c.operand.area, c.operand.segment, 0));
      break;
    case Operand::Kind::kTimer:
      a.kind = prove::Atom::Kind::kTimer;
      a.index = static_cast<uint16_t>(c.operand.segment);
      break;
    case Operand::Kind::kCounter:
      a.kind = prove::Atom::Kind::kCounter;
      a.index = static_cast<uint16_t>(c.operand.segment);
      break;
  }
  return a;
}

// A block without a goal would come out as reach, so the goal must have been set by now.
prove::Goal GoalOf(const ProveBlock& b) {
  prove::Goal g;
  g.kind = b.goal == Kind::kAlways ? prove::GoalKind::kAlways
           : b.goal == Kind::kNever ? prove::GoalKind::kNever
                                    : prove::GoalKind::kReach;
  for (const Condition& c : b.conditions) g.atoms.push_back(AtomOf(c));
  g.each_step = b.each_step;
  return g;
}

// Whether a line of the list writes one of the cells.
bool ListWrites(const engine::CompiledList& list, const std::vector<uint16_t>& cells) {
  // Lines are numbered from 1, and count() is itself the last line.
  for (int line = 1; line <= list.count(); ++line) {
    const engine::Instruction& in = list.at(line);
    const engine::Action a = in.action();
    if (in.addressing() != engine::Addressing::kCell) continue;
    if (a != engine::Action::kAssign && a != engine::Action::kSet && a != engine::Action::kReset) continue;
    for (const uint16_t cell : cells)
      if (in.index == cell) return true;
  }
  return false;
}

Operand InputBit(int cell) {
  Operand o;
  o.kind = Operand::Kind::kBit;
  o.area = 'E';
  o.segment = cell / 8;
  o.bit = cell % 8;
  return o;
}

// Makes a set command for the replay. Its text is just the command word, since ReplayFileText
// writes the values from `sets`.
Command SetCommand(int line, std::vector<std::pair<Operand, int64_t>> sets) {
  Command c;
  c.kind = Command::Kind::kSet;
  c.line = line;
  c.text = "set";
  c.sets = std::move(sets);
  return c;
}

// The fewest steps a pass of the list can take: those before its first block end, which may be a
// conditional one. A pass runs from line 1 down, with nothing to jump over.
int64_t ShortestPass(const engine::CompiledList& list) {
  for (int line = 2; line <= list.count(); ++line) {
    const engine::Action a = list.at(line).action();
    if (a == engine::Action::kBlockEnd || a == engine::Action::kConditionalBlockEnd) return line - 1;
  }
  // Without a block end the whole list is the pass. The floor of 1 keeps an empty list from making
  // PassesWithin divide by zero.
  return std::max<int64_t>(1, list.count());
}

// How deep a bound in virtual time looks: as many passes as every run of that much time takes, to its
// first pass end at or after it, however short its passes. Where no conditional block end comes before
// the last, every pass is that short, and the bound is exact.
int64_t PassesWithin(int64_t micros, const engine::CompiledList& list, int speed) {
  // A pass in microseconds: 4 steps of 100 us are 400.
  const int64_t pass = ShortestPass(list) * StepUnits(speed) * kMicrosPerUnit;
  // Rounds up, so the time is reached and not just approached: 1000 us with passes of 400 us gives
  // (1000 + 399) / 400 = 3.
  return (micros + pass - 1) / pass;
}

// The problem a block asks, and what the run of its path needs to know.
struct Question {
  prove::Problem problem;
  // The order of `free` matters: the inputs of a path are indexed by it, pass by pass.
  std::vector<uint16_t> free, fixed;
  // One entry for each held bit, also where the block holds a byte.
  std::vector<std::pair<Operand, int64_t>> fixed_values;
  int free_line;  // the line its free inputs are given on: a scenario line for the replay's sets
  // True if the list writes a free or a held input, so that an input may have changed since it was
  // last set. The replay then sets them anew before each pass.
  bool list_writes_inputs;
};

class BlockRun {
 public:
  BlockRun(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& block,
           const ProveSettings& settings)
      : store_(store),
        scenario_(scenario),
        block_(block),
        b_(*block.prove),
        settings_(settings),
        start_(store, StartSettings(block), nullptr) {}

  ProveOutcome Run(const TestTrace& trace, bool draw_failures);

 private:
  static RunSettings StartSettings(const ScenarioTest& block) {
    RunSettings s = block.settings;
    s.max_steps = kMaxCount;
    return s;
  }
  std::string Where(int line) const {
    return scenario_.path.empty() ? "" : Printable(scenario_.path, true) + ":" + Number(line) + ": ";
  }
  std::string Goal() const { return Where(b_.goal_line) + Printable(b_.goal_text, true); }
  void Ask();
  // The path as a test, and the inputs it gives as messages name them.
  void Replay(const prove::Path& path, ProveOutcome& out) const;
  std::string InputsOf(const prove::Path& path) const;
  std::string ClockReason(const prove::Result& r) const;
  // The bound as the block gives it: "5000 passes", or "2s (5000 passes)".
  std::string Bound() const;
  std::string Verdict(const prove::Answered& a, bool& passed) const;
  std::string Statistics(const prove::Answered& a, double seconds) const;

  const syntax::AWL_STORE& store_;
  const Scenario& scenario_;
  const ScenarioTest& block_;
  const ProveBlock& b_;
  const ProveSettings& settings_;
  // Stays alive with the object because the problem points at its controller and Replay reads the
  // first input values from it.
  HeadlessRun start_;  // its controller is the start of every run the proof makes
  Question q_;
};

// Brings the controller to the start of the runs and fills q_. The sets come first, then the held
// inputs; what both have written into memory is the state the search begins from.
void BlockRun::Ask() {
  start_.Start();
  engine::Controller& start = start_.controller();
  std::vector<uint16_t> set_inputs;
  for (const Command& c : block_.commands) {
    for (const auto& [operand, value] : c.sets) {
      SetValue(start.memory, operand, value);
      // Remembered so that the default below does not free an input that was given a start value.
      if (operand.area == 'E' && (operand.kind == Operand::Kind::kBit || operand.kind == Operand::Kind::kByte))
        for (const uint16_t cell : CellsOf(operand)) set_inputs.push_back(cell);
    }
  }
  for (const ProveBlock::Held& h : b_.fix) {
    SetValue(start.memory, h.operand, h.value);
    for (const uint16_t cell : CellsOf(h.operand)) {
      q_.fixed.push_back(cell);
      // The bit is read back after SetValue has written the operand, so EB0=5 becomes eight single
      // values without being split up here.
      q_.fixed_values.push_back({InputBit(cell), start.memory.Cell(cell)});
    }
  }
  if (b_.free.empty()) {
    // Every input the list names, but those held or set.
    for (const uint16_t cell : prove::InputsNamed(start.list())) {
      // With E0.0, E0.1 and E0.2 named by the list, "set E0.1=1" and "fix E0.2=1" leave E0.0 as
      // the one free input.
      const bool taken = std::find(q_.fixed.begin(), q_.fixed.end(), cell) != q_.fixed.end() ||
                         std::find(set_inputs.begin(), set_inputs.end(), cell) != set_inputs.end();
      if (!taken) q_.free.push_back(cell);
    }
  } else {
    for (const ProveBlock::Input& i : b_.free)
      for (const uint16_t cell : CellsOf(i.operand)) q_.free.push_back(cell);
  }
  // A default set of free inputs has no line of its own, so its set commands are reported at the
  // line of the block.
  q_.free_line = b_.free_line != 0 ? b_.free_line : block_.line;
  // Free and held inputs are looked up together, since a write to either kind makes the replay set
  // both again.
  std::vector<uint16_t> inputs = q_.free;
  inputs.insert(inputs.end(), q_.fixed.begin(), q_.fixed.end());
  q_.list_writes_inputs = ListWrites(start.list(), inputs);

  prove::Problem& p = q_.problem;
  // Points into start_, so the problem is usable as long as this object lives.
  p.start = &start;
  p.free_inputs = q_.free;
  p.fixed_inputs = q_.fixed;
  p.goal = GoalOf(b_);
  // A time is turned into passes here because that takes the list and the speed, which were not at
  // hand when the block was read.
  p.max_passes = b_.within_micros > 0 ? PassesWithin(b_.within_micros, start.list(), block_.settings.speed) : b_.within;
  p.max_states = settings_.max_states;
  p.threads = settings_.threads;
  // Lets a stop signal end the search, which then answers kInterrupted.
  p.stop = &StopRequested;
}

void BlockRun::Replay(const prove::Path& path, ProveOutcome& out) const {
  // The commands are gathered first: a run of passes with nothing between them becomes one command.
  std::vector<Command> commands;
  std::vector<std::string>& comments = out.replay_comments;
  const auto add = [&](Command c, std::string comment) {
    commands.push_back(std::move(c));
    comments.push_back(std::move(comment));
  };
  for (const Command& c : block_.commands) add(c, "");
  if (!q_.fixed_values.empty()) add(SetCommand(b_.fix.front().line, q_.fixed_values), "held");
  const engine::PlcMemory& start = start_.controller().memory;
  const size_t passes = path.passes();
  for (size_t pass = 0; pass < passes; ++pass) {
    const bool last = pass + 1 == passes;
    std::vector<std::pair<Operand, int64_t>> sets;
    for (size_t i = 0; i < q_.free.size(); ++i) {
      const int before = pass == 0 ? start.Cell(q_.free[i]) : path.input(pass - 1, i);
      if (pass == 0 || q_.list_writes_inputs || path.input(pass, i) != before)
        sets.push_back({InputBit(q_.free[i]), path.input(pass, i)});
    }
    if (q_.list_writes_inputs && pass > 0)
      sets.insert(sets.end(), q_.fixed_values.begin(), q_.fixed_values.end());
    if (!sets.empty()) add(SetCommand(q_.free_line, std::move(sets)), "the inputs of pass " + Number(pass + 1));
    Command run;
    if (last && path.steps >= 0) {
      run.kind = Command::Kind::kStep;
      run.count = path.steps;
      run.text = "step " + Number(path.steps);
      add(run, "into pass " + Number(pass + 1));
    } else if (!commands.empty() && commands.back().kind == Command::Kind::kPass) {
      // Passes with nothing set between them run as one command.
      ++commands.back().count;
      commands.back().text = "pass " + Number(commands.back().count);
    } else {
      run.kind = Command::Kind::kPass;
      run.text = "pass";
      add(run, "");
    }
    if (path.random[pass] >= 0 && !(last && path.steps >= 0))
      add(SetCommand(block_.line, {{Operand{Operand::Kind::kBit, 'M', 127, 5}, path.random[pass]}}),
          "the random marker at the end of pass " + Number(pass + 1));
  }
  // The goal as a check that fails exactly where the goal is hit: a never where all of its conditions hold
  // at once, an always where any of them fails; a witness of a reach passes where they all hold.
  Command expect;
  expect.kind = b_.goal == Kind::kNever ? Command::Kind::kExpectNot : Command::Kind::kExpect;
  expect.line = b_.goal_line;
  expect.text = b_.goal_text;
  expect.conditions = b_.conditions;
  add(expect, b_.goal_text);
  out.replay.Begin(block_.name, block_.line, block_.settings);
  for (Command& c : commands) {
    if (c.line == 0) c.line = block_.line;
    out.replay.Add(c);
  }
}

std::string BlockRun::InputsOf(const prove::Path& path) const {
  std::string inputs, random;
  for (size_t pass = 0; pass < path.passes(); ++pass) {
    std::string changed;
    for (size_t i = 0; i < q_.free.size(); ++i) {
      if (pass > 0 && path.input(pass, i) == path.input(pass - 1, i)) continue;
      changed += (changed.empty() ? "" : " ") + InputName(q_.free[i]) + "=" + Number(path.input(pass, i));
    }
    if (!changed.empty()) inputs += (inputs.empty() ? "; inputs from pass " : ", from pass ") + Number(pass + 1) + ": " + changed;
    const int r = path.random[pass];
    if (r >= 0 && (pass == 0 || path.random[pass - 1] != r))
      random += (random.empty() ? "; M127.5 from the end of pass " : ", from the end of pass ") + Number(pass + 1) + ": " +
                Number(r);
  }
  return inputs + random;
}

std::string BlockRun::ClockReason(const prove::Result& r) const {
  // A clock line of 0 means that no line reads the clock itself, which leaves the marker as the
  // cause.
  if (r.clock_line == 0) return "the second marker M127.6 is read";
  const std::string line(syntax::WrittenForm(store_.AWL[r.clock_line]).view());
  return "the list reads the clock at line " + Number(r.clock_line) + " \"" + Printable(line, false) + "\"";
}

std::string BlockRun::Bound() const {
  const std::string passes = Counted(q_.problem.max_passes, "pass");
  return b_.within_micros > 0 ? b_.within_text + " (" + passes + ")" : passes;
}

// How a proof was made: by the search, the states it counted; by induction, the argument.
std::string HowProved(const prove::Result& r) {
  const prove::Stats& s = r.stats;
  switch (r.proof.method) {
    case prove::Proof::Method::kSearch: {
      // A run that stops with nothing left to execute reaches a state in a pass that never ends.
      const std::string states = Counted(s.states, "state");
      return s.passes == 0  ? "1 state, the start alone"
             : s.ended == 0 ? states + ", and no run ends its first pass"
                            : states + ", all reached within " + Counted(s.passes, "pass");
    }
    case prove::Proof::Method::kKInduction: return "k = " + Number(r.proof.k);
    case prove::Proof::Method::kPdr: return "IC3, an invariant of " + Counted(r.proof.clauses, "clause");
  }
  return "";
}

// The answer of a proof that found no path.
std::string BlockRun::Verdict(const prove::Answered& a, bool& passed) const {
  const prove::Result& r = a.result;
  const prove::Stats& s = r.stats;
  const bool reach = b_.goal == Kind::kReach;
  const bool searched = r.proof.method == prove::Proof::Method::kSearch;
  const std::string states = Counted(s.states, "state");
  switch (r.answer) {
    case prove::Answer::kNeverHit:
      passed = !reach;
      if (reach)
        return ": unreachable, no input sequence gets there (" + std::string(searched ? "" : "by induction, ") + HowProved(r) + ")";
      return searched ? ": proved for every input sequence (" + HowProved(r) + ")"
                      : ": proved by induction (" + HowProved(r) + ")";
    case prove::Answer::kUndecided:
      passed = false;
      return ": not decided by induction within its limit of work: no run of up to " + Counted(s.passes, "pass") +
             " gets there, and no argument was found";
    case prove::Answer::kNotApplicable:
      passed = false;
      return ": not decided: induction does not take this list, since " +
             (r.clock ? ClockReason(r) : std::string("it has no block end after line 1, or starts from a count outside 0 to 999")) +
             " (--engine search or both explores it)";
    case prove::Answer::kBounded:
      passed = !reach;
      return std::string(reach ? ": not reached by any input sequence of up to " : ": holds for every input sequence of up to ") +
             Bound() + ", not " + (reach ? "unreachable" : "proved") + ": " + ClockReason(r) +
             ", so virtual time is part of every state and no state comes again (" + Counted(s.states, "state") + ")";
    case prove::Answer::kOutOfPasses:
      passed = false;
      if (a.engine == prove::Engine::kInduction)
        return ": not decided within " + Bound() + ": the shortest run that gets there has " + Counted(s.passes, "pass");
      // Whether longer runs would reach new states is not known: their passes were not run.
      return ": not decided within " + Bound() + ": " + states + " reached, longer runs not looked at";
    case prove::Answer::kOutOfStates:
      passed = false;
      return ": not decided within the limit of " + Counted(settings_.max_states, "state") + ": explored to pass " +
             Number(s.passes);
    default: break;
  }
  passed = false;
  return "";
}

ProveOutcome BlockRun::Run(const TestTrace& trace, bool draw_failures) {
  ProveOutcome out;
  Ask();
  const auto started = std::chrono::steady_clock::now();
  const prove::Answered answered = prove::Prove(q_.problem, settings_.engines);
  const prove::Result& r = answered.result;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  TestOutcome& o = out.outcome;
  if (r.answer == prove::Answer::kInterrupted) {
    o.interrupted = true;
    return out;
  }
  if (r.answer == prove::Answer::kHit) {
    Replay(r.path, out);
    TestHooks hooks;
    hooks.draw_failures = draw_failures && b_.goal != Kind::kReach;
    const ScenarioTest replay = out.replay[0];  // the run holds it while it runs
    TestRun run(store_, scenario_, replay, kMaxCount, trace, hooks);
    TestOutcome replayed = run.Run();
    if (replayed.interrupted) {
      o.interrupted = true;
      return out;
    }
    o.trace_failed = replayed.trace_failed;
    // The replay is the proof of the path: it must end where the search said the goal is hit. A
    // counterexample's expect fails there, and its failure, the last, is the block's.
    const bool hit = q_.problem.goal.Hit(run.headless().controller().memory);
    const std::string moment = MomentOf(run.headless());
    const bool reach = b_.goal == Kind::kReach;
    if (!hit || (!reach && replayed.failures.empty())) {
      o.failures.push_back(Goal() + ": the run the proof found does not replay as found (a fault of omrix): " +
                           (replayed.failures.empty() ? "it ends " + moment : replayed.failures.back()));
    } else if (reach) {
      o.notes.push_back(Goal() + ": reached " + moment + InputsOf(r.path));
      out.summary = b_.goal_text + " is reached " + moment;
    } else {
      // The replay's failure is the block's, and so is its chart.
      o.failures.push_back(replayed.failures.back() + InputsOf(r.path));
      o.chart = std::move(replayed.chart);
      out.summary = b_.goal_text + " fails " + moment;
    }
  } else {
    out.none = r.answer == prove::Answer::kNeverHit;
    bool passed = false;
    const std::string verdict = Goal() + Verdict(answered, passed);
    (passed ? o.notes : o.failures).push_back(verdict);
  }
  if (settings_.stats) o.notes.push_back(Where(b_.goal_line) + "statistics: " + Statistics(answered, seconds));
  return out;
}

std::string BlockRun::Statistics(const prove::Answered& a, double seconds) const {
  const prove::Stats& s = a.result.stats;
  char time[32];
  std::snprintf(time, sizeof time, seconds < 0.1 ? "%.2f ms" : "%.3f s", seconds < 0.1 ? seconds * 1000 : seconds);
  const std::string threads = Counted(s.threads, "thread");
  if (a.engine == prove::Engine::kInduction)
    return "answered by induction, " + Counted(s.passes, "pass") + " looked at from the start, " +
           Counted(a.result.work, "unit") + " of work, " + time + ", " + threads;
  char memory[48];
  std::snprintf(memory, sizeof memory, ", peak memory %.1f MiB", static_cast<double>(s.peak_bytes) / (1024.0 * 1024.0));
  return Counted(s.states, "state") + ", " + Counted(s.transitions, "transition") + ", " + Counted(s.passes, "pass") +
         " deep, " + time + memory + ", " + threads + ", keys of " + Counted(s.key_bytes, "byte") +
         (s.fingerprints ? " kept as 128-bit fingerprints" : " kept whole");
}

// The form of a scenario's clock line, such as 2026-01-05 08:00:00: 19 characters, which the
// buffer holds with room to spare.
std::string ClockText(int64_t seconds) {
  const engine::LocalTime t = engine::CalendarTime(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

ProveOutcome RunProveBlock(const syntax::AWL_STORE& store, const Scenario& scenario, const ScenarioTest& block,
                           const ProveSettings& settings, const TestTrace& trace, bool draw_failures) {
  return BlockRun(store, scenario, block, settings).Run(trace, draw_failures);
}

std::string ReplayFileText(const ProveOutcome& proved, const std::string& list, const std::string& comment) {
  const ScenarioTest t = proved.replay[0];
  std::string s = "# " + comment + "\n# " + proved.summary + ".\n";
  s += "list " + FileText(list) + "\n";
  const RunSettings defaults;
  if (t.settings.speed != defaults.speed) s += "speed " + Number(t.settings.speed) + "\n";
  if (t.settings.clock_start != defaults.clock_start) s += "clock " + ClockText(t.settings.clock_start) + "\n";
  if (t.settings.seed != defaults.seed) s += "seed " + std::to_string(t.settings.seed) + "\n";
  s += "\ntest " + QuotedText(t.name) + "\n";
  size_t i = 0;
  for (const Command& c : t.commands) {
    std::string line;
    switch (c.kind) {
      case Command::Kind::kSet:
        line = "set";
        for (const auto& [operand, value] : c.sets) line += " " + NameOf(operand) + "=" + Number(value);
        break;
      case Command::Kind::kExpect:
      case Command::Kind::kExpectNot:
        line = c.kind == Command::Kind::kExpect ? "expect" : "expect not";
        for (const Condition& condition : c.conditions) line += " " + ConditionText(condition);
        break;
      default: line = c.text; break;
    }
    const std::string& note = proved.replay_comments[i++];
    if (!note.empty()) line.resize(std::max<size_t>(line.size() + 2, 30), ' ');
    s += "  " + line + (note.empty() ? "" : "# " + note) + "\n";
  }
  return s;
}

std::string ListSeenFrom(const std::string& file, const std::string& list) {
  namespace fs = std::filesystem;
  std::error_code e, f, g;
  // The file's directory may be made only when the file is written.
  const fs::path dir = fs::path(file).parent_path();
  const fs::path from = fs::weakly_canonical(fs::absolute(dir.empty() ? "." : dir, e), f);
  const fs::path to = fs::canonical(list, g);
  if (e || f || g) return list;
  // Up to the root and down again is no shorter than the name from the root.
  const auto first = from.begin(), last = from.end();
  if (std::distance(first, last) < 2 || std::distance(to.begin(), to.end()) < 3 ||
      *std::next(first) != *std::next(to.begin()))
    return to.string();
  return to.lexically_relative(from).string();
}

namespace {

// Removes `path` where it is a plain file that begins with `head`; `what` it is, for the user.
std::string RemoveEarlier(const std::string& path, const std::string& head, const std::string& what) {
  const std::string shown = Printable(path, true);
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return "";
  char begins[32] = {};
  const size_t got = std::fread(begins, 1, sizeof begins, in);
  std::fclose(in);
  if (std::string_view(begins, got).rfind(head, 0) != 0) return "";
  if (unlink(path.c_str()) != 0)
    return shown + ": " + what + " of an earlier proof cannot be removed (" + files::ReasonOf(errno) + ")";
  return shown + ": " + what + " of an earlier proof removed, as no run gets there now";
}

}  // namespace

std::string RemoveEarlierRun(const std::string& path) { return RemoveEarlier(path, "# " + std::string(kMadeBy), "the run"); }

std::string RemoveEarlierTrace(const std::string& path) {
  return RemoveEarlier(path, "$comment omrix ", "the trace of the run");
}

}  // namespace cli
