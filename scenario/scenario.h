#pragma once
// A scenario file: tests of a statement list, each on a fresh controller, that set values, run passes or
// steps and check outputs, markers, timers, counters and the printer bytes on virtual time. The reader
// turns the text into tests whose every command is checked already, so that running them can only fail
// by what the list does; every mistake is reported with its line.
//
//   list latch.awl                  the list under test, relative to the scenario file
//   speed 100 | clock ... | seed 1  for every test, or at the start of one test for that test
//   test "NAME"                     a test runs up to the next one
//   set E0.0=1 EB1=129 T1=5 Z2=7    values changed before the next step
//   set E0.0=1 ... at 1.5s          the same at a virtual time from the start of the test
//   pulse E0.0 [E0.1=0] for 200ms   bits on (or off) now, and back when that time has passed
//   pass [N | TIME] | step [N | TIME]  run to the end of the next N passes, or N steps, or for a time
//   expect A0.0=1 T1<5 ...          check now
//   expect not A0.0=1 E0.1=1 ...    fails only where all of them hold at once
//   expect printer 129 1            the printer bytes since the test began or since the last printer check
//   expect halted                   the halt marker ended the list
//   hold COND... for N passes [each step] | for N steps | for TIME [each step]
//   until COND... within N passes | within N steps | within TIME
//   prove "NAME"                    a question about every input sequence instead (prove_block.h)
// A TIME is a number and its unit in one word, 2.5s, 300ms, 1min, 2h (duration.h). A NAME, and a FILE
// that needs it ("a#b.awl", one with blanks at its ends), stands in double quotes, where \" is a quote,
// \\ a backslash and \xHH the byte HH; any other backslash is itself. The reader keeps these
// commands in one table, each with its arguments, where it may stand and what reads it (scenario.cpp).
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "prove/goal.h"
#include "scenario/headless_run.h"
#include "scenario/operand.h"

namespace scenario {

// The comparisons of conditions, the same in a test's checks and in a proof's goal.
using Comparison = prove::Comparison;

// OPERAND OP NUMBER, as "A0.0=1" or "T1<5".
struct Condition {
  Operand operand;
  Comparison comparison = Comparison::kEqual;
  int64_t value = 0;
};
bool Holds(const Condition& condition, int64_t value);
// A condition of the command `command`; a mistake comes back whole, as "expect A0.0: the value ...".
bool ParseCondition(std::string_view word, std::string_view command, Condition& out, std::string& error);

// The words of a command's arguments in a scenario file, apart at blanks and tabs alone, as the reader
// parts a line: what the options that take the same words part theirs with (--until as expect, --set as
// set, --free, --fix and the goals of omrix prove as a prove block's lines), so that both take and refuse
// the same text with the same reasons.
std::vector<std::string_view> WordsOf(std::string_view text);
// The text of a condition as its values write it: "A0.0=1", "T1<5".
std::string ConditionText(const Condition& condition);

// A name as a scenario file writes it: in double quotes, with the escapes it needs.
std::string QuotedText(std::string_view text);
// A file's name as a scenario file writes it: as it is, or quoted where it would not read back so (it
// holds a "#", a quote, a byte below 32, or blanks at its ends, or is empty).
std::string FileText(std::string_view path);

// The conditions of a command: read from their scenario's compact store as they are reached, so that an
// expect of millions of them costs no table of them (valid while the scenario is), or held, for a command
// made otherwise (a proof's replay).
class ConditionList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Condition;
    using difference_type = std::ptrdiff_t;
    using pointer = const Condition*;
    using reference = const Condition&;

