#pragma once
// Everything the simulated controller remembers in its memory image: the process image, timers, counters,
// the accumulator, the logic state a list builds up from step to step, the next instruction and the clock
// fields. A plain value, part of a Controller (controller.h); the hosts read it and change cells of it
// between steps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine {

inline constexpr int kInputCells = 256;    // 32 segments of 8 inputs
inline constexpr int kOutputCells = 256;   // 32 segments of 8 outputs
inline constexpr int kMarkerCells = 1024;  // 128 segments of 8 markers
inline constexpr int kCells = kInputCells + kOutputCells + kMarkerCells;
inline constexpr int kTimers = 64;
inline constexpr int kCounters = 64;
inline constexpr int kLevels = 7;  // bracket levels, 1 outside every bracket

// Markers with a fixed role, as flat marker indices (segment * 8 + bit).
inline constexpr int M_BEEP = 126 * 8 + 7;
inline constexpr int M_PRINT = 127 * 8 + 0;
inline constexpr int M_HALT = 127 * 8 + 2;
inline constexpr int M_RANDOM = 127 * 8 + 5;
inline constexpr int M_SECOND = 127 * 8 + 6;
inline constexpr int M_PASS = 127 * 8 + 7;

struct TIME_VALUE {
  int16_t VALUE = 0;  // 0 to 999
  int16_t BASE = 0;   // the time-base digit of a KT constant, -1 after a KZ constant
  friend bool operator==(const TIME_VALUE&, const TIME_VALUE&) = default;
};

// How a logic operation joins an operand, or a closed bracket level, to the level's result.
enum class Logic : uint8_t { kNone, kAnd, kOr, kAndNot, kOrNot };

// Every byte is part of a field: two memories with equal fields have equal bytes, so that a controller is
// compared and hashed byte by byte (controller.h). The clock fields come last, where a comparison that
// leaves the clock out stops.
struct PlcMemory {
  // One byte 0 or 1 per bit; the cell of segment s, bit b is at s * 8 + b. The three images lie one after
  // the other, so that a flat cell index (CellIndex) counts across all of them.
  uint8_t E_[kInputCells] = {};
  uint8_t A_[kOutputCells] = {};
  uint8_t M_[kMarkerCells] = {};
  TIME_VALUE T_[kTimers] = {};
  int16_t Z_[kCounters] = {};
  TIME_VALUE AKKU;

  // Logic state. Index 0 of the level tables is unused so that the level number is the index.
  int16_t KLAMMERN = 0;                 // the current level
  int16_t AKTAW = 0;                    // the instruction the next step executes, from 1
  bool AUSGANG[kLevels + 1] = {};       // the result of each bracket level
  bool ODER_VON_UND[kLevels + 1] = {};  // per level: the or of the and-groups closed by a bare "O"
  Logic OPR[kLevels + 1] = {};          // the operation that joins a level to the one below
  bool LASTAUSGANG = false;             // the result of the previous step
  bool JA = false;                      // the state of the operand scanned last

  // The clock, as read at the start of the last pass.
  uint16_t YY = 0, YM = 0, YD = 0, DN = 0, DH = 0, DM = 0, DS = 0, OLD_DS = 0;
  uint16_t YW = 0;  // ISO week of the year, 1 to 53
  uint16_t DW = 0;  // ISO day of the week, 1 Monday to 7 Sunday

  // A flat cell index (CellIndex) to its cell.
  uint8_t& Cell(int index) { return reinterpret_cast<uint8_t*>(this)[offsetof(PlcMemory, E_) + index]; }
  const uint8_t& Cell(int index) const {
    return reinterpret_cast<const uint8_t*>(this)[offsetof(PlcMemory, E_) + index];
  }

  // The reset at the start of every simulation: images, timers and counters cleared, every bracket level
  // true, the previous result false, back to instruction 1 on level 1. The accumulator, the clock fields
  // and the last scanned state are kept.
  void PlcReset();
  // The logic reset that ends a network: every level true again, no and-group pending. Most steps end
  // with one, so it is always inlined, also where the step grows too large for the compiler's own choice.
  [[gnu::always_inline]] void LogicReset() {
    std::memset(AUSGANG + 1, true, kLevels);
    std::memset(ODER_VON_UND + 1, false, kLevels);
  }
};
static_assert(std::has_unique_object_representations_v<PlcMemory>, "a memory has no padding");
static_assert(offsetof(PlcMemory, A_) == offsetof(PlcMemory, E_) + kInputCells &&
                  offsetof(PlcMemory, M_) == offsetof(PlcMemory, A_) + kOutputCells,
              "the images lie one after the other");
// Where the part of the memory that is not the clock ends.
inline constexpr size_t kClockFieldsAt = offsetof(PlcMemory, YY);

// The flat index of the cell of an image by its letter ("E", "A" or "M"): inputs from 0, outputs from 256,
// markers from 512. -1 outside the image or for another letter.
int CellIndex(char area, int segment, int bit);
// The letter of the image a flat index lies in.
constexpr char AreaOf(int index) { return index < kInputCells ? 'E' : index < kInputCells + kOutputCells ? 'A' : 'M'; }
// The cell itself; null outside the image.
uint8_t* CellOf(PlcMemory& memory, char area, int segment, int bit);
const uint8_t* CellOf(const PlcMemory& memory, char area, int segment, int bit);

inline int16_t ClampCount(int value) { return static_cast<int16_t>(value < 0 ? 0 : value > 999 ? 999 : value); }

}  // namespace engine
