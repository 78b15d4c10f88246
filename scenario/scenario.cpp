#include "scenario/scenario.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "base/closest_word.h"
#include "base/shown_text.h"
#include "files/list_file.h"
#include "scenario/duration.h"
#include "scenario/prove_block.h"

namespace scenario {

using base::Printable, base::Shortened;

bool Holds(const Condition& condition, int64_t value) {
  return prove::Compare(condition.comparison, value, condition.value);
}

namespace {

// The comparisons by their signs, the two-letter ones first so that "<=" is not read as "<".
constexpr struct {
  std::string_view sign;
  Comparison comparison;
} kComparisons[] = {
    {"!=", Comparison::kNotEqual}, {"<=", Comparison::kLessOrEqual}, {">=", Comparison::kGreaterOrEqual},
    {"=", Comparison::kEqual},     {"<", Comparison::kLess},         {">", Comparison::kGreater},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The line up to its comment: a "#" outside double quotes, so that a name or a file may hold one. Inside
// them a backslash takes the next character with it, so that \" does not end them.
std::string_view WithoutComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;
      continue;
    }
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text in double quotes at the start of `text`, its escapes undone: \" a quote, \\ a backslash, \xHH
// the byte HH, any other backslash itself. `end` is where the closing quote ends; false when there is
// none.
bool TakeQuoted(std::string_view text, std::string& out, size_t& end) {
  out.clear();
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      end = i + 1;
      return true;
    }
    if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
      out += text[++i];
    } else if (c == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 &&
               HexDigit(text[i + 3]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
      i += 3;
    } else {
      out += c;
    }
  }
  return false;
}

// The words of a line, found as they are asked for, so that a line of a million words costs no table of
// them. Fastest in order; asking for an earlier word starts again from the first.
class Words {
 public:
  explicit Words(std::string_view text) : text_(text) { at_ = Skip(0); }
  size_t size() const {
    if (count_ == kUnknown) {
      count_ = 0;
      for (size_t i = Skip(0); i < text_.size(); i = Skip(End(i))) ++count_;
    }
    return count_;
  }
  std::string_view operator[](size_t index) const {
    if (index < index_) {
      index_ = 0;
      at_ = Skip(0);
    }
    for (; index_ < index && at_ < text_.size(); ++index_) at_ = Skip(End(at_));
    return text_.substr(at_, End(at_) - at_);
  }

 private:
  static constexpr size_t kUnknown = ~size_t{0};
  size_t Skip(size_t i) const {
    while (i < text_.size() && IsBlank(text_[i])) ++i;
    return i;
  }
  size_t End(size_t i) const {
    while (i < text_.size() && !IsBlank(text_[i])) ++i;
    return i;
  }

  std::string_view text_;
  mutable size_t count_ = kUnknown;
  mutable size_t index_ = 0;  // the word last found
  mutable size_t at_ = 0;     // where it begins
};

// Text of the file quoted in a message, cut to a length that keeps the message short.
std::string Quoted(std::string_view text) { return "'" + Shortened(text) + "'"; }

// " (did you mean 'expect'?)" when `word` looks like a slip for one of `known`, as the command line
// answers a slip in an option; else `otherwise`.
std::string Suggestion(std::string_view word, const std::vector<std::string_view>& known, std::string otherwise) {
  if (const auto close = base::Closest(word, known)) return " (did you mean " + Quoted(*close) + "?)";
  return otherwise;
}

std::string Joined(const Words& words, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < words.size(); ++i) s += (s.empty() ? "" : " ") + std::string(words[i]);
  return s;
}

}  // namespace

bool ParseCondition(std::string_view word, std::string_view command, Condition& out, std::string& error) {
  const size_t at = word.find_first_of("=!<>");
  // The messages are made only for a mistake: a file may hold millions of conditions, every one good.
  const auto prefix = [&] { return std::string(command) + ": "; };
  const auto not_one = [&] {
    return prefix() + Quoted(word) +
           " is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >=";
  };
  if (!WithoutComma(word, error)) {
    error = prefix() + error;
    return false;
  }
  if (at == std::string_view::npos || at == 0) {
    error = not_one();
    return false;
  }
  Condition c;
  if (!ParseOperand(word.substr(0, at), c.operand, error)) {
    error = prefix() + error;
    return false;
  }
  std::string_view rest = word.substr(at);
  bool compared = false;
  for (const auto& k : kComparisons) {
    if (rest.substr(0, k.sign.size()) == k.sign) {
      c.comparison = k.comparison;
      rest.remove_prefix(k.sign.size());
      compared = true;
      break;
    }
  }
  if (!compared) {
    error = not_one();
    return false;
  }
  std::string why;
  if (!ParseCount(rest, MaxValue(c.operand), c.value, why)) {
    error = std::string(command) + " " + NameOf(c.operand) + ": the value " + why;
    return false;
  }
  out = c;
  return true;
}

std::vector<std::string_view> WordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  const Words line(text);
  for (size_t i = 0; i < line.size(); ++i) words.push_back(line[i]);
  return words;
}

std::string QuotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 32 || byte == 127) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string FileText(std::string_view path) {
  // A quote anywhere would turn what follows it, a comment too, into quoted text.
  const bool plain = !path.empty() && !IsBlank(path.front()) && !IsBlank(path.back()) &&
                     std::none_of(path.begin(), path.end(), [](char c) {
                       return c == '#' || c == '"' || static_cast<unsigned char>(c) < 32 || c == 127;
                     });
  return plain ? std::string(path) : QuotedText(path);
}

std::string ConditionText(const Condition& c) {
  std::string text = NameOf(c.operand);
  for (const auto& k : kComparisons)
    if (k.comparison == c.comparison) text += k.sign;
  return text + std::to_string(c.value);
}

namespace {

// A count of passes or steps: 1 or more.
bool ParseRunCount(std::string_view word, int64_t& out, std::string& error) {
  if (!ParseCount(word, kMaxCount, out, error)) return false;
  if (out < 1) {
    error = Shortened(word) + " is too small (at least 1)";
    return false;
  }
  return true;
}

// The mistakes of one file, in the order of their lines: the first kMaxFaultsShown by line are kept, and
// the rest only counted, with the line of the first of them.
class Faults {
 public:
  void Add(int line, std::string what) {
    Kept fault{line, next_++, std::move(what)};
    if (kept_.size() < kMaxFaultsShown) {
      kept_.push_back(std::move(fault));
      std::push_heap(kept_.begin(), kept_.end());
      return;
    }
    // A mistake on a line before the latest kept one takes that one's place.
    if (kept_.front() < fault) return Drop(fault.line);
    std::pop_heap(kept_.begin(), kept_.end());
    Drop(kept_.back().line);
    kept_.back() = std::move(fault);
    std::push_heap(kept_.begin(), kept_.end());
  }
  // How many were added, kept or not.
  uint64_t count() const { return next_; }
  std::vector<ScenarioFault> Sorted() {
    std::sort_heap(kept_.begin(), kept_.end());
    std::vector<ScenarioFault> out;
    for (Kept& k : kept_) out.push_back({k.line, std::move(k.what)});
    if (dropped_ > 0) {
      out.push_back({first_dropped_, std::to_string(dropped_) + " more mistake" + (dropped_ == 1 ? "" : "s") +
                                         " from this line on, not shown"});
    }
    return out;
  }

