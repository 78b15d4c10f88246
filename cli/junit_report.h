#pragma once
// The results of `omrix test` as a JUnit XML report, which CI servers read: a testsuite per scenario file,
// a testcase per test with a failure when it failed, and an error for a scenario that cannot be run. Only
// the elements and attributes of the common JUnit schema, so that every reader takes it; UTF-8.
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
  double seconds = 0;
  std::vector<CaseResult> cases;
  // Why the scenario could not be run (its mistakes, a list that is not usable); it then has no cases.
  std::vector<std::string> errors;
};

std::string JunitReport(const std::vector<SuiteResult>& suites);

}  // namespace cli
