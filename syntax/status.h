#pragma once
// What STATUS holds while a list is loaded and after: the outcome of the last line, or the error found,
// and the messages of the errors.
#include <cstdint>
#include <string_view>

namespace syntax {

inline constexpr int16_t kNothingLoaded = -1;     // at program start
inline constexpr int16_t kAccepted = 0;           // the line was accepted; after a load: no usable list
inline constexpr int16_t kAcceptedBlockEnd = 1;   // the line was "BE"; after a load: the list is usable
inline constexpr int16_t kReplaced = 2;           // a replacement line waits to be checked

// Errors, as negative numbers. The first two are found between lines, the others inside one.
inline constexpr int16_t kRepeatedLine = -1;
inline constexpr int16_t kBracketsUnbalanced = -2;
inline constexpr int16_t kOperationMissing = -3;
inline constexpr int16_t kOperationUnknown = -4;
inline constexpr int16_t kOperandNotExpected = -5;  // an operation that takes no operand has one
inline constexpr int16_t kOperandNotAllowed = -6;
inline constexpr int16_t kOperandMissing = -7;
inline constexpr int16_t kWrongFormat = -8;
inline constexpr int16_t kSegmentMissing = -9;
inline constexpr int16_t kOverMaximum = -10;

constexpr bool FoundBetweenLines(int16_t status) { return status == kRepeatedLine || status == kBracketsUnbalanced; }

// Entry k is the message of STATUS -k.
inline constexpr std::string_view FEHLERMELDUNG[11] = {
    "",
    "Last 2 actual instruction ???",
    "Too many or unbalanced ()",
    "Operation missing",
    "Operation unknown",
    "Operand u/o Segm./BitNo not ok",
    "Operand not allowable",
    "Operand missing",
    "Segment/BitNo wrong format",
    "Segment or Bitnumber missing",
    "Segment/BitNo over Maximum",
};

// The message of an error number, empty for anything else.
constexpr std::string_view ErrorText(int16_t status) {
  return status >= -10 && status <= -1 ? FEHLERMELDUNG[-status] : std::string_view();
}

}  // namespace syntax
