#include "panel/debugger.h"

#include <algorithm>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/number_text.h"
#include "engine/memory.h"
#include "panel/list_window.h"
#include "panel/places.h"
#include "panel/session.h"
#include "panel/view.h"
#include "shell/helpers.h"
#include "syntax/number.h"

namespace panel {

using shell::WRITE_SCREEN;

namespace {

// The position fields: the label, then the number right-aligned to the box's border.
constexpr int kFieldColumn = 43;
constexpr int kFieldWidth = 17;
constexpr int kPassRow = 6;
constexpr int kStepRow = 7;
constexpr int kBackRow = 19;
constexpr int kMarkColumn = 22;

// A value below 0 leaves the row blank.
void Field(Session& s, int row, std::string_view label, int64_t value) {
  con::Str<kFieldWidth> text;
  if (value >= 0) {
    text.assign(label);
    text.append(con::DecimalText<kFieldWidth>(value, kFieldWidth - static_cast<int>(label.size())).view());
  }
  while (text.size() < kFieldWidth) text.push_back(' ');
  WRITE_SCREEN(s, kFieldColumn, row, text);
}

// A change of the history shown as it was shown when it was made.
void Show(Session& s, const HistoryEvent& event) {
  switch (event.kind) {
    case HistoryEvent::Kind::kSet: {
      const CellPlace p = PlaceOf(event.cell);
      DrawLed(s, p.area, p.segment, p.bit, s.controller.memory.Cell(event.cell) != 0);
      break;
    }
    case HistoryEvent::Kind::kDark:
      DISPL_UPD(s);
      break;
    case HistoryEvent::Kind::kMenu:
      WRITE_SCREEN(s, 43, kCurrentRow, "[   ]           ");
      DISPL_UPD(s);
      break;
    case HistoryEvent::Kind::kPrinted:
      break;
  }
}

// Shows the position from now on.
void Engage(Session& s) {
  if (s.debugger.shown) return;
  s.debugger.shown = true;
  DrawPosition(s);
}

// Puts the panel at moment `target` of the history, drawn as it was shown then.
void GoTo(Session& s, int64_t target) {
  Debugger& d = s.debugger;
  History& h = s.history;
  target = std::clamp(target, h.oldest(), h.head());
  if (target >= d.at && target - d.at <= h.every()) {
    for (; d.at < target; ++d.at) h.Replay(d.at, s.controller, s.shown, d.place, nullptr);
  } else {
    Moment moment;
    h.Rebuild(target, moment);
    s.controller = moment.controller;
    s.shown = moment.view;
    d.place = moment.place;
    d.at = target;
  }
  DrawView(s);
  DrawPosition(s);
}

// Text for a step number in the notices.
std::string StepText(int64_t at) { return "step " + std::to_string(at); }

// Back to moment `target`, or as far as the history goes: its start, or the oldest moment it still keeps.
void Back(Session& s, int64_t target) {
  const History& h = s.history;
  if (!h.kept()) return Say(s, " No history is kept...");
  target = std::max<int64_t>(target, 0);
  if (target >= h.oldest() && target < s.debugger.at) return GoTo(s, target);
  if (target >= h.oldest() || h.oldest() == 0) return Say(s, " The start of the simulation...");
  Say(s, " No longer kept: the history begins at " + StepText(h.oldest()) + "...");
  GoTo(s, h.oldest());
}

bool AtNewest(Session& s) {
  if (s.debugger.at < s.history.head()) return false;
  Say(s, " The newest step: E and S go on from here...");
  return true;
}

// The same step of the pass before, or its last step when it had fewer; in the first pass its start.
void BackPass(Session& s) {
  const PassPlace& p = s.debugger.place;
  if (p.passes == 0) return Back(s, 0);
  const int64_t step = std::max<int64_t>(p.StepOfPass(s.debugger.at), 1);
  Back(s, std::min(p.previous + step - 1, p.first - 1));
}

// The same step of the next pass, or its last step, or the newest moment when it comes first.
void ForwardPass(Session& s) {
  if (AtNewest(s)) return;
  Debugger& d = s.debugger;
  History& h = s.history;
  const int64_t step = std::max<int64_t>(d.place.StepOfPass(d.at), 1);
  const int64_t pass = d.place.passes;
  while (d.at < h.head() && d.place.passes == pass) h.Replay(d.at++, s.controller, s.shown, d.place, nullptr);
  while (d.at < h.head() && d.place.StepOfPass(d.at) < step && !s.controller.PassEndsNext())
    h.Replay(d.at++, s.controller, s.shown, d.place, nullptr);
  DrawView(s);
  DrawPosition(s);
}

// A line typed on row 25 after the prompt: printable characters, Backspace, Enter to take it. Escape gives
// nothing. As much as the row holds.
std::optional<std::string> Ask(Session& s, std::string_view prompt) {
  con::Console& c = s.console;
  c.GotoXY(1, con::kRows);
  c.Write(prompt);
  c.ClrEol();
  std::string typed;
  for (;;) {
    const uint8_t key = shell::GETKEY(s);
    if (key == con::kEnterCode) break;
    if (key == con::kEscapeCode) {
      s.debugger.notice = true;
      ClearNotice(s);
      return std::nullopt;
    }
    if (key == 0) {  // a key without a character, and its scan code with it
      shell::GETKEY(s);
      continue;
    }
    if (key == con::kBackspaceCode) {
      if (typed.empty()) continue;
      typed.pop_back();
      const int x = static_cast<int>(prompt.size() + typed.size()) + 1;
      c.GotoXY(x, con::kRows);
      c.WriteChar(' ');
      c.GotoXY(x, con::kRows);
      continue;
    }
    if (key < ' ' || prompt.size() + typed.size() >= con::kCols - 1) continue;
    typed.push_back(static_cast<char>(key));
    c.WriteChar(key);
  }
  return typed;
}

void ToggleBreakpoint(Session& s, int line) {
  auto& marks = s.debugger.breakpoints;
  marks.flip(line);
  Say(s, std::string(" Breakpoint ") + (marks.test(line) ? "on" : "removed from") + " line " + std::to_string(line) + "...");
  DrawBreakpointMarks(s);
}

void BreakpointOnNextLine(Session& s) {
  const int16_t line = NextLine(s);
  if (line == 0) return Say(s, " No line is next...");
  ToggleBreakpoint(s, line);
}

// A text of the debugger that may not fit row 25, cut at a blank to fit with "..." after it.
std::string Fitted(std::string text) {
  constexpr size_t kRoom = con::kCols - 1 - 3;
  if (text.size() <= kRoom) return text + "...";
  const size_t blank = text.rfind(' ', kRoom);
  text.resize(blank == std::string::npos || blank == 0 ? kRoom : blank);
  while (!text.empty() && (text.back() == ',' || text.back() == ' ')) text.pop_back();
  return text + "...";
}

void AddWatch(Session& s) {
  std::vector<Watch>& watches = s.debugger.watches;
  const std::optional<std::string> typed = Ask(s, " Watch: ");
  if (!typed) return;
  Watch watch;
  std::string error;
  if (!ParseWatch(*typed, watch, error)) return Say(s, Fitted(" " + error));
  if (watch.conditions.empty() && watch.changes.empty()) {
    watches.clear();
    return Say(s, " No watches...");
  }
  if (watches.size() >= kWatches)
    return Say(s, " " + std::to_string(kWatches) + " watches already: W and Enter alone removes them...");
  watches.push_back(std::move(watch));
  Say(s, Fitted(" Watch " + std::to_string(watches.size()) + ": " + watches.back().text));
}

void BreakpointOnTypedLine(Session& s) {
  const std::optional<std::string> typed = Ask(s, " Breakpoint on line: ");
  if (!typed) return;
  if (typed->empty()) {
    s.debugger.breakpoints.reset();
    DrawBreakpointMarks(s);
    return Say(s, " No breakpoints...");
  }
  const syntax::WideNumber n = syntax::ConvertNumberWide(*typed);
  if (n.ok && !n.too_large && n.value >= 1 && n.value <= s.store.ANZAW) return ToggleBreakpoint(s, static_cast<int>(n.value));
  Say(s, Fitted(" No line " + *typed + ": the list has lines 1 to " + std::to_string(s.store.ANZAW)));
}

}  // namespace

void StartHistory(Session& s) {
  // The byte sent last carries over to the next simulation as the printer has it, also when the last one
  // ended in the past.
  s.controller.printer.OLDOUTBYTE = s.history.printed();
  Debugger& d = s.debugger;
  d = Debugger{};
  s.shown = PanelView{};
  s.history.Start({s.controller, s.shown, d.place});
}

bool AtHead(const Session& s) { return s.debugger.at >= s.history.head(); }

engine::StepEnd StepForward(Session& s) {
  Debugger& d = s.debugger;
  History& h = s.history;
  if (d.at < h.head()) {
    s.view.replaying = true;
    const History::Replayed replayed = h.Replay(d.at, s.controller, s.shown, d.place, &s.view);
    s.view.replaying = false;
    ++d.at;
    for (size_t i = 0; i < replayed.events; ++i) Show(s, h.event(replayed.first_event + i));
    DrawPosition(s);
    return replayed.end;
  }
  h.StepBegins();
  const engine::StepEnd end = s.controller.SIM_ANWEISUNG(&s.view);
  if (end == engine::StepEnd::kIdle || end == engine::StepEnd::kHalted) return end;
  d.place.Stepped(h.head() + 1, end == engine::StepEnd::kPassEnded);
  h.StepEnded(s.controller, s.shown, d.place);
  d.at = h.head();
  DrawPosition(s);
  return end;
}

void NewFutureHere(Session& s) {
  if (AtHead(s)) return;
  // The printer has what the newest moment sent, and the new future goes on from that: it sends a byte for
  // each change the printer has not seen, and none for a byte it has.
  const uint8_t printed = s.history.printed();
  s.history.DropAfter(s.debugger.at);
  if (s.controller.printer.OLDOUTBYTE != printed) {
    const HistoryEvent event{s.debugger.at, HistoryEvent::Kind::kPrinted, 0, printed};
    Apply(event, s.controller, s.shown);
    s.history.Record(event);
  }
  Say(s, " A new future from " + StepText(s.debugger.at) + ": the steps after it are dropped...");
  DrawPosition(s);
}

void Changed(Session& s, const HistoryEvent& event) {
  NewFutureHere(s);
  HistoryEvent at = event;
  at.at = s.debugger.at;
  Apply(at, s.controller, s.shown);
  s.history.Record(at);
}

bool DebuggerKey(Session& s, uint8_t key) {
  switch (key) {
    case 'K': Engage(s); Back(s, s.debugger.at - 1); return true;
    case 'M':
      Engage(s);
      if (!AtNewest(s)) GoTo(s, s.debugger.at + 1);
      return true;
    case 'H': Engage(s); BackPass(s); return true;
    case 'P': Engage(s); ForwardPass(s); return true;
    case 'G': Engage(s); Back(s, 0); return true;
    case 'O':
      Engage(s);
      if (!AtNewest(s)) GoTo(s, s.history.head());
      return true;
    case 'T': Engage(s); BreakpointOnNextLine(s); return true;
    case 'L': Engage(s); BreakpointOnTypedLine(s); return true;
    case 'W': Engage(s); AddWatch(s); return true;
    case '?': Engage(s); Say(s, kKeyHelp); return true;
    default: return false;
  }
}

int16_t NextLine(const Session& s) {
  const int16_t aktaw = s.controller.memory.AKTAW;
  if (aktaw < 1 || aktaw > s.store.ANZAW) return 0;
  return s.controller.PassEndsNext() ? int16_t{1} : aktaw;
}

bool BreakpointBefore(Session& s) {
  const auto& marks = s.debugger.breakpoints;
  if (marks.none()) return false;
  const int16_t aktaw = s.controller.memory.AKTAW;
  const int16_t next = NextLine(s);
  const int16_t line = next != 0 && marks.test(aktaw) ? aktaw : next != 0 && marks.test(next) ? next : 0;
  if (line == 0) return false;
  Engage(s);
  Say(s, " Breakpoint before line " + std::to_string(line) + "...");
  return true;
}

void WatchesBefore(Session& s) {
  for (Watch& watch : s.debugger.watches) watch.Before(s.controller.memory);
}

bool WatchStops(Session& s) {
  const std::vector<Watch>& watches = s.debugger.watches;
  for (size_t i = 0; i < watches.size(); ++i) {
    if (!watches[i].Stops(s.controller.memory)) continue;
    Engage(s);
    Say(s, Fitted(" Watch " + std::to_string(i + 1) + " holds: " + watches[i].text));
    return true;
  }
  return false;
}

void DrawBreakpointMarks(Session& s) {
  const ListWindow& w = s.window;
  for (int i = w.SCROLLSTART; i <= w.SCROLLENDE && i <= syntax::kAwlSize; ++i) {
    const bool marked = s.debugger.breakpoints.test(i);
    if (marked) s.console.TextColor(con::kLightRed);
    WRITE_SCREEN(s, kMarkColumn, w.RowOf(i), marked ? kBreakpointMark : " ");
    if (marked) s.console.NormVideo();
  }
}

void DrawPosition(Session& s) {
  const Debugger& d = s.debugger;
  if (!d.shown) return;
  Field(s, kPassRow, "Pass", d.place.pass());
  Field(s, kStepRow, "Step", d.at);
  const int64_t back = s.history.head() - d.at;
  Field(s, kBackRow, "Back", back > 0 ? back : -1);
}

void Say(Session& s, std::string_view text) {
  con::Console& c = s.console;
  c.GotoXY(1, con::kRows);
  c.Write(text.substr(0, con::kCols - 1));
  c.ClrEol();
  s.debugger.notice = true;
}

void ClearNotice(Session& s) {
  if (!s.debugger.notice) return;
  s.console.GotoXY(1, con::kRows);
  s.console.ClrEol();
  s.debugger.notice = false;
}

}  // namespace panel