    Iterator() = default;
    Iterator(const ConditionList& list, bool end);
    const Condition& operator*() const { return current_; }
    const Condition* operator->() const { return &current_; }
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return left_ == other.left_; }

   private:
    void Next();
    const std::vector<Condition>* held_ = nullptr;
    std::string_view code_;
    size_t left_ = 0;  // conditions from the current one on; 0 at the end
    size_t index_ = 0;
    Condition current_;
  };

  ConditionList() = default;
  // Not explicit: a block's conditions are given to its replay's command as they are.
  ConditionList(std::vector<Condition> held) : held_(std::move(held)) {}
  // `count` conditions coded in `code` as the store codes them.
  static ConditionList Coded(std::string_view code, size_t count);

  size_t size() const { return coded_ ? count_ : held_.size(); }
  bool empty() const { return size() == 0; }
  Iterator begin() const { return {*this, false}; }
  Iterator end() const { return {*this, true}; }
  // The condition at `index`, found by reading up to it.
  Condition operator[](size_t index) const;
  void push_back(const Condition& condition) { held_.push_back(condition); }
  void clear() {
    held_.clear();
    coded_ = false;
    count_ = 0;
  }

 private:
  std::vector<Condition> held_;
  bool coded_ = false;
  std::string_view code_;
  size_t count_ = 0;
};

struct Command {
  enum class Kind : uint8_t {
    kSet, kPulse, kPass, kStep, kExpect, kExpectPrinter, kExpectHalted, kHold, kUntil,
    kExpectNot,  // fails where every one of its conditions holds
  };
  Kind kind = Kind::kPass;
  int line = 0;
  // The command as failure messages name it: "pass 3", "expect A0.0=1 T1<5", "hold A0.0=1".
  std::string text;
  std::vector<std::pair<Operand, int64_t>> sets;  // set; pulse: its bits, each with the value it has first
  ConditionList conditions;
  std::vector<uint8_t> bytes;  // expect printer
  int64_t count = 1;           // passes or steps to run
  // In place of the count, when more than 0: the virtual time to run, in microseconds. A pass, hold or until
  // runs whole passes, a step whole steps, until at least that much has passed since the command began. A
  // pulse lasts that long.
  int64_t micros = 0;
  // A set at a virtual time, in microseconds from the start of the test; -1: at once.
  int64_t at = -1;
  std::string time_text;  // the time as written, for messages: "2.5s"
  // hold and until: counted in steps rather than passes; checked after every step and at every pass end
  // on the way, rather than at pass ends alone (a hold in passes "each step" is checked so too).
  bool in_steps = false;
  bool every_step = false;
};

// The commands of one test, read from their scenario's compact store as they are reached: a test of a
// million commands costs a few bytes a command, not a Command each. Valid while its scenario is.
class CommandList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Command;
    using difference_type = std::ptrdiff_t;
    using pointer = const Command*;
    using reference = const Command&;

    Iterator() = default;
    Iterator(std::string_view code, int line);
    const Command& operator*() const { return command_; }
    const Command* operator->() const { return &command_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const char* at_ = nullptr;  // where the current command begins; null at the end
    std::string_view rest_;     // the code after it
    Command command_;
  };

  CommandList() = default;
  CommandList(std::string_view code, int line) : code_(code), line_(line) {}
  Iterator begin() const { return {code_, line_}; }
  Iterator end() const { return {}; }
  bool empty() const { return code_.empty(); }

 private:
  std::string_view code_;
  int line_ = 0;  // the test's, which the lines of its commands are counted from
};

struct ProveBlock;

// One test, as a view of its scenario.
struct ScenarioTest {
  std::string_view name;
  int line = 0;
  RunSettings settings;  // the file's, with the test's own in place; max_steps is the command's
  CommandList commands;
  // A prove block: its question, which a proof answers (prove_run.h); its commands are the sets it
  // starts from.
  const ProveBlock* prove = nullptr;
};

// The tests of a scenario file in one compact store, in the order of the file: each test a name, a line,
// the index of its settings and its commands, coded in a few bytes each, so that the memory a file takes
// stays in proportion to what it holds.
class TestList {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ScenarioTest;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ScenarioTest;