 private:
  struct Kept {
    int line;
    uint64_t order;
    std::string what;
    bool operator<(const Kept& other) const { return line != other.line ? line < other.line : order < other.order; }
  };
  void Drop(int line) {
    if (dropped_++ == 0 || line < first_dropped_) first_dropped_ = line;
  }

  std::vector<Kept> kept_;  // a heap, the latest by line on top
  uint64_t next_ = 0;
  uint64_t dropped_ = 0;
  int first_dropped_ = 0;
};

// Whether a word spells a condition as its values write it, so that the command's text need not be kept.
bool Canonical(std::string_view word, const Condition& c) { return word == ConditionText(c); }

// A value of a set as its values write it, "E0.0=1"; a bit of a pulse, "E0.0", or "E0.0=0" when it
// starts off.
std::string AssignmentText(const Operand& operand, int64_t value) { return NameOf(operand) + "=" + std::to_string(value); }
std::string PulseBitText(const Operand& bit, int64_t value) {
  return value == 1 ? NameOf(bit) : AssignmentText(bit, value);
}

// The reader's state across the lines of one file. Each command is coded into the file's tests as its
// line is read, and dropped again when the line turns out faulty, so nothing of a line stays but its code.
class Reader {
 public:
  Reader(const std::string& path, bool list_given) : list_given_(list_given) { out_.path = path; }

  void Reserve(size_t bytes) { out_.tests.Reserve(bytes); }
  void Line(int number, std::string_view raw);
  Scenario Finish(int last_line);

 private:
  void Fault(std::string what) { faults_.Add(number_, std::move(what)); }
  // The settings a file or a test may give once each.
  enum Which { kList, kSpeed, kClock, kSeed, kSettings };

  // Where a command may stand.
  enum class Place : uint8_t {
    kSetting,      // before the first test, for the file, or at the start of a test, for that test
    kHeader,       // anywhere: it begins a test or a prove block
    kTest,         // in a test
    kTestOrBlock,  // in a test, or in a prove block before its goal
    kBlock,        // in a prove block
  };
  // A command of the language: its name, its arguments as the user writes them, where it may stand, and
  // the member that reads its line (`words` the whole line, `rest` what follows the name).
  struct Verb {
    std::string_view name;
    std::string_view arguments;
    Place place;
    void (Reader::*read)(const Words& words, std::string_view rest);
  };
  static const Verb kVerbs[];
  static const Verb* Find(std::string_view name);
  // The commands' names in the table's order, and as a mistake lists them.
  static std::vector<std::string_view> NameList();
  static std::string Names();

  // The readers of the table's lines.
  void List(const Words& words, std::string_view rest) { Setting(kList, words, rest); }
  void Speed(const Words& words, std::string_view rest) { Setting(kSpeed, words, rest); }
  void Clock(const Words& words, std::string_view rest) { Setting(kClock, words, rest); }
  void Seed(const Words& words, std::string_view rest) { Setting(kSeed, words, rest); }
  void TestHeader(const Words&, std::string_view rest) { Test("test", rest); }
  void ProveHeader(const Words&, std::string_view rest) { Test("prove", rest); }
  void Set(const Words& words, std::string_view rest);
  void Pulse(const Words& words, std::string_view rest);
  void Pass(const Words& words, std::string_view) { Run(Command::Kind::kPass, words); }
  void Step(const Words& words, std::string_view) { Run(Command::Kind::kStep, words); }
  void Expect(const Words& words, std::string_view rest);
  void Hold(const Words& words, std::string_view) { HoldOrUntil(Command::Kind::kHold, words); }
  void Until(const Words& words, std::string_view) { HoldOrUntil(Command::Kind::kUntil, words); }
  void Free(const Words& words, std::string_view) { ProveLine(words, ReadFree); }
  void Fix(const Words& words, std::string_view) { ProveLine(words, ReadFix); }
  void Always(const Words& words, std::string_view) { Goal(words, ReadAlways); }
  void Never(const Words& words, std::string_view) { Goal(words, ReadNever); }
  void Reach(const Words& words, std::string_view) { Goal(words, ReadReach); }
  void Goal(const Words& words, BlockLine read) {
    if (prove_) goal_line_ = number_;
    ProveLine(words, read);
  }
  void Within(const Words& words, std::string_view) { ProveLine(words, ReadWithin); }

  void Setting(Which which, const Words& words, std::string_view rest);
  // A test, or with `kind` "prove" a prove block.
  void Test(std::string_view kind, std::string_view rest);
  void ProveLine(const Words& words, BlockLine read);
  // The end of the current test or block: what is wrong with a block as a whole.
  void EndTest();
  void Run(Command::Kind kind, const Words& words);
  void HoldOrUntil(Command::Kind kind, const Words& words);
  // The conditions of words [from, to), into the command when one is being coded; false, with the fault
  // given, on a mistake. `canonical` is cleared when one is not written as its values would write it.
  bool Conditions(const Words& words, size_t from, size_t to, bool& canonical);
  // Whether a command may begin here; a fault when no test has begun.
  bool Begin(std::string_view word, Command::Kind kind);
  void Outside(std::string_view word) {
    Fault(std::string(word) + " stands outside a test: begin one with test \"NAME\"");
  }
  // Ends the command being coded: `c` gives how long it runs, or when, and how a hold or an until looks.
  void End(const Command& c, bool counted, const std::string& text);
  void Drop();

