#pragma once
// The backend of the tests: keys come from a script, time is virtual (a wait moves the clock on and never
// sleeps), and presents and alerts are counted. A program that waits for a key the script does not hold
// gets ScriptedBackend::Exhausted thrown at it, which ends the test's run of it.
#include <cstdint>
#include <algorithm>
#include <deque>
#include <string_view>

#include "console/console.h"

namespace con {

class ScriptedBackend : public Backend {
 public:
  struct Exhausted {};

  // Keys that arrive right after the ones scripted before them.
  ScriptedBackend& Type(std::string_view bytes);
  ScriptedBackend& Press(Key key);
  // Keys that arrive at a point of virtual time (not before the keys scripted earlier).
  ScriptedBackend& TypeAt(int64_t at, std::string_view bytes);
  ScriptedBackend& PressAt(int64_t at, Key key);
  // A stop signal that arrives at a point of virtual time; the program ends with `status`.
  ScriptedBackend& StopAt(int64_t at, int status);

  int64_t Now() override { return now_; }
  void Sleep(int64_t until, KeyQueue& keys) override;
  // Virtual time moved on, as a program that computes for a while sees it; keys are left to arrive.
  void Pass(int64_t until) { now_ = std::max(now_, until); }
  void Wait(int64_t until, KeyQueue& keys) override;
  void Poll(KeyQueue& keys) override;
  void Present(const Screen&) override { ++presents; }
  void Alert() override { ++alerts; }
  int StopStatus() override { return now_ >= stop_at_ ? stop_status_ : 0; }
  // A suspension only counts: the script goes on as if the program had been continued at once.
  void Suspend() override { ++suspends; }

  int keys_left() const { return static_cast<int>(script_.size()); }
  int64_t now() const { return now_; }

  int presents = 0;
  int alerts = 0;
  int suspends = 0;

 private:
  struct Timed {
    int64_t at;
    uint8_t byte;
  };
  void Deliver(KeyQueue& keys);
  int64_t last_at() const { return script_.empty() ? 0 : script_.back().at; }

  std::deque<Timed> script_;
  int64_t now_ = 0;
  int64_t stop_at_ = kForever;
  int stop_status_ = 0;
};

}  // namespace con
