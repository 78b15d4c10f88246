#pragma once
// The results of a class at a glance, for omrix test against many lists: a row a list, a column a test of
// the scenario files, each cell whether the test passed against that list, and for a list that is not
// usable why none of them ran. As text for the terminal and as CSV for a spreadsheet.
#include <cstddef>
#include <string>
#include <vector>

namespace report {

struct ClassMatrix {
  // The columns: each test's name, with its scenario file's when there are several ("latch.test: on").
  std::vector<std::string> tests;
  struct Row {
    std::string list;        // its path, as given or found
    std::string not_usable;  // why its tests did not run ("line 2: error 4: Operation unknown"); empty: they ran
    std::vector<bool> passed;  // a cell a column, when they ran
    std::vector<std::string> warnings = {};  // of the list: "line 7: warning: A0.0 is also assigned ..."
  };
  std::vector<Row> rows;
};

// As text `width` characters wide: the tests by number, then a line of column numbers and a row a list,
// its cells and "N of M" passed, then the number of its warnings when it has any ("1 warning"), the reason
// instead for a list that is not usable. The cells are PASS and
// FAIL, under the number of their test, when every column fits the width; otherwise one character each,
// "." for a pass and "F" for a failure, under a ruler that numbers the first test and every tenth, and
// when even that is too wide, in blocks of as many tests as fit, one under the other. Names are escaped as
// every message is; no line ends in a blank.
std::string MatrixText(const ClassMatrix& matrix, size_t width);

// As CSV (RFC 4180: CR LF line ends, a field quoted when it holds a comma, a double quote or a line break,
// its quotes doubled): a header "list", the tests' names, "passed", "failed", "not usable", "warnings", then
// a record a list with PASS or FAIL in each cell, the counts, and the reason, which leaves the cells and
// counts empty, and its warnings, one a line.
// In UTF-8, a byte that is no part of a character of it as U+FFFD. A field that a spreadsheet would take
// for a formula (one that begins with "=", "+", "-", "@", a tab or a carriage return: a file or a test can be
// named so) begins with a "'", so that it is shown as the text it is.
std::string MatrixCsv(const ClassMatrix& matrix);

}  // namespace report