  bool list_given_;
  Scenario out_;
  Faults faults_;
  int number_ = 0;
  RunSettings file_settings_;
  RunSettings test_settings_;  // of the current test
  int file_given_[kSettings] = {};  // the line each setting was given on, 0: not given
  int test_given_[kSettings] = {};
  bool in_test_ = false;
  int first_test_line_ = 0;
  bool test_begun_ = false;  // the current test has a command other than a setting
  bool test_kept_ = false;   // the current test's header is good, so its commands are kept
  bool coding_ = false;      // a command is being coded
  std::shared_ptr<ProveBlock> prove_;  // the current test's question, when it is a prove block
  int goal_line_ = 0;                  // the line of its goal, faulty or not; 0: none yet
  uint64_t faults_before_ = 0;         // the mistakes of the file before the current test
};

// The commands of a scenario file, in the order a mistake lists them.
const Reader::Verb Reader::kVerbs[] = {
    // name     arguments                                         place                 read by
    {"list",   "FILE",                                            Place::kSetting,      &Reader::List},
    {"speed",  "N (1 to 100)",                                    Place::kSetting,      &Reader::Speed},
    {"clock",  "YYYY-MM-DD HH:MM:SS",                             Place::kSetting,      &Reader::Clock},
    {"seed",   "N",                                               Place::kSetting,      &Reader::Seed},
    {"test",   "\"NAME\"",                                        Place::kHeader,       &Reader::TestHeader},
    {"set",    "OPERAND=VALUE... [at TIME]",                      Place::kTestOrBlock,  &Reader::Set},
    {"pulse",  "BIT[=VALUE]... for TIME",                         Place::kTest,         &Reader::Pulse},
    {"pass",   "[N | TIME]",                                      Place::kTest,         &Reader::Pass},
    {"step",   "[N | TIME]",                                      Place::kTest,         &Reader::Step},
    {"expect", "CONDITION... | not CONDITION... | printer BYTE... | halted",
                                                                  Place::kTest,         &Reader::Expect},
    {"hold",   "CONDITION... for N passes [each step] | for N steps | for TIME [each step]",
                                                                  Place::kTest,         &Reader::Hold},
    {"until",  "CONDITION... within N passes | within N steps | within TIME",
                                                                  Place::kTest,         &Reader::Until},
    {"prove",  "\"NAME\"",                                        Place::kHeader,       &Reader::ProveHeader},
    {"free",   "INPUT...",                                        Place::kBlock,        &Reader::Free},
    {"fix",    "INPUT=VALUE...",                                  Place::kBlock,        &Reader::Fix},
    {"always", "CONDITION... [each step]",                        Place::kBlock,        &Reader::Always},
    {"never",  "CONDITION... [each step]",                        Place::kBlock,        &Reader::Never},
    {"reach",  "CONDITION... [each step]",                        Place::kBlock,        &Reader::Reach},
    {"within", "N passes | TIME",                                 Place::kBlock,        &Reader::Within},
};

const Reader::Verb* Reader::Find(std::string_view name) {
  for (const Verb& verb : kVerbs)
    if (verb.name == name) return &verb;
  return nullptr;
}

std::vector<std::string_view> Reader::NameList() {
  std::vector<std::string_view> names;
  for (const Verb& verb : kVerbs) names.push_back(verb.name);
  return names;
}

std::string Reader::Names() {
  std::string names;
  for (std::string_view name : NameList()) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

void Reader::Line(int number, std::string_view raw) {
  number_ = number;
  const std::string_view text = Trimmed(WithoutComment(raw));
  if (text.empty()) return;
  const Words words(text);
  const std::string_view command = words[0];
  const std::string_view rest = Trimmed(text.substr(command.size()));
  const Verb* verb = Find(command);
  // Any line of a test but a setting begins its run, faulty or not: a setting after it stands too late.
  if (in_test_ && (verb == nullptr || verb->place != Place::kSetting)) test_begun_ = true;
  if (verb == nullptr)
    return Fault("unknown command " + Quoted(command) + Suggestion(command, NameList(), " (one of " + Names() + ")"));
  if (prove_ && verb->place == Place::kTest)
    return Fault(std::string(command) + " stands in a prove block, which runs every input sequence itself: the block " +
                 "takes set, free, fix, within and its goal");
  (this->*verb->read)(words, rest);
}

void Reader::Setting(Which which, const Words& words, std::string_view rest) {
  const std::string name(words[0]);
  if (in_test_ && which == kList) return Fault("list stands before the first test");
  if (in_test_ && test_begun_) return Fault(name + " stands at the start of a test, before its other commands");
  int* given = in_test_ ? test_given_ : file_given_;
  if (given[which] != 0) {
    return Fault(name + (which == kList ? " is named already on line " : " is given already on line ") +
                 std::to_string(given[which]));
  }
  RunSettings& settings = in_test_ ? test_settings_ : file_settings_;
  std::string why;
  int64_t number = 0;
  switch (which) {
    case kList:
      if (rest.empty()) return Fault("list needs a file name");
      if (rest[0] == '"') {
        std::string path;
        size_t end = 0;
        if (!TakeQuoted(rest, path, end)) return Fault("the name of the list has no closing quote");
        if (!Trimmed(rest.substr(end)).empty())
          return Fault("unexpected " + Quoted(Trimmed(rest.substr(end))) + " after the name of the list");
        if (path.empty()) return Fault("list needs a file name");
        out_.list = path;
      } else {
        out_.list = rest;
      }
      out_.list_line = number_;
      break;
    case kSpeed:
      if (words.size() != 2) return Fault("speed takes one number from 1 to 100");
      if (!ParseCount(words[1], 100, number, why)) return Fault("speed: " + why);
      if (number < 1) return Fault("speed: " + Shortened(words[1]) + " is too small (at least 1)");
      settings.speed = static_cast<int>(number);
      break;
    case kClock: {
      if (words.size() == 1) return Fault("clock needs a date and time: clock YYYY-MM-DD HH:MM:SS");
      // In double quotes too, as --clock takes it and as its message shows it.
      std::string when = Joined(words, 1, words.size());
      if (rest[0] == '"') {
        size_t end = 0;
        if (!TakeQuoted(rest, when, end)) return Fault("the date and time have no closing quote");
        if (!Trimmed(rest.substr(end)).empty())
          return Fault("unexpected " + Quoted(Trimmed(rest.substr(end))) + " after the date and time");
      }
      if (!ParseClock(when, settings.clock_start, why)) return Fault("clock: " + why);
      break;
    }
    case kSeed:
      if (words.size() != 2) return Fault("seed takes one number");
      if (!ParseCount(words[1], INT64_MAX, number, why)) return Fault("seed: " + why);
      settings.seed = static_cast<uint64_t>(number);
      break;
    case kSettings: break;
  }
  given[which] = number_;
  if (in_test_ && test_kept_) out_.tests.SetSettings(test_settings_);
}

void Reader::Test(std::string_view kind, std::string_view rest) {
  EndTest();
  // From here on the commands belong to a test, also when its header is faulty, so that one mistake is
  // reported once and not again for every command below it; the commands of such a test are not kept.
  const bool prove = kind == "prove";
  const std::string k(kind), what = prove ? "prove block" : "test";
  in_test_ = true;
  faults_before_ = faults_.count();
  if (prove) prove_ = std::make_shared<ProveBlock>();
  goal_line_ = 0;
  if (first_test_line_ == 0) first_test_line_ = number_;
  test_begun_ = false;
  test_kept_ = false;
  std::fill(std::begin(test_given_), std::end(test_given_), 0);
  test_settings_ = file_settings_;

  if (rest.empty() || rest[0] != '"') return Fault(k + " needs a name in double quotes: " + k + " \"NAME\"");
  std::string name;
  size_t close = 0;
  if (!TakeQuoted(rest, name, close)) return Fault("the name of the " + what + " has no closing quote");
  const std::string_view after = Trimmed(rest.substr(close));
  if (!after.empty()) return Fault("unexpected " + Quoted(after) + " after the name of the " + what);
  if (name.empty()) return Fault("the name of the " + what + " is empty");
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return Fault("the name of the " + what + " holds a control character");
  // A name used before is found once the whole file is read (Finish), by sorting rather than by looking
  // back at every test.
  out_.tests.Begin(name, number_, file_settings_, prove_);
  test_kept_ = true;
}

void Reader::ProveLine(const Words& words, BlockLine read) {
  if (!prove_) return Fault(std::string(words[0]) + " stands outside a prove block: begin one with prove \"NAME\"");
  std::vector<std::string_view> rest;
  for (size_t i = 1; i < words.size(); ++i) rest.push_back(words[i]);
  std::string error;
  if (!read(*prove_, rest, number_, error)) Fault(error);
}

void Reader::EndTest() {
  // A block with a faulty line is reported for that line alone: what is missing may be that line. A block
  // whose header is faulty is reported for its header. A block without a goal's line at all misses its
  // goal whatever else is wrong in it.
  if (prove_ && test_kept_ && goal_line_ == 0 && faults_.count() != faults_before_)
    faults_.Add(out_.tests[out_.tests.size() - 1].line, std::string(kNoGoal));
  if (prove_ && test_kept_ && faults_.count() == faults_before_) {
    const ScenarioTest block = out_.tests[out_.tests.size() - 1];
    if (prove_->goal == ProveBlock::Goal::kNone) faults_.Add(block.line, std::string(kNoGoal));
    for (const Command& set : block.commands) {
      const ScenarioFault fault = CheckSet(*prove_, set);
      if (fault.what.empty()) continue;
      faults_.Add(fault.line, fault.what);
      break;
    }
  }
  prove_.reset();
}

bool Reader::Begin(std::string_view word, Command::Kind kind) {
  if (!in_test_) {
    Outside(word);
    return false;
  }
  coding_ = test_kept_;
  if (coding_) out_.tests.BeginCommand(kind, number_);
  return true;
}

void Reader::End(const Command& c, bool counted, const std::string& text) {
  if (coding_) out_.tests.EndCommand(c, counted, text);
  coding_ = false;
}

void Reader::Drop() {
  if (coding_) out_.tests.DropCommand();
  coding_ = false;
}

// Outside a test a command's own mistakes come first, and then that it stands outside a test.
// set OPERAND=VALUE... [at TIME]: the values now, or at that time from the start of the test.
void Reader::Set(const Words& words, std::string_view) {
  const size_t size = words.size();
  Command c;
  size_t end = size;
  if (words[size - 1] == "at") return Fault("set: at needs a time from the start of the test, such as at 1.5s");
  if (size >= 3 && words[size - 2] == "at") {
    end -= 2;
    std::string error;
    c.time_text = words[size - 1];
    if (!ParseDuration(c.time_text, c.at, error)) return Fault("set: " + error);
  }
  if (end == 1) return Fault("set needs OPERAND=VALUE, such as set E0.0=1");
  if (prove_ && c.at >= 0)
    return Fault("set ... at stands in a prove block, whose runs start from what it sets: give its values without a time");
  if (prove_ && prove_->goal != ProveBlock::Goal::kNone)
    return Fault("set stands before the goal of a prove block, whose runs start from what it sets");
  if (in_test_) Begin("set", Command::Kind::kSet);
  bool canonical = true;
  for (size_t i = 1; i < end; ++i) {
    std::pair<Operand, int64_t> set;
    std::string error;
    if (words[i] == "at") {
      Drop();
      return Fault("set: at and one time stand at its end, such as set E0.0=1 at 1.5s");
    }
    if (!ParseAssignment(words[i], "set", set, error)) {
      Drop();
      return Fault(error);
    }
    if (coding_) out_.tests.AddValue(set.first, set.second);
    canonical = canonical && words[i] == AssignmentText(set.first, set.second);
  }
  if (!in_test_) return Outside("set");
  // A set at once is named "set" alone: it never fails, and its text costs nothing.
  End(c, c.at >= 0, canonical ? "" : Joined(words, 0, size));
}

// pulse BIT[=VALUE]... for TIME: each bit to its value (1 unless given) now, and to the other when the time
// has passed.
void Reader::Pulse(const Words& words, std::string_view) {
  const size_t size = words.size();
  const std::string form = "pulse needs bits and for TIME, such as pulse E0.0 for 200ms";
  if (size < 4 || words[size - 2] != "for") return Fault(form);
  Command c;
  std::string error;
  c.time_text = words[size - 1];
  if (!ParseDuration(c.time_text, c.micros, error)) return Fault("pulse: " + error);
  if (c.micros == 0) return Fault("pulse: " + Shortened(c.time_text) + " is too short (more than 0)");
  if (in_test_) Begin("pulse", Command::Kind::kPulse);
  bool canonical = true;
  for (size_t i = 1; i + 2 < size; ++i) {
    const std::string_view word = words[i];
    std::pair<Operand, int64_t> bit{Operand{}, 1};
    const bool valued = word.find('=') != std::string_view::npos;
    if (valued ? !ParseAssignment(word, "pulse", bit, error)
               : !WithoutComma(word, error) || !ParseOperand(word, bit.first, error)) {
      Drop();
      return Fault(valued ? error : "pulse: " + error);
    }
    if (bit.first.kind != Operand::Kind::kBit) {
      Drop();
      return Fault("pulse: " + NameOf(bit.first) + " is no bit: a pulse turns bits on or off, such as E0.0");
    }
    if (coding_) out_.tests.AddValue(bit.first, bit.second);
    canonical = canonical && word == PulseBitText(bit.first, bit.second);
  }
  if (!in_test_) return Outside("pulse");
  End(c, true, canonical ? "" : Joined(words, 0, size));
}

// pass [N | TIME], step [N | TIME].
void Reader::Run(Command::Kind kind, const Words& words) {
  const std::string name(words[0]);
  if (words.size() > 2) return Fault(name + " takes at most one number or time");
  Command c;
  std::string error;
  const bool counted = words.size() == 2;
  if (counted) {
    if (!ParseCountOrDuration(words[1], c.count, c.micros, error)) return Fault(name + ": " + error);
    if (c.micros > 0) c.time_text = words[1];
  }
  if (!Begin(name, kind)) return;
  End(c, counted, c.micros == 0 && counted && words[1] != std::to_string(c.count) ? Joined(words, 0, 2) : "");
}

bool Reader::Conditions(const Words& words, size_t from, size_t to, bool& canonical) {
  const std::string_view command = words[0];
  for (size_t i = from; i < to; ++i) {
    const std::string_view word = words[i];
    Condition condition;
    std::string error;
    if (!ParseCondition(word, command, condition, error)) {
      Fault(error);
      return false;
    }
    if (coding_) out_.tests.AddCondition(condition);
    canonical = canonical && Canonical(word, condition);
  }
  return true;
}

void Reader::Expect(const Words& words, std::string_view) {
  if (words.size() == 1) return Fault("expect needs conditions, not and conditions, printer BYTE... or halted");
  const std::string_view what = words[1];
  bool canonical = true;
  if (what == "halted") {
    if (words.size() > 2) return Fault("expect halted takes nothing after it");
    if (!Begin("expect", Command::Kind::kExpectHalted)) return;
  } else if (what == "printer") {
    if (in_test_) Begin("expect", Command::Kind::kExpectPrinter);
    for (size_t i = 2; i < words.size(); ++i) {
      const std::string_view word = words[i];
      int64_t byte = 0;
      std::string error;
      if (!ParseCount(word, 255, byte, error)) {
        Drop();
        return Fault("expect printer: " + error);
      }
      if (coding_) out_.tests.AddByte(static_cast<uint8_t>(byte));
      canonical = canonical && word == std::to_string(byte);
    }
    if (!in_test_) return Outside("expect");
  } else if (what == "not") {
    if (words.size() == 2) return Fault("expect not needs the conditions that may not all hold at once");
    if (in_test_) Begin("expect", Command::Kind::kExpectNot);
    if (!Conditions(words, 2, words.size(), canonical)) return Drop();
    if (!in_test_) return Outside("expect");
  } else {
    if (in_test_) Begin("expect", Command::Kind::kExpect);
    if (!Conditions(words, 1, words.size(), canonical)) return Drop();
    if (!in_test_) return Outside("expect");
  }
  End(Command{}, false, canonical ? "" : Joined(words, 0, words.size()));
}

// hold CONDITION... for N passes [each step] | for N steps | for TIME [each step]; until CONDITION...
// within N passes | within N steps | within TIME.
void Reader::HoldOrUntil(Command::Kind kind, const Words& words) {
  const bool hold = kind == Command::Kind::kHold;
  const std::string name = hold ? "hold" : "until";
  const std::string_view by = hold ? "for" : "within";
  const std::string form =
      std::string(by) + " N passes, " + std::string(by) + " N steps or " + std::string(by) + " a time such as 2.5s";
  const size_t size = words.size();
  size_t at = 1;
  while (at < size && words[at] != by) ++at;
  if (at == size) return Fault(name + " needs " + form + " at its end");
  if (at == 1) return Fault(name + " needs a condition before " + std::string(by));
  bool canonical = true;
  if (in_test_) Begin(name, kind);
  if (!Conditions(words, 1, at, canonical)) return Drop();
  Command c;
  std::string error;
  const auto fail = [&](std::string what) {
    Drop();
    Fault(std::move(what));
  };
  if (at + 1 >= size) return fail(name + ": " + std::string(by) + " needs a number of passes or steps, or a time");
  size_t end = at + 2;
  if (IsDuration(words[at + 1])) {
    if (!ParseCountOrDuration(words[at + 1], c.count, c.micros, error)) return fail(name + ": " + error);
    c.time_text = words[at + 1];
  } else {
    if (!ParseRunCount(words[at + 1], c.count, error)) return fail(name + ": " + error);
    // A number alone is most often a time without its unit: the forms are shown with this number.
    if (at + 2 >= size) {
      const std::string n(words[at + 1]), by_n = std::string(by) + " " + n;
      return fail(name + ": " + Quoted(Joined(words, at, at + 2)) + " needs passes or steps after the number, or " +
                  "a unit: " + by_n + " passes, " + by_n + " steps or " + std::string(by) + " " + n + "s");
    }
    const std::string_view unit = words[at + 2];
    if (unit == "steps" || unit == "step") {
      c.in_steps = true;
    } else if (IsTimeUnit(unit)) {
      return fail(name + ": write a time as one word, " + std::string(words[at + 1]) + std::string(unit));
    } else if (unit != "passes" && unit != "pass") {
      return fail(name + ": " + Quoted(unit) + " is not passes or steps" + Suggestion(unit, {"passes", "steps"}, ""));
    }
    end = at + 3;
  }
  if (hold && !c.in_steps && end < size && words[end] == "each") {
    if (end + 1 >= size || words[end + 1] != "step")
      return fail("hold: " + Quoted(Joined(words, end, size)) + " is not each step");
    c.every_step = true;
    end += 2;
  }
  if (end < size) return fail(name + ": unexpected " + Quoted(Joined(words, end, size)) + " at its end");
  if (!in_test_) return Outside(name);
  End(c, true, canonical ? "" : Joined(words, 0, at));
}

Scenario Reader::Finish(int last_line) {
  EndTest();
  if (first_test_line_ == 0) faults_.Add(last_line, "the scenario has no test");
  if (out_.list.empty() && !list_given_) {
    faults_.Add(first_test_line_ == 0 ? 1 : first_test_line_,
                "no list to test: name one with list FILE before the first test, or give --list");
  }
  // Names used before: the tests in the order of their names, each name's first test the one it names.
  const TestList& tests = out_.tests;
  std::vector<uint32_t> by_name(tests.size());
  for (uint32_t i = 0; i < by_name.size(); ++i) by_name[i] = i;
  std::stable_sort(by_name.begin(), by_name.end(),
                   [&](uint32_t a, uint32_t b) { return tests[a].name < tests[b].name; });
  for (size_t first = 0, i = 1; i < by_name.size(); ++i) {
    const ScenarioTest again = tests[by_name[i]];
    const ScenarioTest named = tests[by_name[first]];
    if (again.name != named.name) {
      first = i;
      continue;
    }
    number_ = again.line;
    Fault(std::string(again.prove ? "prove" : "test") + " \"" + Shortened(again.name) + "\" is named already on line " +
          std::to_string(named.line));
  }
  out_.faults = faults_.Sorted();
  return std::move(out_);
}

// Reads a file's bytes line by line as they come, in pieces of any size: a line ends at LF, with a CR
// before it dropped; a byte order mark at the very start is dropped.
class LineSplitter {
 public:
  explicit LineSplitter(Reader& reader) : reader_(reader) {}
  void Feed(std::string_view bytes) {
    // A file that holds a NUL byte is no text (a program, an image, an archive): one mistake says so, rather
    // than one for each of its lines, and nothing after it is read.
    if (nul_line_ != 0) return;
    if (const size_t nul = bytes.find('\0'); nul != std::string_view::npos) {
      nul_line_ = number_ + 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
      return;
    }
    if (!started_) {
      // Editors that write UTF-8 may begin the file with a byte order mark; it is no part of the first
      // command. Its bytes may come in more than one piece.
      constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
      while (!bytes.empty() && head_.size() < kByteOrderMark.size() && bytes[0] == kByteOrderMark[head_.size()]) {
        head_.push_back(bytes[0]);
        bytes.remove_prefix(1);
      }
      if (head_.size() < kByteOrderMark.size() && bytes.empty()) return;
      started_ = true;
      if (head_ != kByteOrderMark) carry_ = head_;
    }
    while (!bytes.empty()) {
      const size_t end = bytes.find('\n');
      if (end == std::string_view::npos) {
        carry_.append(bytes);
        return;
      }
      if (carry_.empty()) {
        Line(bytes.substr(0, end));
      } else {
        carry_.append(bytes.substr(0, end));
        Line(carry_);
        carry_.clear();
      }
      bytes.remove_prefix(end + 1);
    }
  }
  // The line of the first NUL byte; 0 when there is none.
  int nul_line() const { return nul_line_; }
  // The number of the last line.
  int Finish() {
    if (!started_) carry_ = head_;
    if (!carry_.empty()) Line(carry_);
    carry_.clear();
    carry_.shrink_to_fit();
    return number_;
  }

 private:
  void Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader_.Line(++number_, line);
  }

  Reader& reader_;
  std::string head_;   // the bytes that may begin a byte order mark
  std::string carry_;  // a line begun in an earlier piece
  bool started_ = false;
  int number_ = 0;
  int nul_line_ = 0;
};

// The scenario of a file that holds a NUL byte: that one mistake.
Scenario NoText(const std::string& path, int line) {
  Scenario binary;
  binary.path = path;
  binary.faults.push_back({line, "a NUL byte: this is no text file"});
  return binary;
}

// Little-endian base-128 numbers, one byte for the small values that most of a scenario is made of.
void PutNumber(std::string& code, uint64_t value) {
  while (value >= 0x80) {
    code.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  code.push_back(static_cast<char>(value));
}

uint64_t TakeNumber(std::string_view& code) {
  uint64_t value = 0;
  for (int shift = 0; !code.empty() && shift < 64; shift += 7) {
    const auto byte = static_cast<uint8_t>(code[0]);
    code.remove_prefix(1);
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return value;
}

constexpr char kAreas[] = {'E', 'A', 'M'};

// An operand in two bytes or so: its kind, area and bit in one, then its segment.
void PutOperand(std::string& code, const Operand& o) {
  const int area = o.area == 'A' ? 1 : o.area == 'M' ? 2 : 0;
  code.push_back(static_cast<char>(static_cast<int>(o.kind) | area << 2 | o.bit << 4));
  PutNumber(code, static_cast<uint64_t>(o.segment));
}

Operand TakeOperand(std::string_view& code) {
  Operand o;
  const auto byte = static_cast<uint8_t>(code.empty() ? 0 : code[0]);
  if (!code.empty()) code.remove_prefix(1);
  o.kind = static_cast<Operand::Kind>(byte & 3);
  o.area = kAreas[(byte >> 2 & 3) % 3];
  o.bit = byte >> 4 & 7;
  o.segment = static_cast<int>(TakeNumber(code));
  return o;
}

// A condition as AddCondition codes it: its operand, its comparison, its value.
Condition TakeCondition(std::string_view& code) {
  Condition condition;
  condition.operand = TakeOperand(code);
  condition.comparison = static_cast<Comparison>(code.empty() ? 0 : code[0]);
  if (!code.empty()) code.remove_prefix(1);
  condition.value = static_cast<int64_t>(TakeNumber(code));
  return condition;
}

// A command's first byte: its kind in the low four bits, then its flags.
constexpr uint8_t kKindBits = 0x0F, kInSteps = 1 << 4, kEveryStep = 1 << 5, kCounted = 1 << 6, kOwnText = 1 << 7;
static_assert(static_cast<int>(Command::Kind::kExpectNot) <= kKindBits, "a command's kind fits its bits");

// How long a command runs, or when a set is made, coded after its values when it is counted: a count as
// 2N; a time in microseconds as 4T + 1, or as 4T + 3 followed by the time as written when that is not how
// DurationText writes it ("0.5s" for 500 ms), so that a message quotes it as the file does.
constexpr uint64_t kTimeMark = 1, kOwnTimeText = 2;

bool HasItems(Command::Kind kind) {
  return kind == Command::Kind::kSet || kind == Command::Kind::kPulse || kind == Command::Kind::kExpect ||
         kind == Command::Kind::kExpectNot || kind == Command::Kind::kExpectPrinter || kind == Command::Kind::kHold ||
         kind == Command::Kind::kUntil;
}

// Whether a command of the kind is given a time, and which: the moment of a timed set, or how long the
// others run.
bool Timed(Command::Kind kind, const Command& c) { return kind == Command::Kind::kSet ? c.at >= 0 : c.micros > 0; }
int64_t TimeOf(Command::Kind kind, const Command& c) { return kind == Command::Kind::kSet ? c.at : c.micros; }

// The text failure messages name a command by, as its values write it, into `text`: a command read from
// its store is given it each time it is reached, in the room its text had before. A set at once is "set"
// alone: it never fails, and so its text costs nothing.
void PutCanonicalText(const Command& c, bool counted, std::string& text) {
  using Kind = Command::Kind;
  switch (c.kind) {
    case Kind::kSet:
      text = "set";
      if (c.at < 0) return;
      for (const auto& [operand, value] : c.sets) (text += ' ') += AssignmentText(operand, value);
      (text += " at ") += c.time_text;
      return;
    case Kind::kPulse:
      text = "pulse";
      for (const auto& [bit, value] : c.sets) (text += ' ') += PulseBitText(bit, value);
      (text += " for ") += c.time_text;
      return;
    case Kind::kPass:
    case Kind::kStep:
      text = c.kind == Kind::kPass ? "pass" : "step";
      if (counted) (text += ' ') += c.micros > 0 ? c.time_text : std::to_string(c.count);
      return;
    case Kind::kExpectHalted: text = "expect halted"; return;
    case Kind::kExpectPrinter:
      text = "expect printer";
      for (uint8_t b : c.bytes) (text += ' ') += std::to_string(b);
      return;
    case Kind::kExpect: text = "expect"; break;
    case Kind::kExpectNot: text = "expect not"; break;
    case Kind::kHold: text = "hold"; break;
    case Kind::kUntil: text = "until"; break;
  }
  // Only as much as a message shows (Shortened): an expect of millions of conditions is not written out.
  for (const Condition& condition : c.conditions) {
    (text += ' ') += ConditionText(condition);
    if (text.size() > base::kQuotedAtMost) break;
  }
}

std::string CanonicalText(const Command& c, bool counted) {
  std::string text;
  PutCanonicalText(c, counted, text);
  return text;
}

// A command's text as a message quotes it. No longer than a message quotes, it is as Shortened leaves it,
// with no copy made.
void Shorten(std::string& text) {
  if (text.size() > base::kQuotedAtMost) text = Shortened(text);
}

}  // namespace

ConditionList ConditionList::Coded(std::string_view code, size_t count) {
  ConditionList list;
  list.coded_ = true;
  list.code_ = code;
  list.count_ = count;
  return list;
}

Condition ConditionList::operator[](size_t index) const {
  Iterator it = begin();
  for (size_t i = 0; i < index && it != end(); ++i) ++it;
  return *it;
}

ConditionList::Iterator::Iterator(const ConditionList& list, bool end) {
  if (end) return;
  if (list.coded_) {
    code_ = list.code_;
    left_ = list.count_;
  } else {
    held_ = &list.held_;
    left_ = list.held_.size();
  }
  Next();
}

void ConditionList::Iterator::Next() {
  if (left_ == 0) return;
  if (held_ != nullptr)
    current_ = (*held_)[index_++];
  else
    current_ = TakeCondition(code_);
}

ConditionList::Iterator& ConditionList::Iterator::operator++() {
  if (left_ > 0 && --left_ > 0) Next();
  return *this;
}

CommandList::Iterator::Iterator(std::string_view code, int line) : rest_(code) {
  command_.line = line;
  ++*this;
}

CommandList::Iterator& CommandList::Iterator::operator++() {
  if (rest_.empty()) {
    at_ = nullptr;
    return *this;
  }
  at_ = rest_.data();
  using Kind = Command::Kind;
  const auto flags = static_cast<uint8_t>(rest_[0]);
  rest_.remove_prefix(1);
  Command& c = command_;  // its tables keep their room from one command to the next
  c.kind = static_cast<Kind>(flags & kKindBits);
  c.line += static_cast<int>(TakeNumber(rest_));
  c.in_steps = (flags & kInSteps) != 0;
  c.every_step = (flags & kEveryStep) != 0;
  c.sets.clear();
  c.conditions.clear();
  c.bytes.clear();
  if (HasItems(c.kind)) {
    const uint64_t items = TakeNumber(rest_);
    // Conditions stay where they are coded, to be read as they are looked at.
    const std::string_view conditions = rest_;
    uint64_t n = items;
    for (; n > 0 && !rest_.empty(); --n) {
      if (c.kind == Kind::kSet || c.kind == Kind::kPulse) {
        const Operand operand = TakeOperand(rest_);
        c.sets.emplace_back(operand, static_cast<int64_t>(TakeNumber(rest_)));
      } else if (c.kind == Kind::kExpectPrinter) {
        c.bytes.push_back(static_cast<uint8_t>(rest_[0]));
        rest_.remove_prefix(1);
      } else {
        TakeCondition(rest_);
      }
    }
    if (c.kind != Kind::kSet && c.kind != Kind::kPulse && c.kind != Kind::kExpectPrinter)
      c.conditions = ConditionList::Coded(conditions.substr(0, conditions.size() - rest_.size()), items - n);
  }
  const bool counted = (flags & kCounted) != 0;
  const uint64_t span = counted ? TakeNumber(rest_) : 2;
  c.count = 1;
  c.micros = 0;
  c.at = -1;
  c.time_text.clear();
  if ((span & kTimeMark) == 0) {
    c.count = static_cast<int64_t>(span >> 1);
  } else {
    const auto time = static_cast<int64_t>(span >> 2);
    c.count = 0;
    (c.kind == Kind::kSet ? c.at : c.micros) = time;
    if ((span & kOwnTimeText) != 0) {
      const size_t size = std::min<size_t>(TakeNumber(rest_), rest_.size());
      c.time_text = rest_.substr(0, size);
      rest_.remove_prefix(size);
    } else {
      c.time_text = DurationText(time);
    }
  }
  if ((flags & kOwnText) != 0) {
    const size_t size = std::min<size_t>(TakeNumber(rest_), rest_.size());
    c.text = rest_.substr(0, size);
    rest_.remove_prefix(size);
  } else {
    PutCanonicalText(c, counted, c.text);
  }
  Shorten(c.text);
  return *this;
}

void TestList::Reserve(size_t bytes) {
  // The code of a file takes about as many bytes as the file, a test at least the 9 of its header; the
  // room is reserved, and only what is written is taken.
  code_.reserve(bytes + bytes / 2 + 64);
  starts_.reserve(bytes / 9 + 1);
}

void TestList::PutHeader(std::string_view name, int line, size_t settings, size_t prove) {
  PutNumber(code_, static_cast<uint64_t>(line));
  PutNumber(code_, settings);
  PutNumber(code_, prove);
  PutNumber(code_, name.size());
  code_.append(name);
}

void TestList::Begin(std::string_view name, int line, const RunSettings& settings,
                     std::shared_ptr<const ProveBlock> prove) {
  starts_.push_back(static_cast<uint32_t>(code_.size()));
  if (settings_.empty()) settings_.push_back(settings);
  const size_t number = prove ? proves_.size() + 1 : 0;
  if (prove) proves_.push_back(std::move(prove));
  PutHeader(name, line, 0, number);
  own_settings_ = false;
  last_line_ = line;
}

void TestList::SetSettings(const RunSettings& settings) {
  if (!own_settings_) settings_.push_back(settings);
  settings_.back() = settings;
  own_settings_ = true;
  // The header is the last thing coded, as settings stand before a test's commands: it is coded again.
  std::string_view header(code_.data() + starts_.back(), code_.size() - starts_.back());
  const int line = static_cast<int>(TakeNumber(header));
  TakeNumber(header);
  const size_t prove = TakeNumber(header);
  const size_t size = TakeNumber(header);
  const std::string name(header.substr(0, size));
  code_.resize(starts_.back());
  PutHeader(name, line, settings_.size() - 1, prove);
}

void TestList::BeginCommand(Command::Kind kind, int line) {
  command_at_ = code_.size();
  code_.push_back(static_cast<char>(kind));
  PutNumber(code_, static_cast<uint64_t>(line - last_line_));
  items_at_ = code_.size();
  items_ = 0;
  if (HasItems(kind)) code_.push_back(0);
  command_line_ = line;
}

void TestList::AddValue(const Operand& operand, int64_t value) {
  PutOperand(code_, operand);
  PutNumber(code_, static_cast<uint64_t>(value));
  ++items_;
}

void TestList::AddCondition(const Condition& condition) {
  PutOperand(code_, condition.operand);
  code_.push_back(static_cast<char>(condition.comparison));
  PutNumber(code_, static_cast<uint64_t>(condition.value));
  ++items_;
}

void TestList::AddByte(uint8_t byte) {
  code_.push_back(static_cast<char>(byte));
  ++items_;
}

void TestList::EndCommand(const Command& command, bool counted, std::string_view text) {
  const auto kind = static_cast<Command::Kind>(code_[command_at_]);
  if (HasItems(kind) && items_ >= 0x80) {
    std::string number;
    PutNumber(number, items_);
    code_.replace(items_at_, 1, number);
  } else if (HasItems(kind)) {
    code_[items_at_] = static_cast<char>(items_);
  }
  uint8_t flags = static_cast<uint8_t>(kind);
  if (command.in_steps) flags |= kInSteps;
  if (command.every_step) flags |= kEveryStep;
  if (counted) {
    flags |= kCounted;
    if (!Timed(kind, command)) {
      PutNumber(code_, static_cast<uint64_t>(command.count) << 1);
    } else {
      const int64_t time = TimeOf(kind, command);
      const bool own = command.time_text != DurationText(time);
      PutNumber(code_, static_cast<uint64_t>(time) << 2 | kTimeMark | (own ? kOwnTimeText : 0));
      if (own) {
        PutNumber(code_, command.time_text.size());
        code_.append(command.time_text);
      }
    }
  }
  if (!text.empty()) {
    flags |= kOwnText;
    PutNumber(code_, text.size());
    code_.append(text);
  }
  code_[command_at_] = static_cast<char>(flags);
  last_line_ = command_line_;
}

void TestList::DropCommand() { code_.resize(command_at_); }

void TestList::Add(const Command& c) {
  BeginCommand(c.kind, c.line);
  for (const auto& [operand, value] : c.sets) AddValue(operand, value);
  for (const Condition& condition : c.conditions) AddCondition(condition);
  for (uint8_t byte : c.bytes) AddByte(byte);
  const bool counted = c.count != 1 || Timed(c.kind, c) || c.kind == Command::Kind::kHold ||
                       c.kind == Command::Kind::kUntil || c.kind == Command::Kind::kPulse;
  EndCommand(c, counted, c.text == CanonicalText(c, counted) ? "" : c.text);
}

ScenarioTest TestList::operator[](size_t index) const {
  const size_t begin = starts_[index];
  const size_t end = index + 1 < starts_.size() ? starts_[index + 1] : code_.size();
  std::string_view code(code_.data() + begin, end - begin);
  ScenarioTest test;
  test.line = static_cast<int>(TakeNumber(code));
  test.settings = settings_[TakeNumber(code)];
  if (const size_t prove = TakeNumber(code); prove > 0) test.prove = proves_[prove - 1].get();
  const size_t size = TakeNumber(code);
  test.name = code.substr(0, size);
  code.remove_prefix(std::min(size, code.size()));
  test.commands = CommandList(code, test.line);
  return test;
}

Scenario ParseScenario(std::string_view text, const std::string& path, bool list_given) {
  Reader reader(path, list_given);
  reader.Reserve(text.size());
  LineSplitter lines(reader);
  lines.Feed(text);
  if (lines.nul_line() != 0) return NoText(path, lines.nul_line());
  const int last = lines.Finish();
  return reader.Finish(last == 0 ? 1 : last);
}

Scenario ReadScenarioFile(const std::string& path, bool list_given, uint64_t limit) {
  const auto refused = [&](std::string why) {
    Scenario s;
    s.path = path;
    s.faults.push_back({0, std::move(why)});
    return s;
  };
  const auto too_big = [&](uint64_t size) {
    return refused("too big (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")");
  };
  files::ListReader file;
  const files::ListFileProblem problem = files::OpenListFile(path, file);
  if (problem != files::ListFileProblem::kNone) return refused(std::string(files::InPlainWords(problem)));
  const auto size = static_cast<uint64_t>(file.identity.size);
  if (size > limit) {
    files::CloseListFile(file);
    return too_big(size);
  }
  Reader reader(path, list_given);
  reader.Reserve(size);
  LineSplitter lines(reader);
  char buffer[65536];
  uint64_t read = 0;
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.file)) > 0) {
    read += n;
    // A file that grows while it is read is refused the same way.
    if (read > limit) {
      files::CloseListFile(file);
      return too_big(read);
    }
    lines.Feed({buffer, n});
    if (lines.nul_line() != 0) break;
  }
  const bool failed = std::ferror(file.file) != 0;
  files::CloseListFile(file);
  if (failed) return refused(std::string(files::InPlainWords(files::ListFileProblem::kCannotRead)));
  if (lines.nul_line() != 0) return NoText(path, lines.nul_line());
  const int last = lines.Finish();
  return reader.Finish(last == 0 ? 1 : last);
}

std::string FaultMessage(const Scenario& scenario, const ScenarioFault& fault) {
  const std::string where = Printable(scenario.path, true) + (fault.line > 0 ? ":" + std::to_string(fault.line) : "");
  return where + ": " + Printable(fault.what, true);
}

}  // namespace scenario
