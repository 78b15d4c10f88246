#pragma once
// A controller's memory read by the names of operands, and a clock that stands where a test puts it, for the
// tests of the core and of the panel alike. Header only, on the engine alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/clock.h"
#include "engine/memory.h"

namespace testing_support {

// Tuesday 5 March 2024, 09:07:03 unless a test moves it.
class FixedClock : public engine::ClockSource {
 public:
  engine::LocalTime Now() override { return time; }
  engine::LocalTime time{2024, 3, 5, 2, 9, 7, 3, 10, 2};
};

// A cell by its operand name: "E0.0", "A3.7", "M127.6".
inline uint8_t& CellNamed(engine::PlcMemory& memory, std::string_view name) {
  const size_t dot = name.find('.');
  const int segment = std::stoi(std::string(name.substr(1, dot - 1)));
  const int bit = std::stoi(std::string(name.substr(dot + 1)));
  return *engine::CellOf(memory, name[0], segment, bit);
}

// What a name reads: a cell ("A0.0"), a timer's value or base ("T1", "TB1"), a counter ("Z2"), the
// accumulator ("AKKU", "AKKUB"), the step pointer and the bracket level ("AKTAW", "KLAMMERN").
inline int ReadNamed(engine::PlcMemory& memory, std::string_view name) {
  auto number = [&](size_t from) { return std::stoi(std::string(name.substr(from))); };
  if (name == "AKKU") return memory.AKKU.VALUE;
  if (name == "AKKUB") return memory.AKKU.BASE;
  if (name == "AKTAW") return memory.AKTAW;
  if (name == "KLAMMERN") return memory.KLAMMERN;
  if (name.substr(0, 2) == "TB") return memory.T_[number(2)].BASE;
  if (name[0] == 'T') return memory.T_[number(1)].VALUE;
  if (name[0] == 'Z') return memory.Z_[number(1)];
  return CellNamed(memory, name);
}

}  // namespace testing_support
