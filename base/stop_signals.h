#pragma once
// The signals that ask a program to stop, SIGINT, SIGTERM, SIGHUP and SIGQUIT, caught one way for the
// command line and the console alike. The handler only notes the signal; the program stops on its normal
// path, where a loop reads Signal() or StopRequested() and a poll wakes on WakeDescriptor(), removes what
// it was writing, and then ends by the same signal (EndBySignal), so that its parent sees it end by that
// signal, or returns the status a shell gives such an end, 128 plus its number (Status).
//
// A signal the caller ignored stays ignored, as shells and make leave it: `nohup omrix run ...` lives
// through the hang-up, and a script's background job goes on ignoring the Ctrl-C meant for the script.
// The handlers the caller had are back once the StopSignals is gone.
//
// One lives at a time: the signals are the process's.

namespace base {

// A status above this is an end by a signal, of the number above it.
inline constexpr int kStatusBySignal = 128;

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The first stop signal that arrived, 0 while none has.
  int Signal() const;
  // Readable once a stop signal has arrived, so that a poll on it wakes; -1 when no pipe could be had.
  int WakeDescriptor() const;
  // Empties the descriptor once a poll has woken on it.
  void Drain() const;
  // A stop for a reason of the program's own, taken as if `signal` had arrived (when none has yet): a
  // console whose terminal is gone takes it for SIGHUP.
  void Stop(int signal);
  // 128 plus the number of the signal, 0 while none has arrived.
  int Status() const;
  // Puts the caller's handlers back and ends the process by the signal that arrived; returns Status()
  // should the process live on.
  int EndBySignal();

 private:
  void Restore();
  bool restored_ = false;
};

// Whether a stop signal has arrived: what a run looks at now and then, on any thread, without a
// StopSignals at hand. False where none is caught.
bool StopRequested();

}  // namespace base
