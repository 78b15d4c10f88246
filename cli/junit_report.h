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
};

struct SuiteResult {
  std::string name;  // the scenario file as given
  double seconds = 0;  // of its cases together
  std::vector<CaseResult> cases;
  // Why the scenario could not be run (its mistakes, a list that is not usable); it then has no cases.
  std::vector<std::string> errors;
};

std::string JunitReport(const std::vector<SuiteResult>& suites);

// Text for XML 1.0: "&", "<", ">" and the double quote as entities; tab, line feed and carriage return as
// character references in an attribute (which would otherwise be read as blanks), the carriage return in
// text too; every byte that is not part of a character XML allows, in UTF-8, as U+FFFD.
std::string XmlEscaped(std::string_view text, bool attribute);

}  // namespace cli
