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

PACING PACE;

namespace {
void ResetCurrentFields();
}

void ResetEngine() {
  ResetMemory();
  ResetWindow();
  ResetPrinter();
  ResetClock();
  PACE = PACING{};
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
    case 'E': return index < E_CELLS ? &PLC.E_[index] : nullptr;
    case 'A': return index < A_CELLS ? &PLC.A_[index] : nullptr;
    case 'M': return index < M_CELLS ? &PLC.M_[index] : nullptr;
    default: return nullptr;
  }
}

void DrawCell(char kind, int16_t segment, int16_t bit, bool state) {
  switch (kind) {
    case 'E': LED(state, E_SHOWN, segment, bit, ES, EZ); break;
    case 'A': LED(state, A_SHOWN, segment, bit, _AS, AZ); break;
    case 'M': LED(state, M_SHOWN, segment, bit, MS, MZ); break;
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
    case 'T': return n >= 0 && n < TIMERS && PLC.T_[n].VALUE == 0;
    case 'Z': return n >= 0 && n < COUNTERS && PLC.Z_[n] == 0;
    case 'Y':
      switch (field) {
        case 'Y': return n < PLC.YY;
        case 'M': return n < PLC.YM;
        case 'D': return n < PLC.YD;
        case 'W': return n < PLC.YW;
        default: return false;
      }
    case 'D':
      switch (field) {
        case 'H': return n < PLC.DH;
        case 'M': return n < PLC.DM;
        case 'S': return n < PLC.DS;
        case 'N': return n < PLC.DN;
        case 'W': return n < PLC.DW;
        default: return false;
      }
    default: return false;
  }
}

// The end of a pass, for a block end that takes effect.
void EndOfPass() {
  PLC.AKTAW = 1;
  PLC.LASTAUSGANG = false;
  PLC.KLAMMERN = 1;  // an unbalanced list starts every pass outside all brackets
  PLC.M_[M_PASS] = !PLC.M_[M_PASS];
  PLC.M_[M_RANDOM] = shell::RANDOM_BIT();
  if (PLC.M_[M_HALT]) con::Exit(0);
  if (PLC.M_[M_PRINT]) OUTLPR_UPD();
  if (PLC.M_[M_BEEP]) con::WriteChar(7);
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
  CURRENT_FIELD lines[syntax::AWL_SIZE + 1];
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
  CURRENT_FIELD& shown = CURRENT.lines[PLC.AKTAW];
  if (!Shows(shown, entry)) WorkOut(shown, PLC.AKTAW, entry);
  const con::Screen& screen = con::Model();
  const con::Cell between = screen.At(kNumberColumn + kBetween, CURRENT_ROW);
  if (between.attr == screen.attr && !IsControl(between.ch)) {
    shown.text.data[kBetween] = static_cast<char>(between.ch);
    WRITE_FIELD(kNumberColumn, CURRENT_ROW, shown.text);
  } else {
    WRITE_FIELD(kNumberColumn, CURRENT_ROW, shown.text.view().substr(0, kBetween));
    WRITE_FIELD(kFieldFirst, CURRENT_ROW, shown.text.view().substr(kBetween + 1));
  }
  con::GotoXY(shown.cursor, CURRENT_ROW);
}

// The two list indicators of a row. Most of the time they already show what the step found, the pass
// before having found the same: then only the colours are put back where the two LEDs leave them. The
// cursor the LEDs would leave is the current-instruction field's business right after, so the screen
// ends the same either way.
void ShowIndicators(bool scan, bool result, int16_t row) {
  const con::Screen& screen = con::Model();
  if (row >= 1 && row <= con::ROWS) {
    const auto first = static_cast<uint8_t>((screen.attr & 0x70) | con::YELLOW);
    const auto second = static_cast<uint8_t>((con::NORMAL_ATTR & 0x70) | con::YELLOW);  // after NormVideo
    const con::Cell& shown_scan = screen.At(SCAN_COLUMN, row);
    const con::Cell& shown_result = screen.At(RESULT_COLUMN, row);
    if (shown_scan.ch == (scan ? '*' : ' ') && shown_scan.attr == first &&
        shown_result.ch == (result ? '*' : ' ') && shown_result.attr == second) {
      if (screen.attr != con::NORMAL_ATTR) con::NormVideo();
      return;
    }
  }
  LED(scan, 80, 0, 0, SCAN_COLUMN, row);
  LED(result, 80, 0, 0, RESULT_COLUMN, row);
}

}  // namespace

