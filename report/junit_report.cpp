#include "report/junit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/xml_text.h"

namespace report {
namespace {

using chart::XmlEscaped;

int64_t Millis(double seconds) { return std::llround(seconds * 1000); }

std::string Seconds(int64_t millis) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(millis / 1000),
                static_cast<long long>(millis % 1000));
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

JunitWriter::JunitWriter() : scratch_(std::tmpfile()) {}

JunitWriter::~JunitWriter() {
  if (scratch_ != nullptr) std::fclose(scratch_);
}

void JunitWriter::Put(std::string_view text) {
  if (scratch_ == nullptr) {
    held_.append(text);
  } else if (std::fwrite(text.data(), 1, text.size(), scratch_) != text.size()) {
    failed_ = true;
  }
  written_ += text.size();
}

void JunitWriter::Case(const SuiteResult& suite, const CaseResult& c) {
  const int64_t millis = Millis(c.seconds);
  ++current_.tests;
  current_.failures += c.failures.empty() ? 0 : 1;
  current_.millis += millis;
  Put("    <testcase" + Attribute("classname", ClassOf(suite, c)) + Attribute("name", c.name) +
      Attribute("time", Seconds(millis)) +
      (c.failures.empty() ? "/>\n" : ">\n" + Problem("failure", c.failures, c.chart) + "    </testcase>\n"));
}

void JunitWriter::EndSuite(const SuiteResult& suite) {
  // A scenario that cannot be run is one case in error, named after the file, so that readers that count
  // cases see it.
  if (!suite.errors.empty()) {
    const std::string classname = suite.of_list ? ClassName(suite.name, ".awl") : ClassName(suite.name);
    Put("    <testcase" + Attribute("classname", classname) + Attribute("name", suite.name) +
        Attribute("time", Seconds(0)) + ">\n" + Problem("error", suite.errors) + "    </testcase>\n");
    current_.tests = 1;
    current_.errors = 1;
  }
  current_.name = suite.name;
  current_.end = written_;
  suites_.push_back(std::move(current_));
  current_ = Suite{};
  current_.begin = written_;
}

bool JunitWriter::Finish(const std::function<bool(std::string_view)>& write) {
  size_t tests = 0, failures = 0, errors = 0;
  int64_t millis = 0;
  for (const Suite& s : suites_) {
    tests += s.tests;
    failures += s.failures;
    errors += s.errors;
    millis += s.millis;
  }
  if (failed_ || (scratch_ != nullptr && std::fflush(scratch_) != 0)) return false;
  if (!write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites" + Attribute("name", "omrix test") +
             Count("tests", tests) + Count("failures", failures) + Count("errors", errors) +
             Attribute("time", Seconds(millis)) + ">\n"))
    return false;
  if (scratch_ != nullptr) std::rewind(scratch_);
  char buffer[65536];
  for (const Suite& s : suites_) {
    if (!write("  <testsuite" + Attribute("name", s.name) + Count("tests", s.tests) + Count("failures", s.failures) +
               Count("errors", s.errors) + Count("skipped", 0) + Attribute("time", Seconds(s.millis)) + ">\n"))
      return false;
    // The suites' cases lie one after the other, in the order of the suites.
    if (scratch_ == nullptr) {
      if (!write(std::string_view(held_).substr(s.begin, s.end - s.begin))) return false;
    } else {
      for (uint64_t left = s.end - s.begin; left > 0;) {
        const size_t got = std::fread(buffer, 1, std::min<uint64_t>(left, sizeof buffer), scratch_);
        if (got == 0 || !write(std::string_view(buffer, got))) return false;
        left -= got;
      }
    }
    if (!write("  </testsuite>\n")) return false;
  }
  return write("</testsuites>\n");
}

}  // namespace report
