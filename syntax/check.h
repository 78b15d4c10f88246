#pragma once
// The check of one statement-list line and the rules between consecutive lines. The line is split into
// operation, operand, segment and bit without any separator to help, the fields are tested in a fixed
// order, and a good line is stored as entry ANZAW of the program store. The loader calls both for every
// line it reads and for every replacement typed in the error dialog.
#include "syntax/awl.h"

namespace syntax {

// The four fields of a line as the splitting leaves them.
struct LineFields {
  con::Str<9> OP;
  con::Str<9> OPERAND;
  con::Str<9> SEGMENT;
  con::Str<9> BITNO;
};

// Splits the line into its fields; the first step of SYNTAX_CHECK, also on its own for the tests.
LineFields Split(const AWTYP& line);

// Sets STATUS to 0 (accepted), 1 (accepted, and it is "BE") or an error number from -3 to -10; sets
// SENDE; fills entry ANZAW and moves KLAMMERN for an accepted line; echoes the fields on row 4 from
// column 17, whatever the outcome.
void SYNTAX_CHECK(AWTYP line);

// The rules between the line just checked and the ones before it: a repeated line (but ")"), an empty
// pair of brackets (-1), more than six open brackets, an output operation inside a bracket (-2). Each
// rule that fits replaces STATUS. Runs right after SYNTAX_CHECK, also after one that failed.
void CheckSequence(const AWTYP& line);

// The range of segment numbers of an operand kind, and whether the kind carries a bit (for "KT": the time
// base). `known` is false for a text that is no operand kind.
struct OperandKind {
  bool known;
  bool has_bit;
  int min;
  int max;
  int max_bit;
};
OperandKind KindOf(std::string_view operand);

// The written form of an entry: operation, operand, segment, "." and bit, as far as the entry has them.
con::Str<16> WrittenForm(const AWL_ENTRY& entry);

}  // namespace syntax
