// The JUnit report as it is made while the results come: the counts and times of each suite and of the
// root, the cases in their order, and a failure's message.
#include "report/junit_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Whole(report::JunitWriter& writer) {
  std::string text;
  EXPECT_TRUE(writer.Finish([&](std::string_view piece) {
    text.append(piece);
    return true;
  }));
  return text;
}

// Each case's time is rounded on its own, and a suite's is the sum of what its cases show, the root's of
// what its suites show: 0.4 ms three times shows 0.000 each and 0.000 in all, not 0.001; 1.6 ms twice
// 0.002 each and 0.004. A failure's message is its first, saying how many more there are.
TEST(JunitReportTest, TimesAddUpAndCasesKeepTheirOrder) {
  report::JunitWriter writer;
  const report::SuiteResult a{"a.test", false, {}};
  for (const char* name : {"one", "two", "three"}) writer.Case(a, {name, "a.test", 0.0004, {}, ""});
  writer.EndSuite(a);
  const report::SuiteResult b{"dir/b.test", false, {}};
  writer.Case(b, {"slow", "dir/b.test", 0.0016, {"b.test:3: first", "b.test:4: second"}, ""});
  writer.Case(b, {"slower", "dir/b.test", 0.0016, {}, ""});
  writer.EndSuite(b);
  writer.EndSuite({"bad.test", false, {"bad.test:2: a mistake"}});
  EXPECT_EQ(Whole(writer),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<testsuites name=\"omrix test\" tests=\"6\" failures=\"1\" errors=\"1\" time=\"0.004\">\n"
            "  <testsuite name=\"a.test\" tests=\"3\" failures=\"0\" errors=\"0\" skipped=\"0\" time=\"0.000\">\n"
            "    <testcase classname=\"a\" name=\"one\" time=\"0.000\"/>\n"
            "    <testcase classname=\"a\" name=\"two\" time=\"0.000\"/>\n"
            "    <testcase classname=\"a\" name=\"three\" time=\"0.000\"/>\n"
            "  </testsuite>\n"
            "  <testsuite name=\"dir/b.test\" tests=\"2\" failures=\"1\" errors=\"0\" skipped=\"0\" time=\"0.004\">\n"
            "    <testcase classname=\"dir_b\" name=\"slow\" time=\"0.002\">\n"
            "      <failure message=\"b.test:3: first (and 1 more)\">b.test:3: first\nb.test:4: second\n</failure>\n"
            "    </testcase>\n"
            "    <testcase classname=\"dir_b\" name=\"slower\" time=\"0.002\"/>\n"
            "  </testsuite>\n"
            "  <testsuite name=\"bad.test\" tests=\"1\" failures=\"0\" errors=\"1\" skipped=\"0\" time=\"0.000\">\n"
            "    <testcase classname=\"bad\" name=\"bad.test\" time=\"0.000\">\n"
            "      <error message=\"bad.test:2: a mistake\">bad.test:2: a mistake\n</error>\n"
            "    </testcase>\n"
            "  </testsuite>\n"
            "</testsuites>\n");
}

}  // namespace