    Iterator(const TestList& list, size_t index) : list_(&list), index_(index) {}
    ScenarioTest operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const TestList* list_;
    size_t index_;
  };

  size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  ScenarioTest operator[](size_t index) const;
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

  // Room for the tests of a file of `bytes` bytes, taken from the system only as it is used.
  void Reserve(size_t bytes);
  // Begins a test, which the commands added after it belong to; a prove block with its question, which
  // the list keeps.
  void Begin(std::string_view name, int line, const RunSettings& settings,
             std::shared_ptr<const ProveBlock> prove = nullptr);
  // The settings of the test begun last, before its first command.
  void SetSettings(const RunSettings& settings);
  // A whole command, into the test begun last.
  void Add(const Command& command);

  // A command coded as its line is read: begun, given its values one by one, and ended; or dropped when
  // its line turns out faulty, leaving nothing of it. A command read from a file has a line after those
  // added before, which codes in a byte or two; one made otherwise (a proof's replay) may go back to an
  // earlier line, which codes in ten.
  void BeginCommand(Command::Kind kind, int line);
  void AddValue(const Operand& operand, int64_t value);  // set, pulse
  void AddCondition(const Condition& condition);         // expect, hold, until
  void AddByte(uint8_t byte);                            // expect printer
  // `command` gives the rest: its count, its time (micros, or at for a set) with its time_text, in_steps
  // and every_step. `counted`: a count or a time was written (or, for hold, until and pulse, is always
  // there). `text`: the command's text for messages when its values do not spell it as written (a number
  // with leading zeros), else empty. A time is coded in microseconds, its text only when it is not written
  // as DurationText writes it.
  void EndCommand(const Command& command, bool counted, std::string_view text);
  void DropCommand();

 private:
  void PutHeader(std::string_view name, int line, size_t settings, size_t prove);

  std::string code_;
  std::vector<uint32_t> starts_;       // where each test begins in code_
  std::vector<RunSettings> settings_;  // the file's, and each set a test gives itself
  // The questions of the prove blocks; a test's header holds the number of its own, from 1 (0: a test).
  std::vector<std::shared_ptr<const ProveBlock>> proves_;
  bool own_settings_ = false;          // the test begun last has its own
  int last_line_ = 0;                  // of the test or command added last
  // The command being coded: where it begins, where the number of its values stands, and that number.
  size_t command_at_ = 0;
  size_t items_at_ = 0;
  uint64_t items_ = 0;
  int command_line_ = 0;
};

struct ScenarioFault {
  int line;  // from 1; 0: the file itself
  std::string what;
};

struct Scenario {
  std::string path;  // as given, for messages
  std::string list;  // as written in the file; empty when it names none
  int list_line = 0;
  TestList tests;
  std::vector<ScenarioFault> faults;  // in the order of their lines
  bool usable() const { return faults.empty(); }
};

// A file's mistakes are reported up to this many, the first by line, and the rest counted in one more
// line, so that a file of nonsense costs neither memory nor a screen of messages without end.
inline constexpr size_t kMaxFaultsShown = 10;
// The largest scenario file read: bigger ones are refused, so that no file can take memory without bound.
inline constexpr uint64_t kMaxScenarioBytes = uint64_t{64} << 20;

// Reads the text of a scenario file. `list_given`: the list comes from elsewhere (--list), so a file
// that names none is no mistake.
Scenario ParseScenario(std::string_view text, const std::string& path, bool list_given);

// Reads the file in one pass; one that cannot be read is a fault of line 0 with the reason in plain words,
// one bigger than `limit` bytes too ("too big (N bytes, at most M)").
Scenario ReadScenarioFile(const std::string& path, bool list_given, uint64_t limit = kMaxScenarioBytes);

// "FILE:LINE: what is wrong", or "FILE: reason" for the file itself.
std::string FaultMessage(const Scenario& scenario, const ScenarioFault& fault);

// The largest count a command takes: a step limit cuts every run long before it.
inline constexpr int64_t kMaxCount = int64_t{1} << 62;

}  // namespace scenario
