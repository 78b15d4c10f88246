/*
 * Fills a ProveBlock from the words of its lines or of command-line options, refusing what
 * contradicts the block so far. The three goal commands share one reader; free and fix share
 * another, which hands each word to the function that adds it. Inputs are compared bit by bit, so
 * EB0 and E0.3 clash whichever is given first. Sets are checked apart, by CheckSet, once the block
 * is complete, because a set may come before the free or fix line that claims its input.
 */
#include "scenario/prove_block.h"

#include <algorithm>

#include "base/number.h"
#include "scenario/duration.h"

namespace scenario {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Joined(const std::vector<std::string_view>& words, size_t from) {
  std::string s;
  for (size_t i = from; i < words.size(); ++i) s += (s.empty() ? "" : " ") + std::string(words[i]);
  return s;
}

// kNone has no entry, so GoalWord answers it with an empty word.
constexpr struct {
  std::string_view word;
  ProveBlock::Goal goal;
} kGoals[] = {
    {"always", ProveBlock::Goal::kAlways},
    {"never", ProveBlock::Goal::kNever},
    {"reach", ProveBlock::Goal::kReach},
};

std::string_view GoalWord(ProveBlock::Goal goal) {
  for (const auto& g : kGoals)
    if (g.goal == goal) return g.word;
  return "";
}

// The input bits an operand names, as flat cell indices.
std::vector<int> BitsOf(const Operand& o) {
  // A cell's index is segment * 8 + bit: E1.3 is 11, and EB1 covers 8 to 15. The area is not
  // looked at, so callers first make sure that the operand is an input.
  if (o.kind == Operand::Kind::kByte) {
    std::vector<int> bits;
    for (int b = 0; b < 8; ++b) bits.push_back(o.segment * 8 + b);
    return bits;
  }
  return {o.segment * 8 + o.bit};
}

// The area alone would not do: a timer or counter read by ParseOperand keeps the default area 'E'.
bool IsInput(const Operand& o) {
  return o.area == 'E' && (o.kind == Operand::Kind::kBit || o.kind == Operand::Kind::kByte);
}

// Not 0, because 0 is a real answer: the input was given on the command line.
constexpr int kNowhere = -1;

// The line that makes a bit free or holds it (0 for a block of the command line, which has no lines), or
// kNowhere.
int FreeLine(const ProveBlock& block, int bit) {
  for (const ProveBlock::Input& i : block.free) {
    const std::vector<int> bits = BitsOf(i.operand);
    if (std::find(bits.begin(), bits.end(), bit) != bits.end()) return i.line;
  }
  return kNowhere;
}
// A held byte holds all eight of its bits, those at 0 too: after fix EB0=5, E0.1 is found here as
// well as E0.0.
int FixLine(const ProveBlock& block, int bit) {
  for (const ProveBlock::Held& h : block.fix) {
    const std::vector<int> bits = BitsOf(h.operand);
    if (std::find(bits.begin(), bits.end(), bit) != bits.end()) return h.line;
  }
  return kNowhere;
}

// " on line N", or nothing for the command line.
std::string At(std::string_view words, int line) {
  return line > 0 ? " " + std::string(words) + " line " + std::to_string(line) : "";
}

// Undoes the index of BitsOf: 11 is 11 / 8 = 1 and 11 % 8 = 3, so "E1.3".
std::string BitName(int bit) { return "E" + std::to_string(bit / 8) + "." + std::to_string(bit % 8); }

}  // namespace

// The block changes only after every word has been read, so a faulty goal line leaves the goal at
// kNone and a later goal line is still accepted.
bool ReadGoal(ProveBlock& block, ProveBlock::Goal goal, const std::vector<std::string_view>& words, int line,
              std::string& error) {
  const std::string name(GoalWord(goal));
  if (block.goal != ProveBlock::Goal::kNone) {
    error = name + ": the block has its goal already" + At("on", block.goal_line) + " (one of always, never, reach)";
    return false;
  }
  size_t end = words.size();
  bool each_step = false;
  // "each step" counts only as the last two words. The sizes are tested before the words are
  // looked at, since the line may hold none.
  if (end >= 1 && words[end - 1] == "step" && end >= 2 && words[end - 2] == "each") {
    each_step = true;
    end -= 2;
  } else if (std::find(words.begin(), words.end(), "each") != words.end()) {
    // An "each" without its "step" at the end is quoted from there on, rather than reported as a
    // bad condition.
    const size_t at = static_cast<size_t>(std::find(words.begin(), words.end(), "each") - words.begin());
    error = name + ": " + Quoted(Joined(words, at)) + " is not each step";
    return false;
  }
  // Tested after "each step" is cut off, so that "always each step" is also told that it lacks a
  // condition.
  if (end == 0) {
    error = name + " needs a condition, such as " + name + " A0.0=1";
    return false;
  }
  std::vector<Condition> conditions;
  for (size_t i = 0; i < end; ++i) {
    Condition c;
    if (!ParseCondition(words[i], name, c, error)) return false;
    conditions.push_back(c);
  }
  block.goal = goal;
  block.conditions = std::move(conditions);
  block.each_step = each_step;
  block.goal_line = line;
  // All words go in, "each step" included, so that messages quote the goal in full.
  block.goal_text = name + " " + Joined(words, 0);
  return true;
}

