#pragma once
// The front panel as a debugger, on keys the run menu leaves unused and in places the panel leaves free:
// the run's history, walked back and forth a step or a pass at a time; breakpoints on lines, before which
// a run stops; and where the panel stands in the history, in the menu column's free rows.
//
// Keys, each also as the extended key whose scan code it is (Left is K, Right M, Up H, Down P, Home G,
// End O, F5 "?"), upper or lower case:
//   Left / Right   one step back / forward          Up / Down   one pass back / forward, to the same step
//   Home / End     the start / the newest moment    T           a breakpoint on the next line, or none
//   L              a breakpoint on a line typed     W           a watch typed: conditions or a change
//   ?              the keys, on row 25
// Moving through the history shows each moment as it was shown; E and S go forward through what was
// recorded as they go through a live run, and on at its newest moment. A change made in the past (an input
// flipped, a bit changed in the editor) starts a new future there, and what came after is dropped.
#include <cstdint>
#include <string_view>

#include "engine/controller.h"
#include "panel/history.h"

namespace panel {

struct Session;

// A simulation starts: its history is the moment SIM_INIT left, with no breakpoints and nothing shown.
void StartHistory(Session& s);
// The panel stands at the newest moment of the history.
bool AtHead(const Session& s);
// One step on: in the past the next step of the history run again, at its newest moment a new one, which
// the history keeps. The panel follows it as it follows any step.
engine::StepEnd StepForward(Session& s);
// A change between steps, which the controller and the panel show already: kept in the history. Made in the
// past, it starts a new future there.
void Changed(Session& s, const HistoryEvent& event);
// Before a change in the past: the future is dropped, and the panel says so.
void NewFutureHere(Session& s);

// The debugger's keys of the run menu, by the key upper-cased: true when `key` is one of them.
bool DebuggerKey(Session& s, uint8_t key);
// Before a step of a run (not its first): a breakpoint on the line the step begins with stops the run,
// which the panel says.
bool BreakpointBefore(Session& s);
// Around each step of a run: what the watches look at before it, and after it whether one of them stops
// the run, which the panel says.
void WatchesBefore(Session& s);
bool WatchStops(Session& s);

// Column 22 of the window's rows: the breakpoints' marks.
void DrawBreakpointMarks(Session& s);
// Where the panel stands, once a debugger key has been pressed: rows 6, 7 and 19 of the menu column.
void DrawPosition(Session& s);
// A notice of the debugger on row 25, the rest of the row cleared; it stays until the next one or the next
// step or run.
void Say(Session& s, std::string_view text);
void ClearNotice(Session& s);

// The line the next step begins with: line 1 when a block end takes effect first; 0 when nothing is left.
int16_t NextLine(const Session& s);

// At most this many watches at once.
inline constexpr size_t kWatches = 9;

// The texts of the panel.
inline constexpr std::string_view kKeyHelp =
    " Left Right step  Up Down pass  Home End  T/L breakpoint  W watch  ? keys...";
inline constexpr const char* kBreakpointMark = "\xFE";  // a small square, in light red

}  // namespace panel
