#include "engine/step.h"

#include <cstring>

#include "console/console.h"
#include "engine/led.h"
#include "engine/memory.h"
#include "engine/places.h"
#include "engine/printer.h"
#include "engine/timers.h"
#include "shell/helpers.h"
#include "shell/program.h"
#include "shell/random.h"
#include "syntax/store.h"

namespace engine {

using shell::WRITE_SCREEN;

Pacing Pace;

namespace {
void ResetCurrentFields();
}

void ResetEngine() {
  ResetMemory();
  ResetWindow();
  ResetPrinter();
  ResetClock();
  Pace = Pacing{};
  ResetCurrentFields();
}

namespace {

// Pauses that start later than this after the last deadline start afresh (the run had stopped).
constexpr int64_t kPauseSlackMicros = 2000;

template <int N>
char First(const con::Str<N>& text) {
  return text.empty() ? '\0' : text[0];
}

// A cell of the process image; a number outside the image names no cell.
uint8_t* Cell(char kind, int16_t segment, int16_t bit) {
  int index = segment * 8 + bit;
  if (segment < 0 || bit < 0 || index < 0) return nullptr;
  switch (kind) {
    case 'E': return index < kInputCells ? &Plc.E_[index] : nullptr;
    case 'A': return index < kOutputCells ? &Plc.A_[index] : nullptr;
    case 'M': return index < kMarkerCells ? &Plc.M_[index] : nullptr;
    default: return nullptr;
  }
}

void DrawCell(char kind, int16_t segment, int16_t bit, bool state) {
  switch (kind) {
    case 'E': LED(state, kInputsShown, segment, bit, ES, EZ); break;
    case 'A': LED(state, kOutputsShown, segment, bit, _AS, AZ); break;
    case 'M': LED(state, kMarkersShown, segment, bit, MS, MZ); break;
    default: break;
  }
}

void WriteCell(char kind, int16_t segment, int16_t bit, bool state) {
  uint8_t* cell = Cell(kind, segment, bit);
  if (cell == nullptr) return;
  *cell = state;
  DrawCell(kind, segment, bit, state);
}

// The state an operand scans. Operands without a state of their own (constants, "DD", "IA" to "IF",
// "JX", "JY") scan 0, so a logic operation on them never picks up a stale earlier state.
bool Scan(const syntax::AWL_ENTRY& entry) {
  const char kind = entry.OPERAND[0];
  const char field = entry.OPERAND.size() > 1 ? entry.OPERAND[1] : '\0';
  const int16_t n = entry.SEGMENT;
  switch (kind) {
    case 'E':
    case 'A':
    case 'M': {
      const uint8_t* cell = Cell(kind, n, entry.BITNO);
      return cell != nullptr && *cell != 0;
    }
    case 'T': return n >= 0 && n < kTimers && Plc.T_[n].VALUE == 0;
    case 'Z': return n >= 0 && n < kCounters && Plc.Z_[n] == 0;
    case 'Y':
      switch (field) {
        case 'Y': return n < Plc.YY;
        case 'M': return n < Plc.YM;
        case 'D': return n < Plc.YD;
        case 'W': return n < Plc.YW;
        default: return false;
      }
    case 'D':
      switch (field) {
        case 'H': return n < Plc.DH;
        case 'M': return n < Plc.DM;
        case 'S': return n < Plc.DS;
        case 'N': return n < Plc.DN;
        case 'W': return n < Plc.DW;
        default: return false;
      }
    default: return false;
  }
}

// The end of a pass, for a block end that takes effect.
void EndOfPass() {
  Plc.AKTAW = 1;
  Plc.LASTAUSGANG = false;
  Plc.KLAMMERN = 1;  // an unbalanced list starts every pass outside all brackets
  Plc.M_[M_PASS] = !Plc.M_[M_PASS];
  Plc.M_[M_RANDOM] = shell::RandomBit();
  if (Plc.M_[M_HALT]) con::Exit(0);
  if (Plc.M_[M_PRINT]) OUTLPR_UPD();
  if (Plc.M_[M_BEEP]) con::WriteChar(7);
}

// Writes text into the field image `cells` (columns from kFieldFirst on) as WRITE_SCREEN would write it on
// the screen, and returns the column behind it.
constexpr int kFieldFirst = 48;
constexpr int kFieldLast = 63;
int Place(char* cells, int column, std::string_view text) {
  for (char c : text) {
    if (column >= kFieldFirst && column <= kFieldLast) cells[column - kFieldFirst] = c;
    ++column;
  }
  return column;
}

// The current-instruction field: the line number, then OP followed by 8 blanks, OPERAND followed by 7,
// the segment and the bit, each write wiping what a longer earlier instruction left. The store does not
// change while a list runs, so each line's field is worked out once, when the line first runs, and drawn
// from then on in bulk. A line whose entry is no longer the one its field was worked out for (the editor
// changed it between runs) is worked out again.
struct CURRENT_FIELD {
  syntax::AWL_ENTRY entry;  // the entry the text shows
  bool ready = false;
  // From column 44: the line number in 3 columns, a place for column 47 (the panel's, not the field's),
  // and the field from column 48.
  con::Str<24> text;
  int cursor = 0;  // the column the cursor is left on
};
struct CURRENT_FIELDS {
  CURRENT_FIELD lines[syntax::kAwlSize + 1];
};
CURRENT_FIELDS CURRENT;

// The entry as its bytes: it is copied in whole (see WorkOut), so an unchanged entry always compares
// equal, and bytes that do not count (behind a text's length, padding) at worst cost a needless working out.
bool Shows(const CURRENT_FIELD& shown, const syntax::AWL_ENTRY& entry) {
  return shown.ready && std::memcmp(&shown.entry, &entry, sizeof entry) == 0;
}

constexpr int kNumberColumn = 44;
constexpr int kBetween = 3;  // column 47 in the text

void WorkOut(CURRENT_FIELD& shown, int line, const syntax::AWL_ENTRY& entry) {
  char cells[kFieldLast - kFieldFirst + 1];
  int reach = Place(cells, Place(cells, 48, entry.OP), "        ");
  int end = Place(cells, Place(cells, 51, entry.OPERAND), "       ");
  if (end > reach) reach = end;
  if (entry.SEGMENT >= 0) {
    end = Place(cells, 53, FIELD_NUMBER(entry.SEGMENT, 3));
    if (entry.BITNO >= 0) end = Place(cells, Place(cells, 56, "."), FIELD_NUMBER(entry.BITNO, 1));
    if (end > reach) reach = end;
  }
  if (reach > kFieldLast + 1) reach = kFieldLast + 1;
  std::memcpy(static_cast<void*>(&shown.entry), &entry, sizeof entry);
  shown.text.assign(FIELD_NUMBER(line, 3));  // lines go up to 512: always 3 columns
  shown.text.push_back(' ');
  shown.text.append(std::string_view(cells, reach - kFieldFirst));
  shown.cursor = end;
  shown.ready = true;
}

bool IsControl(uint8_t c) { return c == 7 || c == 8 || c == 10 || c == 13; }

void ResetCurrentFields() {
  for (auto& line : CURRENT.lines) line.ready = false;
}

// Column 47 lies between the line number and the field and belongs to the panel. When it shows its byte
// in the colours the field is drawn in, it is written again as it stands, so that the number and the
// field go out in one write; otherwise they are written one by one around it.
void ShowCurrent(const syntax::AWL_ENTRY& entry) {
  CURRENT_FIELD& shown = CURRENT.lines[Plc.AKTAW];
  if (!Shows(shown, entry)) WorkOut(shown, Plc.AKTAW, entry);
  const con::Screen& screen = con::Model();
  const con::Cell between = screen.At(kNumberColumn + kBetween, kCurrentRow);
  if (between.attr == screen.attr && !IsControl(between.ch)) {
    shown.text.data[kBetween] = static_cast<char>(between.ch);
    WRITE_FIELD(kNumberColumn, kCurrentRow, shown.text);
  } else {
    WRITE_FIELD(kNumberColumn, kCurrentRow, shown.text.view().substr(0, kBetween));
    WRITE_FIELD(kFieldFirst, kCurrentRow, shown.text.view().substr(kBetween + 1));
  }
  con::GotoXY(shown.cursor, kCurrentRow);
}

// The two list indicators of a row. Most of the time they already show what the step found, the pass
// before having found the same: then only the colours are put back where the two LEDs leave them. The
// cursor the LEDs would leave is the current-instruction field's business right after, so the screen
// ends the same either way.
void ShowIndicators(bool scan, bool result, int16_t row) {
  const con::Screen& screen = con::Model();
  if (row >= 1 && row <= con::kRows) {
    const auto first = static_cast<uint8_t>((screen.attr & 0x70) | con::kYellow);
    const auto second = static_cast<uint8_t>((con::kNormalAttr & 0x70) | con::kYellow);  // after NormVideo
    const con::Cell& shown_scan = screen.At(kScanColumn, row);
    const con::Cell& shown_result = screen.At(kResultColumn, row);
    if (shown_scan.ch == (scan ? '*' : ' ') && shown_scan.attr == first &&
        shown_result.ch == (result ? '*' : ' ') && shown_result.attr == second) {
      if (screen.attr != con::kNormalAttr) con::NormVideo();
      return;
    }
  }
  LED(scan, 80, 0, 0, kScanColumn, row);
  LED(result, 80, 0, 0, kResultColumn, row);
}

}  // namespace

void SIM_STEP() {
  const auto& store = syntax::Store;
  if (Plc.AKTAW < 1 || Plc.AKTAW > store.ANZAW || Plc.AKTAW > syntax::kAwlSize) return;
  if (Plc.KLAMMERN < 1 || Plc.KLAMMERN > kLevels) Plc.KLAMMERN = 1;

  // 1. Block end. Line 1 is only ever reached as the first instruction of a pass, so a block end there
  // never ends one, not even at the first step of a simulation.
  const syntax::AWL_ENTRY* entry = &store.AWL[Plc.AKTAW];
  if (Plc.AKTAW > 1 && First(entry->OP) == 'B') {
    const bool takes_effect =
        entry->OP == "BE" || Plc.LASTAUSGANG || Plc.ODER_VON_UND[Plc.KLAMMERN];
    LogicReset();
    if (takes_effect) EndOfPass();
  }
  // 2. Time base, at the start of every pass.
  if (Plc.AKTAW == 1) TIME_UPD();

  // 3. Fetch.
  entry = &store.AWL[Plc.AKTAW];
  const auto& op = entry->OP;
  const char kind = First(entry->OPERAND);
  std::string_view work = op;
  bool scan = false;
  bool result = false;

  // 4. Every instruction that names a timer counts it down first.
  if (kind == 'T') TI_UPD(entry->SEGMENT, -1, true);
  // 5. Operand scan.
  if (kind != '\0') {
    Plc.JA = Scan(*entry);
    scan = Plc.JA;
  }
  int16_t& level = Plc.KLAMMERN;
  // 6. Bracket close; at level 1 there is nothing to close.
  if (work == ")" && level > 1) {
    Plc.JA = Plc.AUSGANG[level] || Plc.ODER_VON_UND[level];
    work = Plc.OPR[level];
    --level;
  }
  // 7. Logic. The bare "O" closes the and-group so far into the level's pending or and starts a new one.
  const bool bare_or = op == "O" && kind == '\0';
  bool& l = Plc.AUSGANG[level];
  if (bare_or) {
    Plc.ODER_VON_UND[level] = Plc.ODER_VON_UND[level] || l;
    l = true;
  } else if (work == "U") {
    l = l && Plc.JA;
  } else if (work == "O") {
    l = l || Plc.JA;
  } else if (work == "UN") {
    l = l && !Plc.JA;
  } else if (work == "ON") {
    l = l || !Plc.JA;
  }
  // 8. Bracket open: a new level starts true; beyond the last level nothing opens.
  if (op.size() >= 2 && op[op.size() - 1] == '(' && level < kLevels) {
    ++level;
    Plc.OPR[level].assign(op.view().substr(0, op.size() - 1));
    Plc.AUSGANG[level] = true;
    Plc.ODER_VON_UND[level] = false;
  }
  // 9. Level result.
  const bool writes = op == "=" || op == "R" || First(op) == 'S';
  if (!writes) result = bare_or ? Plc.ODER_VON_UND[level] : Plc.AUSGANG[level];

  const bool pending_or = Plc.ODER_VON_UND[level];
  const int16_t n = entry->SEGMENT;
  if (op == "=") {
    // 10. Assign.
    scan = false;
    result = Plc.LASTAUSGANG || pending_or;
    WriteCell(kind, n, entry->BITNO, result);
    LogicReset();
  } else if (writes) {
    // 11. Set and reset.
    scan = false;
    result = Plc.LASTAUSGANG || pending_or;
    if (result) {
      const bool set = First(op) == 'S';
      if (kind == 'T') {
        if (set && n >= 0 && n < kTimers) Plc.T_[n].BASE = Plc.AKKU.BASE;
        TI_UPD(n, set ? Plc.AKKU.VALUE : 0, false);
      } else if (kind == 'Z') {
        ZI_UPD(n, set ? Plc.AKKU.VALUE : 0, false);
      } else {
        WriteCell(kind, n, entry->BITNO, set);
      }
    }
    LogicReset();
  } else if (op == "L") {
    // 12. Load: only a constant reaches the accumulator.
    if (kind == 'K') {
      scan = false;
      result = result || Plc.LASTAUSGANG || pending_or;
      if (result) AKKU_UPD(n, entry->BITNO);
    }
  } else if (First(op) == 'Z') {
    // 13. Count: the counter numbered by the segment, whatever the operand; no such counter, no count.
    scan = false;
    result = result || Plc.LASTAUSGANG || pending_or;
    if (result) ZI_UPD(n, op == "ZV" ? 1 : -1, true);
    LogicReset();
  }
  // 14. Result.
  Plc.LASTAUSGANG = result;

  // 15. List indicators, when the line is in the window.
  const auto& window = Window;
  if (window.SCROLLSTART <= Plc.AKTAW && Plc.AKTAW <= window.SCROLLENDE) {
    const int16_t row = static_cast<int16_t>(Plc.AKTAW - window.SCROLLSTART + kListRow);
    ShowIndicators(scan, result, row);
  }
  // 16. Current-instruction field.
  ShowCurrent(*entry);
  // 17. Advance.
  ++Plc.AKTAW;
}

void SIM_PAUSE() {
  const int16_t speed = shell::Settings.SPEED;
  if (speed > 100) return;
  const int64_t now = con::Clock();
  if (Pace.deadline < now - kPauseSlackMicros) Pace.deadline = now;
  Pace.deadline += static_cast<int64_t>(101 - speed) * kPauseUnitMicros;
  con::SleepUntil(Pace.deadline);
}

void SIM_ANWEISUNG() {
  if (Plc.AKTAW < 1 || Plc.AKTAW > syntax::Store.ANZAW) return;
  SIM_STEP();
  SIM_PAUSE();
}

}  // namespace engine