bool AddFree(ProveBlock& block, std::string_view word, int line, std::string& error) {
  Operand o;
  // The comma is looked for first, so that "E0.0,E0.1" is explained as two words run together and
  // not as a bad bit number.
  if (!WithoutComma(word, error) || !ParseOperand(word, o, error)) {
    error = "free: " + error;
    return false;
  }
  if (!IsInput(o)) {
    error = "free: " + Quoted(word) + " is not an input (free takes inputs such as E0.0 or EB0)";
    return false;
  }
  // Every bit is checked before the operand is added, so a refused byte leaves nothing of itself
  // behind. With E0.3 free already, EB0 is refused and the message names E0.3.
  for (const int bit : BitsOf(o)) {
    if (const int at = FreeLine(block, bit); at != kNowhere) {
      error = "free " + BitName(bit) + " is free already" + At("from", at);
      return false;
    }
    if (const int at = FixLine(block, bit); at != kNowhere) {
      error = "free " + BitName(bit) + " is held by fix" + At("on", at);
      return false;
    }
  }
  block.free.push_back({o, line});
  // Keeps the first line that frees an input; later ones leave it alone.
  if (block.free_line == 0) block.free_line = line;
  return true;
}

bool AddFix(ProveBlock& block, std::string_view word, int line, std::string& error) {
  std::pair<Operand, int64_t> held;
  // The reason already begins with "fix", so it is passed on as it is.
  if (!ParseAssignment(word, "fix", held, error)) return false;
  if (!IsInput(held.first)) {
    error = "fix: " + NameOf(held.first) + " is not an input (fix holds inputs, such as E0.2=1 or EB0=5)";
    return false;
  }
  // A second hold is refused even at the same value: after fix EB0=5, E0.0=1 is an error although
  // bit 0 is 1 already. As AddFree makes the same two checks, a bit stands in at most one of the
  // two lists.
  for (const int bit : BitsOf(held.first)) {
    if (const int at = FixLine(block, bit); at != kNowhere) {
      error = "fix " + BitName(bit) + " is held already" + At("from", at);
      return false;
    }
    if (const int at = FreeLine(block, bit); at != kNowhere) {
      error = "fix " + BitName(bit) + " is free" + At("on", at);
      return false;
    }
  }
  block.fix.push_back({held.first, held.second, line});
  return true;
}

// This and the next two only choose the goal. They exist because a BlockLine has no parameter for
// it, and the scenario reader passes these functions on by pointer.
bool ReadAlways(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error) {
  return ReadGoal(block, ProveBlock::Goal::kAlways, words, line, error);
}
bool ReadNever(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error) {
  return ReadGoal(block, ProveBlock::Goal::kNever, words, line, error);
}
bool ReadReach(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error) {
  return ReadGoal(block, ProveBlock::Goal::kReach, words, line, error);
}

namespace {

// free and fix: inputs, at least one, each taken as it is read.
bool ReadInputs(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error,
                std::string_view needs, bool (*add)(ProveBlock&, std::string_view, int, std::string&)) {
  if (words.empty()) {
    error = needs;
    return false;
  }
  // Words before a faulty one stay in the block, so after a false return the block may hold part
  // of the line.
  for (const std::string_view word : words)
    if (!add(block, word, line, error)) return false;
  return true;
}

}  // namespace

bool ReadFree(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error) {
  return ReadInputs(block, words, line, error, "free needs inputs, such as free E0.0 E0.1", AddFree);
}

bool ReadFix(ProveBlock& block, const std::vector<std::string_view>& words, int line, std::string& error) {
  return ReadInputs(block, words, line, error, "fix needs INPUT=VALUE, such as fix E0.2=1", AddFix);
}

