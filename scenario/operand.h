#pragma once
// Operands as a user names them on the command line and in scenario files: a bit ("E0.0", "A3.7",
// "M127.7"), a whole segment as a byte ("EB0", "AB0", "MB3", bit b worth 2^b) or the actual value of a
// timer or a counter ("T1", "Z2"). They read and write a controller's memory directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/memory.h"

namespace scenario {

struct Operand {
  enum class Kind : uint8_t { kBit, kByte, kTimer, kCounter };
  Kind kind = Kind::kBit;
  char area = 'E';  // "E", "A" or "M" for bits and bytes
  int segment = 0;  // also the number of a timer or a counter
  int bit = 0;
};

// Reads an operand; on a mistake returns false with the reason in `error`.
bool ParseOperand(std::string_view text, Operand& out, std::string& error);

// The largest value the operand takes: 1, 255 or 999.
int64_t MaxValue(const Operand& operand);
int64_t ValueOf(const engine::PlcMemory& memory, const Operand& operand);
// The value must lie from 0 to MaxValue.
void SetValue(engine::PlcMemory& memory, const Operand& operand, int64_t value);
// As the user writes it: "E0.0", "EB0", "T1".
std::string NameOf(const Operand& operand);

// A comma parts no words of the scenario language, nor of the options that take its words: a word that
// holds one is most often several run together, and is refused as such ("'E0.0=1,E0.1=1' holds a comma:
// words stand apart at blanks, as E0.0=1 E0.1=1"). False then, with that reason in `error`.
bool WithoutComma(std::string_view word, std::string& error);

// A value to set, as "E0.0=1", "EB0=129" or "T1=5": OPERAND=VALUE, the value in the operand's range. On a
// mistake returns false with the reason in `error`, after the name of the command that was given it
// ("set: 'E0.0' is not OPERAND=VALUE", "--set E0.0: the value 2 is too big (at most 1)").
bool ParseAssignment(std::string_view word, std::string_view command, std::pair<Operand, int64_t>& out,
                     std::string& error);

// A whole number of decimal digits from 0 to `max`; on a mistake returns false with the reason in `error`
// ("is not a number", "is too big").
bool ParseCount(std::string_view text, int64_t max, int64_t& out, std::string& error);

}  // namespace scenario
