/*
 * Plays a time-stamped byte script against a virtual clock: the scripting calls append in time
 * order, Sleep and Wait move the clock forward, and Deliver hands over the bytes that are due.
 */
#include "console/scripted.h"

#include <algorithm>

namespace con {

ScriptedBackend& ScriptedBackend::TypeAt(int64_t at, std::string_view bytes) {
  // Keeps the script sorted, since Deliver looks only at its front: after a key at 500, one asked
  // for at 200 arrives at 500.
  at = std::max(at, last_at());
  for (char c : bytes) script_.push_back({at, static_cast<uint8_t>(c)});
  return *this;
}

ScriptedBackend& ScriptedBackend::PressAt(int64_t at, Key key) {
  at = std::max(at, last_at());
  script_.push_back({at, 0});
  script_.push_back({at, ScanCode(key)});
  return *this;
}

ScriptedBackend& ScriptedBackend::Type(std::string_view bytes) { return TypeAt(last_at(), bytes); }
ScriptedBackend& ScriptedBackend::Press(Key key) { return PressAt(last_at(), key); }

ScriptedBackend& ScriptedBackend::StopAt(int64_t at, int status) {
  stop_at_ = at;
  stop_status_ = status;
  return *this;
}

void ScriptedBackend::Sleep(int64_t until, KeyQueue& keys) {
  // Up to the next key scripted within the wait, as the terminal wakes for it; a full queue takes none.
  int64_t wake = std::min(until, stop_at_);
  if (keys.has_room() && !script_.empty()) wake = std::min(wake, std::max(script_.front().at, now_));
  now_ = std::max(now_, wake);
  Deliver(keys);
}

void ScriptedBackend::Deliver(KeyQueue& keys) {
  // Bytes that find the queue full stay in front, in order, for a later call.
  while (!script_.empty() && script_.front().at <= now_ && keys.has_room()) {
    keys.push(script_.front().byte);
    script_.pop_front();
  }
}

void ScriptedBackend::Wait(int64_t until, KeyQueue& keys) {
  // Thrown only when no key, deadline or stop could end the wait.
  if (script_.empty() && until == kForever && stop_at_ == kForever) throw Exhausted{};
  int64_t next = script_.empty() ? kForever : script_.front().at;
  now_ = std::max(now_, std::min({next, until, stop_at_}));
  Deliver(keys);
}

void ScriptedBackend::Poll(KeyQueue& keys) { Deliver(keys); }

}  // namespace con
