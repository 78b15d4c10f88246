#pragma once
// The vocabulary of a statement list, shared by the whole simulator: a line as text, a parsed instruction,
// and the numbered table of operations whose numbers sort them into classes.
#include <cstdint>
#include <string_view>

#include "console/text.h"

namespace syntax {

// One statement-list line: only its first 9 characters count.
using AWTYP = con::Str<9>;

// One parsed instruction; -1 in a number field means none.
struct AWL_ENTRY {
  con::Str<3> OP;       // always one of OPERATIONEN
  con::Str<2> OPERAND;  // the operand kind; empty for operations without operand
  int16_t SEGMENT = -1;
  int16_t BITNO = -1;
};

// The 22 operations, numbered from 1; the numbers are classes, so the order is fixed:
// 1-10 write a result (3-7 start a timer and take only "T"), 11 loads, 12-15 combine, 16-22 take no
// operand (18 closes a bracket, 19-22 open one).
inline constexpr int kOperationCount = 22;
inline constexpr std::string_view OPERATIONEN[kOperationCount + 1] = {
    "",                                    //  0: no operation
    "=",  "S",  "SI", "SV", "SE", "SS",    //  1-6
    "SA", "R",  "ZR", "ZV", "L",  "U",     //  7-12
    "O",  "UN", "ON", "BE", "BEB", ")",    // 13-18
    "U(", "O(", "UN(", "ON(",              // 19-22
};

// The number of an operation, 0 when the text is none of them. Exact comparison, no case folding.
constexpr int OperationNumber(std::string_view op) {
  for (int n = 1; n <= kOperationCount; ++n)
    if (OPERATIONEN[n] == op) return n;
  return 0;
}

}  // namespace syntax
