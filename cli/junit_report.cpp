#include "cli/junit_report.h"

#include <cstdint>
#include <cstdio>

#include "cli/fault_text.h"

namespace cli {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at `at` when it is a character XML 1.0 allows, else 0: of the controls
// only tab, line feed and carriage return, and not U+FFFE or U+FFFF.
size_t XmlCharacter(std::string_view s, size_t at) {
  const auto first = static_cast<uint8_t>(s[at]);
  if (first < 0x80) return first >= 0x20 || first == '\t' || first == '\n' || first == '\r' ? 1 : 0;
  const size_t length = Utf8Length(s, at);
  if (length == 3 && first == 0xEF && static_cast<uint8_t>(s[at + 1]) == 0xBF && static_cast<uint8_t>(s[at + 2]) >= 0xBE)
    return 0;
  return length;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string Attribute(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + XmlEscaped(value, true) + "\"";
}

std::string Count(std::string_view name, size_t n) { return Attribute(name, std::to_string(n)); }

// A failure or an error: the first message as its message, all of them as its text, one a line.
std::string Problem(std::string_view element, const std::vector<std::string>& messages) {
  std::string first = messages.front();
  if (messages.size() > 1) first += " (and " + std::to_string(messages.size() - 1) + " more)";
  std::string text;
  for (const std::string& m : messages) text += XmlEscaped(m, false) + "\n";
  return "      <" + std::string(element) + Attribute("message", first) + ">" + text + "</" + std::string(element) +
         ">\n";
}

// The scenario file's path as the class of its tests: without its ".test", and with "/" and "." as "_", for
// readers split a class name at its last dot into a package and a class.
std::string ClassName(std::string_view path) {
  constexpr std::string_view kExtension = ".test";
  if (path.size() > kExtension.size() && path.substr(path.size() - kExtension.size()) == kExtension)
    path.remove_suffix(kExtension.size());
  std::string name(path);
  for (char& c : name)
    if (c == '/' || c == '.') c = '_';
  return name;
}

}  // namespace

std::string XmlEscaped(std::string_view text, bool attribute) {
  std::string s;
  for (size_t i = 0; i < text.size();) {
    const size_t length = XmlCharacter(text, i);
    if (length == 0) {
      s += kReplacement;
      ++i;
      continue;
    }
    const char c = text[i];
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      case '\r': s += "&#13;"; break;
      case '\t': s += attribute ? "&#9;" : "\t"; break;
      case '\n': s += attribute ? "&#10;" : "\n"; break;
      default: s.append(text.substr(i, length));
    }
    i += length;
  }
  return s;
}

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
      body += "    <testcase" + Attribute("classname", ClassName(suite.name)) + Attribute("name", suite.name) +
              Attribute("time", Seconds(0)) + ">\n" + Problem("error", suite.errors) + "    </testcase>\n";
    }
    for (const CaseResult& c : suite.cases) {
      body += "    <testcase" + Attribute("classname", ClassName(suite.name)) + Attribute("name", c.name) +
              Attribute("time", Seconds(c.seconds));
      body += c.failures.empty() ? "/>\n" : ">\n" + Problem("failure", c.failures) + "    </testcase>\n";
    }
    body += "  </testsuite>\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + Attribute("name", "omrix test") +
         Count("tests", tests) + Count("failures", failures) + Count("errors", errors) +
         Attribute("time", Seconds(seconds)) + ">\n" + body + "</testsuites>\n";
}

}  // namespace cli
