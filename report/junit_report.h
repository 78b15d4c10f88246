#pragma once
// The results of `omrix test` as a JUnit XML report, which CI servers read: a testsuite per scenario file
// (or, for a class, per list), a testcase per test with a failure when it failed, and an error for a
// scenario or a list that cannot be run. Only
// the elements and attributes of the layout CI servers validate reports against (the root with name,
// tests, failures, errors and time; each suite with name, tests, failures, errors, skipped and time; each
// case with name, classname and time), so that every reader takes it; UTF-8. A case's classname is the
// path of its scenario file without ".test", "/" and "." made "_": readers split it at its last dot. In a
// suite of a class's list the list's path without ".awl", made so, stands before that dot, as its package.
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
  double seconds = 0;  // of its cases together
  std::vector<CaseResult> cases;
  // Why the scenario could not be run (its mistakes, a list that is not usable); it then has no cases.
  std::vector<std::string> errors;
};

std::string JunitReport(const std::vector<SuiteResult>& suites);

}  // namespace report
