/*
 * Turns the text of a scenario into tests with their settings and commands, and collects the
 * mistakes as faults with line numbers instead of stopping at the first. ParseScenario cuts the
 * text into lines and feeds them in order to a Reader, which sends each by its first word to a
 * method that either adds to the current test or records a fault. The order of lines matters:
 * settings before the first test are copied into each test that follows, and a test's own settings
 * must come before its other commands. Finish closes the last test, adds the faults of the file as
 * a whole and sorts them by line.
 */
#include "cli/scenario.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "cli/fault_text.h"
#include "cli/options.h"
#include "cli/prove_block.h"
#include "files/list_file.h"

namespace cli {

// Goes through prove::Compare, so a change to the comparisons there changes what is judged here
// too.
bool Holds(const Condition& condition, int64_t value) {
  return prove::Compare(condition.comparison, value, condition.value);
}

namespace {

using Words = std::vector<std::string_view>;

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

// The line up to its comment: a "#" outside double quotes, so that a test's name may hold one.
std::string_view WithoutComment(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    // A quote without a partner leaves the rest of the line quoted, so a "#" after it stays in the
    // text.
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

// The words are views into `text` and must not be used once its characters are gone.
Words SplitWords(std::string_view text) {
  Words words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string Joined(const Words& words, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to && i < words.size(); ++i) s += (s.empty() ? "" : " ") + std::string(words[i]);
  return s;
}

}  // namespace

// Splits the word at its first comparison character: "T1<=5" gives the operand "T1" and the rest
// "<=5", from which the sign is taken off to leave "5". `out` is written only when all three parts
// are good, and `error` begins with the name of the command.
bool ParseCondition(std::string_view word, std::string_view command, Condition& out, std::string& error) {
  const size_t at = word.find_first_of("=!<>");
  const std::string not_one =
      Quoted(word) + " is not a condition: OPERAND OP NUMBER, such as A0.0=1 or T1<5, with OP one of = != < <= > >=";
  const std::string prefix = std::string(command) + ": ";
  // At position 0 there is a sign but no operand before it, as in "=1".
  if (at == std::string_view::npos || at == 0) {
    error = prefix + not_one;
    return false;
  }
  Condition c;
  if (!ParseOperand(word.substr(0, at), c.operand, error)) {
    error = prefix + error;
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
  // Only a "!" without "=" after it gets here, as in "A0.0!1"; the other characters searched for
  // are signs by themselves.
  if (!compared) {
    error = prefix + not_one;
    return false;
  }
  std::string why;
  // The operand sets the upper limit of the number, which is why it has to be parsed first.
  if (!ParseCount(rest, MaxValue(c.operand), c.value, why)) {
    error = std::string(command) + " " + NameOf(c.operand) + ": the value " + why;
    return false;
  }
  out = c;
  return true;
}

namespace {

// A count of passes or steps: 1 or more.
bool ParseRunCount(std::string_view word, int64_t& out, std::string& error) {
  if (!ParseCount(word, kMaxCount, out, error)) return false;
  // The parse above is given only an upper limit, so 0 is turned away here.
  if (out < 1) {
    error = std::string(word) + " is too small (at least 1)";
    return false;
  }
  return true;
}

// The reader's state across the lines of one file.
class Reader {
 public:
  Reader(const std::string& path, bool list_given) : list_given_(list_given) { out_.path = path; }

  void Line(int number, std::string_view raw);
  Scenario Finish(int last_line);

 private:
  // The settings a file or a test may give once each.
  enum Which { kList, kSpeed, kClock, kSeed, kSettings };

  // Takes its line from number_, so it serves faults of the line being read; those of a whole
  // block or file are pushed with a line of their own.
  void Fault(std::string what) { out_.faults.push_back({number_, std::move(what)}); }
  void Setting(Which which, const Words& words, std::string_view rest);
  // A test, or with `kind` "prove" a prove block.
  void Test(std::string_view kind, std::string_view rest);
  void ProveLine(const Words& words);
  // The end of the current test or block: what is wrong with a block as a whole.
  void EndTest();
  void Set(const Words& words);
  void Run(Command::Kind kind, const Words& words);
  void Expect(const Words& words);
  void HoldOrUntil(Command::Kind kind, const Words& words);
  bool Conditions(const Words& words, size_t from, size_t to, std::vector<Condition>& out);
  // The command into the current test, or a fault when no test has begun.
  void Add(Command command);

  bool list_given_;
  Scenario out_;
  int number_ = 0;
  RunSettings file_settings_;
  // Kept apart from test_given_, so that a test may give a setting the file has given already.
  int file_given_[kSettings] = {};  // the line each setting was given on, 0: not given
  int test_given_[kSettings] = {};
  bool in_test_ = false;
  int first_test_line_ = 0;
  bool test_begun_ = false;  // the current test has a command other than a setting
  std::vector<std::pair<std::string, int>> names_;  // of the tests so far, with their lines
  // Points into out_.tests or at lost_, and is null until the first test or prove line.
  ScenarioTest* test_ = nullptr;
  ScenarioTest lost_;  // the commands of a test whose header is faulty go here
  std::shared_ptr<ProveBlock> prove_;  // the current test's question, when it is a prove block
  size_t faults_before_ = 0;            // the faults of the file before the current test
};

// Indexed by Which, so the order here must be that of the enum.
constexpr std::string_view kSettingNames[] = {"list", "speed", "clock", "seed"};

void Reader::Line(int number, std::string_view raw) {
  // Set before anything else, as Fault and Add both stamp their entries with it.
  number_ = number;
  const std::string_view text = Trimmed(WithoutComment(raw));
  if (text.empty()) return;
  const Words words = SplitWords(text);
  const std::string_view command = words[0];
  // The text is trimmed, so the command stands at its very start. The rest keeps its inner
  // spacing, which a file name or a quoted test name needs and the split words have lost.
  const std::string_view rest = Trimmed(text.substr(command.size()));
  // Any line of a test but a setting begins its run, faulty or not: a setting after it stands too late.
  const bool setting = command == "list" || command == "speed" || command == "clock" || command == "seed";
  // A "prove" line sets this too, but Test clears it again for the new block.
  if (in_test_ && !setting && command != "test") test_begun_ = true;
  if (command == "list") return Setting(kList, words, rest);
  if (command == "speed") return Setting(kSpeed, words, rest);
  if (command == "clock") return Setting(kClock, words, rest);
  if (command == "seed") return Setting(kSeed, words, rest);
  if (command == "test" || command == "prove") return Test(command, rest);
  // Comes before the check for a prove block, so that such a word outside one gets ProveLine's own
  // message rather than "unknown command".
  if (IsProveCommand(command)) return ProveLine(words);
  if (prove_ && (command == "pass" || command == "step" || command == "expect" || command == "hold" || command == "until"))
    return Fault(std::string(command) + " stands in a prove block, which runs every input sequence itself: the block " +
                 "takes set, free, fix, within and its goal");
  if (command == "set") return Set(words);
  if (command == "pass") return Run(Command::Kind::kPass, words);
  if (command == "step") return Run(Command::Kind::kStep, words);
  if (command == "expect") return Expect(words);
  if (command == "hold") return HoldOrUntil(Command::Kind::kHold, words);
  if (command == "until") return HoldOrUntil(Command::Kind::kUntil, words);
  Fault("unknown command " + Quoted(command) +
        " (one of list, speed, clock, seed, test, set, pass, step, expect, hold, until, prove, " +
        std::string(kProveCommands) + ")");
}

// Checks the place of the setting, then whether it was given before, then its value. Before the
// first test it goes to the file's settings, later to those of the current test; since in_test_ is
// not cleared again, no setting after the first test can reach the whole file.
void Reader::Setting(Which which, const Words& words, std::string_view rest) {
  const std::string name(kSettingNames[which]);
  if (in_test_ && which == kList) return Fault("list stands before the first test");
  if (in_test_ && test_begun_) return Fault(name + " stands at the start of a test, before its other commands");
  int* given = in_test_ ? test_given_ : file_given_;
  // Lines are numbered from 1, so 0 can stand for "not given".
  if (given[which] != 0) {
    return Fault(name + (which == kList ? " is named already on line " : " is given already on line ") +
                 std::to_string(given[which]));
  }
  RunSettings& settings = in_test_ ? test_->settings : file_settings_;
  std::string why;
  int64_t number = 0;
  switch (which) {
    case kList:
      if (rest.empty()) return Fault("list needs a file name");
      out_.list = rest;
      out_.list_line = number_;
      break;
    case kSpeed:
      if (words.size() != 2) return Fault("speed takes one number from 1 to 100");
      if (!ParseCount(words[1], 100, number, why)) return Fault("speed: " + why);
      if (number < 1) return Fault("speed: " + std::string(words[1]) + " is too small (at least 1)");
      settings.speed = static_cast<int>(number);
      break;
    case kClock:
      if (words.size() == 1) return Fault("clock needs a date and time: clock YYYY-MM-DD HH:MM:SS");
      // The date and the time are two words, joined again with one blank however far apart they
      // stood.
      if (!ParseClock(Joined(words, 1, words.size()), settings.clock_start, why)) return Fault("clock: " + why);
      break;
    case kSeed:
      if (words.size() != 2) return Fault("seed takes one number");
      if (!ParseCount(words[1], INT64_MAX, number, why)) return Fault("seed: " + why);
      settings.seed = static_cast<uint64_t>(number);
      break;
    // The count that sizes the arrays, not a setting; no line leads here.
    case kSettings: break;
  }
  // Reached only by a good value. After a faulty one the setting counts as not given, and a second
  // try is judged by itself instead of being called a repeat.
  given[which] = number_;
}

void Reader::Test(std::string_view kind, std::string_view rest) {
  // The block before must be closed while prove_ and test_ still belong to it.
  EndTest();
  // From here on the commands belong to a test, also when its header is faulty, so that one mistake is
  // reported once and not again for every command below it.
  const bool prove = kind == "prove";
  const std::string what = prove ? "prove block" : "test";
  in_test_ = true;
  // Counted after EndTest, so that a fault found in the block before is not charged to this one.
  faults_before_ = out_.faults.size();
  if (first_test_line_ == 0) first_test_line_ = number_;
  test_begun_ = false;
  std::fill(std::begin(test_given_), std::end(test_given_), 0);
  lost_ = ScenarioTest{};
  // The settings of a faulty test land in lost_ as well, where they are checked like others and
  // then go unused.
  lost_.settings = file_settings_;
  test_ = &lost_;
  if (prove) {
    // Made before the header is checked, so that the lines under a faulty prove header are still
    // read as those of a prove block.
    prove_ = std::make_shared<ProveBlock>();
    lost_.prove = prove_;
  }

  const std::string k(kind);
  if (rest.empty() || rest[0] != '"') return Fault(k + " needs a name in double quotes: " + k + " \"NAME\"");
  // The name ends at the next quote; there is no escape, so a name cannot hold one.
  const size_t close = rest.find('"', 1);
  if (close == std::string_view::npos) return Fault("the name of the " + what + " has no closing quote");
  const std::string_view name = rest.substr(1, close - 1);
  const std::string_view after = Trimmed(rest.substr(close + 1));
  if (!after.empty()) return Fault("unexpected " + Quoted(after) + " after the name of the " + what);
  if (name.empty()) return Fault("the name of the " + what + " is empty");
  // The cast keeps bytes of 128 and more, as in UTF-8 names, from counting as negative and so as
  // control characters.
  for (char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return Fault("the name of the " + what + " holds a control character");
  for (const auto& [other, line] : names_)
    if (other == name) return Fault(k + " \"" + std::string(name) + "\" is named already on line " + std::to_string(line));
  // Tests and prove blocks share this one list, so a block cannot take the name of a test. A name
  // is entered only once its header has passed the checks above.
  names_.emplace_back(std::string(name), number_);

  ScenarioTest t;
  t.name = name;
  t.line = number_;
  t.settings = file_settings_;
  t.prove = prove_;
  out_.tests.push_back(std::move(t));
  // Taken after the push, which may move the earlier tests in memory. Each new header sets test_
  // anew, so it does not outlast such a move.
  test_ = &out_.tests.back();
}

void Reader::ProveLine(const Words& words) {
  // prove_ is empty both before the first test and inside a plain test, so both cases end here.
  if (!prove_) return Fault(std::string(words[0]) + " stands outside a prove block: begin one with prove \"NAME\"");
  std::string error;
  if (!ReadProveLine(*prove_, words, number_, error)) Fault(error);
}

// Runs at each new header and once more from Finish. Without a prove block there is nothing to
// check. A block with a faulty header is passed over too, since its commands went to lost_.
void Reader::EndTest() {
  // A block with a faulty line is reported for that line alone: what is missing may be that line.
  if (prove_ && test_ != &lost_ && out_.faults.size() == faults_before_) {
    const ScenarioFault fault = CheckProveBlock(*prove_, test_->commands, test_->line);
    if (!fault.what.empty()) out_.faults.push_back(fault);
  }
  // Gives up only the reader's share; the test in out_ holds the block through its own pointer.
  prove_.reset();
}

void Reader::Add(Command command) {
  if (!in_test_) {
    // The command's text begins with its first word. For "set", which has no blank, find gives
    // npos and substr takes it all.
    const std::string word = command.text.substr(0, command.text.find(' '));
    return Fault(word + " stands outside a test: begin one with test \"NAME\"");
  }
  command.line = number_;
  test_->commands.push_back(std::move(command));
}

void Reader::Set(const Words& words) {
  Command c;
  c.kind = Command::Kind::kSet;
  c.text = "set";
  if (words.size() == 1) return Fault("set needs OPERAND=VALUE, such as set E0.0=1");
  if (prove_ && prove_->goal != ProveBlock::Goal::kNone)
    return Fault("set stands before the goal of a prove block, whose runs start from what it sets");
  for (size_t i = 1; i < words.size(); ++i) {
    std::pair<Operand, int64_t> set;
    std::string error;
    // One bad assignment drops the whole line, including the good ones before it.
    if (!ParseAssignment(words[i], "set", set, error)) return Fault(error);
    c.sets.push_back(set);
  }
  Add(std::move(c));
}

void Reader::Run(Command::Kind kind, const Words& words) {
  const std::string name(words[0]);
  Command c;
  c.kind = kind;
  c.text = Joined(words, 0, words.size());
  if (words.size() > 2) return Fault(name + " takes at most one number");
  std::string error;
  // Without a number the count keeps the default that Command gives it.
  if (words.size() == 2 && !ParseRunCount(words[1], c.count, error)) return Fault(name + ": " + error);
  Add(std::move(c));
}

// Reads words `from` up to but not including `to`; words[0] names the command in the messages. On
// failure the fault is already recorded and `out` may hold the conditions before the bad one, so
// the caller must drop its command.
bool Reader::Conditions(const Words& words, size_t from, size_t to, std::vector<Condition>& out) {
  for (size_t i = from; i < to; ++i) {
    Condition condition;
    std::string error;
    if (!ParseCondition(words[i], words[0], condition, error)) {
      Fault(error);
      return false;
    }
    out.push_back(condition);
  }
  return true;
}

void Reader::Expect(const Words& words) {
  Command c;
  c.text = Joined(words, 0, words.size());
  if (words.size() == 1) return Fault("expect needs conditions, printer BYTE... or halted");
  // "halted" and "printer" count only right after "expect"; further on they are read as conditions
  // and faulted.
  if (words[1] == "halted") {
    if (words.size() > 2) return Fault("expect halted takes nothing after it");
    c.kind = Command::Kind::kExpectHalted;
  } else if (words[1] == "printer") {
    c.kind = Command::Kind::kExpectPrinter;
    // With no bytes after "printer" the command is added with an empty list.
    for (size_t i = 2; i < words.size(); ++i) {
      int64_t byte = 0;
      std::string error;
      if (!ParseCount(words[i], 255, byte, error)) return Fault("expect printer: " + error);
      c.bytes.push_back(static_cast<uint8_t>(byte));
    }
  } else {
    c.kind = Command::Kind::kExpect;
    if (!Conditions(words, 1, words.size(), c.conditions)) return;
  }
  Add(std::move(c));
}

// hold CONDITION... for N passes [each step] | for N steps; until CONDITION... within N passes | N steps.
void Reader::HoldOrUntil(Command::Kind kind, const Words& words) {
  const bool hold = kind == Command::Kind::kHold;
  const std::string name = hold ? "hold" : "until";
  const std::string_view by = hold ? "for" : "within";
  const std::string form = std::string(by) + " N passes or " + std::string(by) + " N steps";
  // Finds the word that parts the conditions from the count. In "hold A0.0=1 for 5 steps" it stops
  // at 2, so the number is word 3 and the unit word 4.
  size_t at = 1;
  while (at < words.size() && words[at] != by) ++at;
  if (at == words.size()) return Fault(name + " needs " + form + " at its end");
  if (at == 1) return Fault(name + " needs a condition before " + std::string(by));
  Command c;
  c.kind = kind;
  // Holds the command and its conditions only, without the "for" or "within" part.
  c.text = Joined(words, 0, at);
  if (!Conditions(words, 1, at, c.conditions)) return;
  if (at + 1 >= words.size()) return Fault(name + ": " + std::string(by) + " needs a number of passes or steps");
  std::string error;
  if (!ParseRunCount(words[at + 1], c.count, error)) return Fault(name + ": " + error);
  if (at + 2 >= words.size())
    return Fault(name + ": " + Quoted(Joined(words, at, at + 2)) + " needs passes or steps after the number");
  const std::string_view unit = words[at + 2];
  if (unit == "steps" || unit == "step") {
    c.in_steps = true;
  } else if (unit != "passes" && unit != "pass") {
    return Fault(name + ": " + Quoted(unit) + " is not passes or steps");
  }
  size_t end = at + 3;
  // Accepted only for a hold counted in passes; elsewhere "each" is left over and faulted below.
  // In "hold A0.0=1 for 3 passes each step" the end moves from 5 to 7, the number of words.
  if (hold && !c.in_steps && end < words.size() && words[end] == "each") {
    if (end + 1 >= words.size() || words[end + 1] != "step")
      return Fault("hold: " + Quoted(Joined(words, end, words.size())) + " is not each step");
    c.every_step = true;
    end += 2;
  }
  if (end < words.size()) return Fault(name + ": unexpected " + Quoted(Joined(words, end, words.size())) + " at its end");
  Add(std::move(c));
}

Scenario Reader::Finish(int last_line) {
  EndTest();
  // Judged by the headers seen, not by the tests kept: a file whose only header is faulty is not
  // also said to have no test.
  if (first_test_line_ == 0) out_.faults.push_back({last_line, "the scenario has no test"});
  if (out_.list.empty() && !list_given_) {
    out_.faults.push_back({first_test_line_ == 0 ? 1 : first_test_line_,
                           "no list to test: name one with list FILE before the first test, or give --list"});
  }
  // Faults of a block or of the whole file are found after those of later lines, so they are out
  // of order until here. The stable sort keeps faults of one line in the order they were found.
  std::stable_sort(out_.faults.begin(), out_.faults.end(),
                   [](const ScenarioFault& a, const ScenarioFault& b) { return a.line < b.line; });
  // Empties the reader, which must not be used after this.
  return std::move(out_);
}

}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& path, bool list_given) {
  // Editors that write UTF-8 may begin the file with a byte order mark; it is no part of the first command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // substr stops at the end of a shorter text, so an empty file passes through here unharmed.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  Reader reader(path, list_given);
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The last line needs no line end. A line end at the very end of the text adds no empty line:
    // "a\nb\n" counts 2 lines.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Lines that end in CR LF lose the CR here, which would otherwise stick to the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.Line(++number, line);
    at = end + 1;
  }
  return reader.Finish(number == 0 ? 1 : number);
}

// Always returns a scenario: a file that cannot be opened or read gives one without tests and with
// a single fault.
Scenario ReadScenarioFile(const std::string& path, bool list_given) {
  files::ListReader file;
  const files::ListFileProblem problem = files::OpenListFile(path, file);
  std::string text;
  if (problem == files::ListFileProblem::kNone) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.file)) > 0) text.append(buffer, n);
    // Asked before the file is closed, as fread returns 0 both at the end of the file and on an
    // error.
    const bool failed = std::ferror(file.file) != 0;
    files::CloseListFile(file);
    if (!failed) return ParseScenario(text, path, list_given);
  }
  Scenario s;
  s.path = path;
  // Here kNone means that the file opened but reading it failed, so the reason for that is put in
  // its place.
  const auto reason = problem == files::ListFileProblem::kNone ? files::InPlainWords(files::ListFileProblem::kCannotRead)
                                                               : files::InPlainWords(problem);
  s.faults.push_back({0, std::string(reason)});
  return s;
}

std::string FaultMessage(const Scenario& scenario, const ScenarioFault& fault) {
  const std::string where = Printable(scenario.path, true) + (fault.line > 0 ? ":" + std::to_string(fault.line) : "");
  return where + ": " + Printable(fault.what, true);
}

}  // namespace cli
