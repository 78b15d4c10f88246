#pragma once
// The simulated controller as one value: its memory image, the printer channel's last byte, the random
// source, the clock it reads and the list it runs. Every step and every timer, counter, accumulator,
// clock and printer routine works on the controller it is called on; nothing of a controller lives
// anywhere else, so that any number of them run side by side, on any threads.
//
// A controller is a plain value. A copy is an independent snapshot, and two copies stepped with the same
// inputs stay equal. A copy allocates nothing and touches nothing shared: it is about 2 KB copied as they
// lie. Two things are referenced rather than held, and a copy refers to the same ones:
//   - the list it runs, a CompiledList (compiled.h), which never changes once compiled and which the
//     controller's owner keeps alive while the controller runs it, as an emulator core points at its ROM;
//   - a clock outside it (UseClock), which the panel hands it; headless runs use the virtual clock the
//     controller holds itself.
//
// A step reports what it does to a StepObserver (observer.h) given with the call, never kept. While a
// report is made the memory shows the step's changes so far: the logic state, AKTAW and JA included.
#include <cstdint>

#include "engine/clock.h"
#include "engine/compiled.h"
#include "engine/memory.h"
#include "engine/observer.h"
#include "engine/printer.h"
#include "engine/random.h"
#include "engine/tally.h"

namespace engine {

enum class StepEnd : uint8_t {
  kIdle,       // AKTAW is outside the list: nothing (more) ran
  kStepped,    // an instruction ran
  kPassEnded,  // a block end took effect, then instruction 1 ran (SIM_ANWEISUNG); a burst: see Run
  kHalted,     // a block end took effect with the halt marker on: the list ends, nothing more ran
};

// What a burst of steps did.
struct Burst {
  int64_t steps;   // whole steps run; the halting step counts, since nothing more of it runs
  int64_t passes;  // block ends that took effect
  StepEnd end;     // why the burst stopped
};

class Controller {
 public:
  // Program start: every item of the memory 0 or false, no printer byte sent yet, the random source at its
  // start, the virtual clock standing at kDefaultStartSeconds, no list.
  Controller() = default;

  PlcMemory memory;
  PrinterState printer;
  RandomSource random;

  // The start of a simulation: PlcReset, and `list` is what the controller runs from now on. The
  // accumulator, the printer byte, the random source and the clock go on from where they were.
  void Start(const CompiledList& list);
  const CompiledList& list() const { return *list_; }

  // The controller's own clock: the calendar from `start_seconds` on, moving `step_micros` with every
  // step that completes (0: it stands still), as a headless run's virtual time does.
  void UseVirtualClock(int64_t start_seconds, int64_t step_micros);
  // A clock outside the controller, read at the start of every pass instead. It is referenced, not held:
  // the caller keeps it alive while the controller (or a copy of it) runs.
  void UseClock(ClockSource& clock);
  // The virtual time of the step that runs next, in microseconds since the clock's start.
  int64_t virtual_micros() const { return micros_; }
  // Puts the virtual clock at a time it stood at before, as a proof does when it takes up again a state it
  // kept without the rest of the controller.
  void SetVirtualMicros(int64_t micros) { micros_ = micros; }

  // One step: the instruction at AKTAW, or, when that is a block end that takes effect, the end-of-pass
  // work and then instruction 1. kIdle when AKTAW is outside the list.
  StepEnd SIM_ANWEISUNG(StepObserver* to = nullptr);

  // Whole steps one after another, the way a headless run takes them, until `max_steps` steps have run,
  // the list halts or has nothing left to execute (kIdle), or `max_passes` block ends have taken effect
  // (both from 1; INT64_MAX for no limit).
  // The pass that reaches `max_passes` stops the burst right after its block end's work, before
  // instruction 1 (kPassEnded): that step is begun and not counted, and the next SIM_ANWEISUNG or Run
  // finishes it, for it finds line 1, where a block end never ends a pass. Between them every other pass
  // end runs on within the burst.
  // `tally`, when given, has the burst's steps added to it line by line (tally.h); like the listener it is
  // used for the call, never kept.
  Burst Run(int64_t max_steps, int64_t max_passes, StepObserver* to = nullptr, LineTally* tally = nullptr);

