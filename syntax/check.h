#pragma once
// The check of one statement-list line together with the rules between consecutive lines. The line is
// split into operation, operand, segment and bit without any separator to help, the fields are tested in
// a fixed order, and the rules then judge the line against the ones before it. The check keeps no state
// of its own and draws nothing: the loader, the command line and the tests each carry the state from line
// to line and show what they need of the outcome.
#include <cstdint>
#include <string_view>

#include "syntax/awl.h"

namespace syntax {

// The four fields of a line as the splitting leaves them.
struct LineFields {
  con::Str<9> OP;
  con::Str<9> OPERAND;
  con::Str<9> SEGMENT;
  con::Str<9> BITNO;
};

// Splits the line into its fields: the first step of the check.
LineFields Split(const AWTYP& line);

// What the rules between lines need of the lines checked so far in one list.
struct CheckState {
  int16_t KLAMMERN = 0;  // open brackets among the accepted lines
  AWTYP LASTAW;          // the last line that ended with STATUS 0; empty at the start of a list
};

struct LineOutcome {
  int16_t checked;   // the line by itself: 0 accepted, 1 accepted and "BE", or an error from -3 to -10
  int16_t STATUS;    // after the rules between lines as well, which may refuse it with -1 or -2 instead
  bool SENDE;        // the operation writes a result (also set for a refused line, when it names one)
  AWL_ENTRY entry;   // what the store takes for the line, when `checked` is 0 or 1
  CheckState after;  // the state the next line is checked against
  LineFields fields; // the line as split, for the echo

  // The line check accepted the line: its entry goes into the store, even when a rule then refuses it.
  bool stored() const { return checked >= 0; }
};

// One line against the lines before it.
LineOutcome CheckLine(const AWTYP& line, const CheckState& before);

// The rules between lines alone, in their order, for a line that the line check left with `status`,
// `sende` and `klammern` open brackets: a repeated line (but ")") or an empty pair of brackets gives -1,
// more than six open brackets or an output operation inside a bracket -2; each rule that fits replaces
// the status.
int16_t RulesBetweenLines(const AWTYP& line, const AWTYP& lastaw, int16_t klammern, bool sende, int16_t status);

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