// within N passes | within TIME
bool ReadWithin(ProveBlock& block, const std::vector<std::string_view>& rest, int line, std::string& error) {
  // Set only when a bound has been read well, so a faulty within line does not count as given.
  if (block.within_line != 0) {
    error = "within is given already on line " + std::to_string(block.within_line);
    return false;
  }
  const std::string form = "within needs N passes or a time, such as within 100 passes or within 10s";
  if (rest.size() > 2) {
    // A time such as "10s" is one word, a number of passes two. In "10s each step" the extra words
    // therefore begin at 1, and in "100 passes each step" at 2; both get the hint about the goal's
    // line.
    const size_t bound = IsDuration(rest[0]) ? 1 : 2;
    // The goal's line is looked at each step, not the bound.
    const bool each_step = rest.size() == bound + 2 && rest[bound] == "each" && rest[bound + 1] == "step";
    error = "within: unexpected " + Quoted(Joined(rest, bound)) + " after the bound" +
            (each_step ? " (each step belongs on the goal's line, such as never A0.0=1 each step)" : "");
    return false;
  }
  uint64_t number = 0;
  if (rest.size() == 1 && IsDuration(rest[0])) {
    // The one form that is complete in a single word.
    if (!SetWithin(block, rest[0], error)) return false;
  } else if (rest.size() == 1 && base::ReadDecimal(rest[0], UINT64_MAX, number) == base::Decimal::kNumber) {
    // A number alone is most often a time without its unit: the forms are shown with this number.
    const std::string n(rest[0]);
    error = "within: " + Quoted(n) + " needs passes after the number, or a unit: within " + n + " passes or within " +
            n + "s";
    return false;
  } else if (rest.size() != 2) {
    // Either no word at all or a single one that is neither a time nor a number. Past this branch
    // there are exactly two words, so rest[1] can be read.
    error = form;
    return false;
  } else if (IsTimeUnit(rest[1])) {
    error = "within: write a time as one word, " + std::string(rest[0]) + std::string(rest[1]);
    return false;
  } else if (rest[1] != "passes" && rest[1] != "pass") {
    error = "within: " + Quoted(rest[1]) + " is not passes (a proof counts passes or takes a time, such as within 10s)";
    return false;
  } else if (IsDuration(rest[0]) || !SetWithin(block, rest[0], error)) {
    // `error` is still empty when the first word is a time, as in "10s passes", because SetWithin
    // is then not called; a reason from SetWithin is kept. This needs the caller to come with an
    // empty `error`.
    if (error.empty()) error = "within: " + Quoted(rest[0]) + " is not a number of passes";
    return false;
  }
  block.within_line = line;
  return true;
}

// Either form replaces the other, so the last call decides. "100" sets `within` to 100 and clears
// the time and its text; "10s" sets the time and its text and leaves `within` as it was, since a
// time above 0 takes precedence over it.
bool SetWithin(ProveBlock& block, std::string_view word, std::string& error) {
  int64_t count = 0, micros = 0;
  if (!ParseCountOrDuration(word, count, micros, error)) {
    error = "within: " + error;
    return false;
  }
  block.within = micros > 0 ? block.within : count;
  block.within_micros = micros;
  block.within_text = micros > 0 ? std::string(word) : "";
  return true;
}

// Stops at the first clash, so one command yields at most one fault.
ScenarioFault CheckSet(const ProveBlock& block, const Command& set) {
  for (const auto& [operand, value] : set.sets) {
    // Outputs, markers, timers and counters may be set freely. The kind is tested too because
    // timers and counters carry the area 'E'.
    if (operand.area != 'E' || (operand.kind != Operand::Kind::kBit && operand.kind != Operand::Kind::kByte)) continue;
    // Goes bit by bit, so that set EB0=1 is refused when only E0.3 is free, and the message names
    // that bit.
    for (const int bit : BitsOf(operand)) {
      if (const int at = FreeLine(block, bit); at != kNowhere) {
        return {set.line, "set " + BitName(bit) + ": the input is free" + At("on", at) +
                              ", so it takes either value in every pass (fix holds an input at one)"};
      }
      // The values are not compared: setting a held input is refused even to the value it is held
      // at.
      if (const int at = FixLine(block, bit); at != kNowhere)
        return {set.line, "set " + BitName(bit) + ": the input is held by fix" + At("on", at)};
    }
  }
  return {0, ""};
}

}  // namespace scenario