  // The step that runs next begins with a block end that takes effect: it ends the pass before it runs
  // any instruction, so a run that stops at that pass end completes no step of it.
  bool PassEndsNext() const;

  // Timer `number`: VALUE := VALUE + amount (add) or := amount (set), clamped to 0..999. Numbers outside
  // the table change nothing. `line` is the list line the change comes from, for the report.
  void TI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0) {
    if (number < 0 || number >= kTimers) return;
    TIME_VALUE& timer = memory.T_[number];
    timer.VALUE = ClampCount(add ? timer.VALUE + amount : amount);
    if (to) to->TimerChanged(number, !add, line);
  }
  // The same for counter `number`.
  void ZI_UPD(int16_t number, int16_t amount, bool add, StepObserver* to = nullptr, int16_t line = 0) {
    if (number < 0 || number >= kCounters) return;
    int16_t& count = memory.Z_[number];
    count = ClampCount(add ? count + amount : amount);
    if (to) to->CounterChanged(number, !add, line);
  }
  // Loads the accumulator: the value and the base (-1 for none).
  void AKKU_UPD(int16_t value, int16_t base, StepObserver* to = nullptr) {
    memory.AKKU.BASE = base;
    memory.AKKU.VALUE = value;
    if (to) to->AccumulatorChanged();
  }
  // Reads the clock into the clock fields, and inverts the second marker when the second has changed.
  void TIME_UPD(StepObserver* to = nullptr) { ReadClock(micros_, to); }
  // Output segment 0 packed into a byte, sent when it differs from the byte sent last.
  void OUTLPR_UPD(StepObserver* to = nullptr);
  // One byte for the printer channel, untranslated. With nobody listening it goes nowhere, but it counts
  // as sent all the same.
  void PRINTOUT(uint8_t ch, StepObserver* to) {
    if (to) to->PrinterByte(ch);
  }
  void PlcReset() { memory.PlcReset(); }
  void LogicReset() { memory.LogicReset(); }
  void SeedRandom(uint64_t seed) { random.Seed(seed); }
  bool RandomBit() { return random.Bit(); }

  // Equal controllers behave alike from here on: the same memory, printer byte, random state, list and
  // clock. The clock's part (the clock fields, the virtual time and step length, the clock outside) can be
  // left out, for a list that never reads the clock: there, states that differ only in time are one.
  friend bool operator==(const Controller& a, const Controller& b) {
    return a.SameWithoutClock(b) && a.SameClock(b);
  }
  bool SameWithoutClock(const Controller& other) const;
  bool SameClock(const Controller& other) const;
  // Hash() mixes the two parts; equal controllers have equal hashes, part by part. The list takes part in
  // the comparison only.
  uint64_t HashWithoutClock() const;
  uint64_t ClockHash() const;
  uint64_t Hash() const;

 private:
  template <bool kListening, bool kCounting>
  class Stepper;
  // Run with a tally.
  Burst RunCounting(int64_t max_steps, int64_t max_passes, StepObserver* to, LineTally* tally);

  void ReadClock(int64_t micros, StepObserver* to);
  // The work of a block end that takes effect, whose line is `line`, with AKTAW, KLAMMERN and LASTAUSGANG
  // back at the start of a pass: the pass and random markers, then the halt, or the printer byte, the
  // alert and the end of the pass. kHalted or kPassEnded.
  StepEnd EndOfPass(int16_t line, StepObserver* to);

  const CompiledList* list_ = &kNoList;
  ClockSource* outside_clock_ = nullptr;  // null: the virtual clock
  VirtualClock virtual_clock_;
  int64_t micros_ = 0;       // virtual time, at the start of the step that runs next
  int64_t step_micros_ = 0;  // the virtual length of a step

  static constexpr CompiledList kNoList{};
};

}  // namespace engine
