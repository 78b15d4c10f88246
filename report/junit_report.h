#pragma once
// The results of `omrix test` as a JUnit XML report, which CI servers read: a testsuite per scenario file
// (or, for a class, per list), a testcase per test with a failure when it failed, and an error for a
// scenario or a list that cannot be run. Only the elements and attributes of the layout CI servers
// validate reports against (the root with name, tests, failures, errors and time; each suite with name,
// tests, failures, errors, skipped and time; each case with name, classname and time), so that every
// reader takes it; UTF-8. A case's classname is the path of its scenario file without ".test", "/" and "."
// made "_": readers split it at its last dot. In a suite of a class's list the list's path without ".awl",
// made so, stands before that dot, as its package.
//
// A failure's message is its first failure, with " (and N more)" when there are more; its text holds them
// all, one a line. Times are whole milliseconds, each case's rounded on its own and a suite's and the
// root's the sums of those, so that a reader that adds them up gets the time shown above them.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

struct CaseResult {
  std::string name;
  std::string file;  // the scenario file it is a test of
  double seconds = 0;
  std::vector<std::string> failures;  // the failure messages; none when the test passed
  std::string chart = "";             // the chart of a failure as plain ASCII lines, or nothing
};

struct SuiteResult {
  std::string name;  // the scenario file as given, or the list of a class
  bool of_list = false;  // a suite of a class's list, its cases from every scenario file
  // Why the scenario could not be run (its mistakes, a list that is not usable); it then has no cases.
  std::vector<std::string> errors;
};

// The report made as the results come, in the order of the suites and their cases: each case is written
// to a scratch file as it comes and only the counts of each suite are kept, so that a report of a million
// cases takes the memory of one. Where no scratch file can be made the cases wait in memory.
class JunitWriter {
 public:
  JunitWriter();
  ~JunitWriter();
  JunitWriter(const JunitWriter&) = delete;
  JunitWriter& operator=(const JunitWriter&) = delete;

  // A case of `suite`, the suite being written.
  void Case(const SuiteResult& suite, const CaseResult& c);
  // The suite is complete: its cases are those given since the last suite, or its errors.
  void EndSuite(const SuiteResult& suite);
  // The whole report, handed to `write` piece by piece in order; false when `write` says so or the cases
  // cannot be read back.
  bool Finish(const std::function<bool(std::string_view)>& write);

 private:
  struct Suite {
    std::string name;
    size_t tests = 0, failures = 0, errors = 0;
    int64_t millis = 0;
    uint64_t begin = 0, end = 0;  // its cases in the scratch file
  };
  void Put(std::string_view text);

  std::FILE* scratch_;
  std::string held_;  // the cases, when there is no scratch file
  uint64_t written_ = 0;
  bool failed_ = false;  // a case could not be written to the scratch file
  Suite current_;
  std::vector<Suite> suites_;
};

}  // namespace report
