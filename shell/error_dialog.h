#pragma once
// The dialog for a refused line while a list is loaded: the message of the error, and for an error inside
// the line a prompt for a replacement, which the loader then checks in place of the refused line.
#include <string_view>

namespace shell {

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

// Called with STATUS from -1 to -10. Either a replacement was typed: AW holds it, STATUS is 2, ANZAW is
// one lower, KORREKTUR is set and rows 6 and 8 are blank; or not: STATUS is unchanged and the load ends.
void FEHLERBEHANDLUNG();

}  // namespace shell
