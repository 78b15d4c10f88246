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

// The 22 operations, numbered from 1. The numbers are classes (the groups below), so the order is fixed.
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

// The operations the rules name one by one.
inline constexpr int kOr = 13;        // "O": with an operand, or alone
inline constexpr int kBlockEnd = 16;  // "BE"
inline constexpr int kClose = 18;     // ")"

// The groups of the table.
constexpr bool WritesResult(int n) { return n >= 1 && n <= 10; }  // the output operations: they set SENDE
constexpr bool StartsTimer(int n) { return n >= 3 && n <= 7; }    // take the operand "T" alone
constexpr bool TakesNoOperand(int n) { return n >= 16; }
constexpr bool OpensBracket(int n) { return n >= 19 && n <= 22; }

}  // namespace syntax