void SIM_STEP() {
  const auto& store = syntax::STORE;
  if (PLC.AKTAW < 1 || PLC.AKTAW > store.ANZAW || PLC.AKTAW > syntax::AWL_SIZE) return;
  if (PLC.KLAMMERN < 1 || PLC.KLAMMERN > LEVELS) PLC.KLAMMERN = 1;

  // 1. Block end. Line 1 is only ever reached as the first instruction of a pass, so a block end there
  // never ends one, not even at the first step of a simulation.
  const syntax::AWL_ENTRY* entry = &store.AWL[PLC.AKTAW];
  if (PLC.AKTAW > 1 && First(entry->OP) == 'B') {
    const bool takes_effect =
        entry->OP == "BE" || PLC.LASTAUSGANG || PLC.ODER_VON_UND[PLC.KLAMMERN];
    LOGIC_RESET();
    if (takes_effect) EndOfPass();
  }
  // 2. Time base, at the start of every pass.
  if (PLC.AKTAW == 1) TIME_UPD();

  // 3. Fetch.
  entry = &store.AWL[PLC.AKTAW];
  const auto& op = entry->OP;
  const char kind = First(entry->OPERAND);
  std::string_view work = op;
  bool scan = false;
  bool result = false;

  // 4. Every instruction that names a timer counts it down first.
  if (kind == 'T') TI_UPD(entry->SEGMENT, -1, true);
  // 5. Operand scan.
  if (kind != '\0') {
    PLC.JA = Scan(*entry);
    scan = PLC.JA;
  }
  int16_t& level = PLC.KLAMMERN;
  // 6. Bracket close; at level 1 there is nothing to close.
  if (work == ")" && level > 1) {
    PLC.JA = PLC.AUSGANG[level] || PLC.ODER_VON_UND[level];
    work = PLC.OPR[level];
    --level;
  }
  // 7. Logic. The bare "O" closes the and-group so far into the level's pending or and starts a new one.
  const bool bare_or = op == "O" && kind == '\0';
  bool& l = PLC.AUSGANG[level];
  if (bare_or) {
    PLC.ODER_VON_UND[level] = PLC.ODER_VON_UND[level] || l;
    l = true;
  } else if (work == "U") {
    l = l && PLC.JA;
  } else if (work == "O") {
    l = l || PLC.JA;
  } else if (work == "UN") {
    l = l && !PLC.JA;
  } else if (work == "ON") {
    l = l || !PLC.JA;
  }
  // 8. Bracket open: a new level starts true; beyond the last level nothing opens.
  if (op.size() >= 2 && op[op.size() - 1] == '(' && level < LEVELS) {
    ++level;
    PLC.OPR[level].assign(op.view().substr(0, op.size() - 1));
    PLC.AUSGANG[level] = true;
    PLC.ODER_VON_UND[level] = false;
  }
  // 9. Level result.
  const bool writes = op == "=" || op == "R" || First(op) == 'S';
  if (!writes) result = bare_or ? PLC.ODER_VON_UND[level] : PLC.AUSGANG[level];

  const bool pending_or = PLC.ODER_VON_UND[level];
  const int16_t n = entry->SEGMENT;
  if (op == "=") {
    // 10. Assign.
    scan = false;
    result = PLC.LASTAUSGANG || pending_or;
    WriteCell(kind, n, entry->BITNO, result);
    LOGIC_RESET();
  } else if (writes) {
    // 11. Set and reset.
    scan = false;
    result = PLC.LASTAUSGANG || pending_or;
    if (result) {
      const bool set = First(op) == 'S';
      if (kind == 'T') {
        if (set && n >= 0 && n < TIMERS) PLC.T_[n].BASE = PLC.AKKU.BASE;
        TI_UPD(n, set ? PLC.AKKU.VALUE : 0, false);
      } else if (kind == 'Z') {
        ZI_UPD(n, set ? PLC.AKKU.VALUE : 0, false);
      } else {
        WriteCell(kind, n, entry->BITNO, set);
      }
    }
    LOGIC_RESET();
  } else if (op == "L") {
    // 12. Load: only a constant reaches the accumulator.
    if (kind == 'K') {
      scan = false;
      result = result || PLC.LASTAUSGANG || pending_or;
      if (result) AKKU_UPD(n, entry->BITNO);
    }
  } else if (First(op) == 'Z') {
    // 13. Count: the counter numbered by the segment, whatever the operand; no such counter, no count.
    scan = false;
    result = result || PLC.LASTAUSGANG || pending_or;
    if (result) ZI_UPD(n, op == "ZV" ? 1 : -1, true);
    LOGIC_RESET();
  }
  // 14. Result.
  PLC.LASTAUSGANG = result;

  // 15. List indicators, when the line is in the window.
  const auto& window = WINDOW;
  if (window.SCROLLSTART <= PLC.AKTAW && PLC.AKTAW <= window.SCROLLENDE) {
    const int16_t row = static_cast<int16_t>(PLC.AKTAW - window.SCROLLSTART + LIST_ROW);
    ShowIndicators(scan, result, row);
  }
  // 16. Current-instruction field.
  ShowCurrent(*entry);
  // 17. Advance.
  ++PLC.AKTAW;
}

void SIM_PAUSE() {
  const int16_t speed = shell::PROGRAM.SPEED;
  if (speed > 100) return;
  const int64_t now = con::Clock();
  if (PACE.deadline < now - kPauseSlackMicros) PACE.deadline = now;
  PACE.deadline += static_cast<int64_t>(101 - speed) * PAUSE_UNIT_MICROS;
  con::SleepUntil(PACE.deadline);
}

void SIM_ANWEISUNG() {
  if (PLC.AKTAW < 1 || PLC.AKTAW > syntax::STORE.ANZAW) return;
  SIM_STEP();
  SIM_PAUSE();
}

}  // namespace engine
