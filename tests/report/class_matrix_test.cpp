// The matrix of a class as a person reads it in a terminal of some width, and as a spreadsheet reads it.
#include "report/class_matrix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

report::ClassMatrix Class(size_t tests) {
  report::ClassMatrix m;
  for (size_t t = 0; t < tests; ++t) m.tests.push_back("test " + std::to_string(t + 1));
  report::ClassMatrix::Row anna{"class/anna.awl", "", {}}, bert{"class/bert.awl", "line 2: error 4: Operation unknown", {}};
  for (size_t t = 0; t < tests; ++t) anna.passed.push_back(t % 3 != 1);
  report::ClassMatrix::Row carl{"c.awl", "", std::vector<bool>(tests, true)};
  m.rows = {anna, bert, carl};
  return m;
}

TEST(ClassMatrixTest, CellsOfPassAndFailWhenTheyFit) {
  EXPECT_EQ(report::MatrixText(Class(3), 80),
            "Tests:\n"
            "  1  test 1\n"
            "  2  test 2\n"
            "  3  test 3\n"
            "List            1    2    3     Passed\n"
            "class/anna.awl  PASS FAIL PASS  2 of 3\n"
            "class/bert.awl  not usable: line 2: error 4: Operation unknown\n"
            "c.awl           PASS PASS PASS  3 of 3\n");
}

// Too many for cells of four: a character each under a ruler, in blocks when even that is too wide, the
// counts after the last; a reason cut to the width.
TEST(ClassMatrixTest, ManyTestsACharacterEach) {
  const std::string text = report::MatrixText(Class(25), 60);
  EXPECT_EQ(text.substr(0, text.find("\n   2")), "Tests (. passed, F failed):\n   1  test 1");
  EXPECT_EQ(text.substr(text.find("List")),
            "List            1        10        20      Passed\n"
            "class/anna.awl  .F..F..F..F..F..F..F..F..  17 of 25\n"
            "class/bert.awl  not usable: line 2: error 4: Operation un...\n"
            "c.awl           .........................  25 of 25\n");
  const std::string blocks = report::MatrixText(Class(25), 40);
  EXPECT_EQ(blocks.substr(blocks.find("List")),
            "List            1        10\n"
            "class/anna.awl  .F..F..F..\n"
            "class/bert.awl  not usable: line 2: e...\n"
            "c.awl           ..........\n"
            "\n"
            "List            11       20\n"
            "class/anna.awl  F..F..F..F\n"
            "class/bert.awl  not usable: line 2: e...\n"
            "c.awl           ..........\n"
            "\n"
            "List            21     Passed\n"
            "class/anna.awl  ..F..  17 of 25\n"
            "class/bert.awl  not usable: line 2: e...\n"
            "c.awl           .....  25 of 25\n");
}

// Read back as RFC 4180 has it: quotes, commas and line breaks in fields, a formula kept as text, and bytes
// of no character replaced.
TEST(ClassMatrixTest, AsCsv) {
  report::ClassMatrix m;
  m.tests = {"a, \"b\"", "=1+1"};
  m.rows = {{"line\nbreak.awl", "", {true, false}},
            {"-x\xff.awl", "not found", {}},
            {"w.awl", "", {true, true}, {"line 4: warning: A0.0 is also assigned at line 2; the last assignment wins",
                                         "line 6: warning: T1 is started but never read"}}};
  EXPECT_EQ(report::MatrixCsv(m),
            "list,\"a, \"\"b\"\"\",'=1+1,passed,failed,not usable,warnings\r\n"
            "\"line\nbreak.awl\",PASS,FAIL,1,1,,\r\n"
            "'-x\xef\xbf\xbd.awl,,,,,not found,\r\n"
            "w.awl,PASS,PASS,2,0,,\"line 4: warning: A0.0 is also assigned at line 2; the last assignment wins\n"
            "line 6: warning: T1 is started but never read\"\r\n");
}

// A list's warnings are noted after its counts, so that a teacher sees them beside the results.
TEST(ClassMatrixTest, TheWarningsOfAListAfterItsCounts) {
  report::ClassMatrix m = Class(3);
  m.rows[0].warnings = {"line 4: warning: A0.0 is also assigned at line 2; the last assignment wins",
                        "line 6: warning: T1 is started but never read"};
  m.rows[2].warnings = {"line 3: warning: Z1 is counted but never read"};
  EXPECT_EQ(report::MatrixText(m, 80).substr(report::MatrixText(m, 80).find("List")),
            "List            1    2    3     Passed\n"
            "class/anna.awl  PASS FAIL PASS  2 of 3  2 warnings\n"
            "class/bert.awl  not usable: line 2: error 4: Operation unknown\n"
            "c.awl           PASS PASS PASS  3 of 3  1 warning\n");
  const std::string compact = report::MatrixText(m, 30);
  EXPECT_EQ(compact.substr(compact.find("List")),
            "List            1    Passed\n"
            "class/anna.awl  .F.  2 of 3  2 warnings\n"
            "class/bert.awl  not usable: line ...\n"
            "c.awl           ...  3 of 3  1 warning\n");
}

}  // namespace
