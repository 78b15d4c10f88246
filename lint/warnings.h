#pragma once
// What a usable list does that the line check allows but that is almost always a mistake, as a compiler
// warns of it: an output or marker assigned with "=" more than once in a pass, where only the last
// assignment counts; a timer started that no line reads, or read that no line starts; a counter counted
// that no line reads. Only the lines a pass can reach count: those after the first BE that ends a pass
// (one below line 1) never run; and a BEB parts the assignments before it from those after, since a pass
// may end there.
#include <cstdint>
#include <string>
#include <vector>

#include "syntax/store.h"

namespace lint {

struct Warning {
  enum class Kind : uint8_t {
    kAssignedAgain,      // at a later "=" of the operand; `other` is its first
    kTimerNeverRead,     // at the timer's first start
    kTimerNeverStarted,  // at the first line that reads the timer
    kCounterNeverRead,   // at the counter's first count
  };
  Kind kind;
  int line;           // from 1
  std::string operand;  // as the list writes it: "A0.0", "T1", "Z2"
  int other = 0;        // the other line the warning names
};

// The warnings of the list in `store`, in the order of their lines.
std::vector<Warning> WarningsOf(const syntax::AWL_STORE& store);

// What the warning says, without its place: "A0.0 is also assigned at line 3; the last assignment wins".
std::string WarningText(const Warning& warning);

}  // namespace lint
