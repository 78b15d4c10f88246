#include "report/junit_report.h"

#include <cstdio>

#include "chart/xml_text.h"

namespace report {
namespace {

using chart::XmlEscaped;

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + XmlEscaped(value, true) + "\"";
}

std::string Count(std::string_view name, size_t n) { return Attribute(name, std::to_string(n)); }

// A failure or an error: the first message as its message, all of them as its text, one a line, and
// under them the chart, when there is one.
std::string Problem(std::string_view element, const std::vector<std::string>& messages, const std::string& drawn = "") {
  std::string first = messages.front();
  if (messages.size() > 1) first += " (and " + std::to_string(messages.size() - 1) + " more)";
  std::string text;
  for (const std::string& m : messages) text += XmlEscaped(m, false) + "\n";
  text += XmlEscaped(drawn, false);
  return "      <" + std::string(element) + Attribute("message", first) + ">" + text + "</" + std::string(element) +
         ">\n";
}

// A file's path as a part of a class name: without its `extension`, and with "/" and "." as "_", for
// readers split a class name at its last dot into a package and a class.
std::string ClassName(std::string_view path, std::string_view extension = ".test") {
  if (path.size() > extension.size() && path.substr(path.size() - extension.size()) == extension)
    path.remove_suffix(extension.size());
  std::string name(path);
  for (char& c : name)
    if (c == '/' || c == '.') c = '_';
  return name;
}

// The class of a case: its scenario file, in a list's suite below the list as its package.
std::string ClassOf(const SuiteResult& suite, const CaseResult& c) {
  if (!suite.of_list) return ClassName(suite.name);
  return ClassName(suite.name, ".awl") + "." + ClassName(c.file);
}

}  // namespace

std::string JunitReport(const std::vector<SuiteResult>& suites) {
  size_t tests = 0, failures = 0, errors = 0;
  double seconds = 0;
  std::string body;
  for (const SuiteResult& suite : suites) {
    // A scenario that cannot be run is one case in error, named after the file, so that readers that
    // count cases see it.
    const size_t suite_tests = suite.errors.empty() ? suite.cases.size() : 1;
    size_t suite_failures = 0;
    for (const CaseResult& c : suite.cases) suite_failures += c.failures.empty() ? 0 : 1;
    const size_t suite_errors = suite.errors.empty() ? 0 : 1;
    tests += suite_tests;
    failures += suite_failures;
    errors += suite_errors;
    seconds += suite.seconds;
    body += "  <testsuite" + Attribute("name", suite.name) + Count("tests", suite_tests) +
            Count("failures", suite_failures) + Count("errors", suite_errors) + Count("skipped", 0) +
            Attribute("time", Seconds(suite.seconds)) + ">\n";
    if (!suite.errors.empty()) {
      const std::string classname = suite.of_list ? ClassName(suite.name, ".awl") : ClassName(suite.name);
      body += "    <testcase" + Attribute("classname", classname) + Attribute("name", suite.name) +
              Attribute("time", Seconds(0)) + ">\n" + Problem("error", suite.errors) + "    </testcase>\n";
    }
    for (const CaseResult& c : suite.cases) {
      body += "    <testcase" + Attribute("classname", ClassOf(suite, c)) + Attribute("name", c.name) +
              Attribute("time", Seconds(c.seconds));
      body += c.failures.empty() ? "/>\n" : ">\n" + Problem("failure", c.failures, c.chart) + "    </testcase>\n";
    }
    body += "  </testsuite>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + Attribute("name", "omrix test") +
         Count("tests", tests) + Count("failures", failures) + Count("errors", errors) +
         Attribute("time", Seconds(seconds)) + ">\n" + body + "</testsuites>\n";
}

}  // namespace report
