#pragma once
// The results of `omrix test` as a JUnit XML report, which CI servers read: a testsuite per scenario file,
// a testcase per test with a failure when it failed, and an error for a scenario that cannot be run. Only
// the elements and attributes of the layout CI servers validate reports against (the root with name,
// tests, failures, errors and time; each suite with name, tests, failures, errors, skipped and time; each
// case with name, classname and time), so that every reader takes it; UTF-8. A case's classname is the
// path of its scenario file without ".test", "/" and "." made "_": readers split it at its last dot.
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct CaseResult {
  std::string name;
  double seconds = 0;
  std::vector<std::string> failures;  // the failure messages; none when the test passed
  std::string chart = "";             // the chart of a failure as plain ASCII lines, or nothing
};

struct SuiteResult {
  std::string name;  // the scenario file as given
  double seconds = 0;  // of its cases together
  std::vector<CaseResult> cases;
  // Why the scenario could not be run (its mistakes, a list that is not usable); it then has no cases.
  std::vector<std::string> errors;
};

std::string JunitReport(const std::vector<SuiteResult>& suites);

}  // namespace cli
