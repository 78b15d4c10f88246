// omrix run LIST.awl: the list run headless on virtual time, and what is not 0 at the end.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/atomic_file.h"
#include "cli/commands.h"
#include "cli/headless_run.h"
#include "cli/list_check.h"
#include "cli/operand.h"
#include "cli/options.h"
#include "cli/paths.h"
#include "cli/run_observers.h"
#include "cli/vcd_trace.h"
#include "cli/stop_signals.h"
#include "engine/memory.h"
#include "omrix_version.h"
#include "syntax/store.h"

namespace cli {

const char* const kRunUsage =
    "usage: omrix run LIST.awl [--passes N | --steps N] [--set OPERAND=VALUE]... [--speed N]\n"
    "                 [--clock \"YYYY-MM-DD HH:MM:SS\"] [--seed N] [--max-steps N] [--vcd FILE] [--print]\n"
    "\n"
    "Runs the list from a fresh controller, without a terminal, on virtual time: each step lasts\n"
    "(101 - speed) x 100 microseconds, and the clock, the second marker and the random marker follow the\n"
    "virtual clock and the seed, so a run gives the same result on every machine. At the end it prints\n"
    "every output, marker, timer and counter that is not 0, then passes=N steps=N.\n"
    "\n"
    "  --passes N        run to the end of pass N (default 1)\n"
    "  --steps N         run N steps instead\n"
    "  --set OP=VALUE    before the first step: E0.0=1 (a bit), EB0=129 (a segment as a byte, bit b worth\n"
    "                    2^b), T1=5, Z2=7 (actual values); inputs, outputs and markers alike; repeatable\n"
    "  --speed N         1 to 100 (default 100: 100 us a step)\n"
    "  --clock \"...\"     the virtual clock at the start (default \"2026-01-05 08:00:00\", a Monday)\n"
    "  --seed N          the seed of the random marker M127.5 (default 1)\n"
    "  --max-steps N     no run goes beyond N steps (default 100000000)\n"
    "  --vcd FILE        write the run as a Value Change Dump, timescale 100 us\n"
    "  --print           write the printer bytes to standard output as they are sent, raw; what is not 0\n"
    "                    at the end then goes to standard error\n"
    "\n"
    "The halt marker M127.2 ends the run at its block end.\n"
    "Exit status: 0 the run ended, 1 it reached --max-steps or the list had nothing left to run, 2 a usage\n"
    "error, 3 the list is not usable (its faulty lines as check prints them), 4 a trace or the output cannot\n"
    "be written, 128+N ended by signal N.\n";

namespace {

struct RunRequest {
  std::string list;
  bool by_steps = false;
  int64_t count = 1;
  std::vector<std::pair<Operand, int64_t>> sets;
  RunSettings settings;
  std::string vcd;
  bool print = false;
  bool help = false;
};

std::pair<Operand, int64_t> SetOption(std::string_view value) {
  const size_t equals = value.find('=');
  if (equals == std::string_view::npos) throw UsageError{"--set: '" + std::string(value) + "' is not OPERAND=VALUE"};
  Operand operand;
  std::string error;
  if (!ParseOperand(value.substr(0, equals), operand, error)) throw UsageError{"--set: " + error};
  int64_t number = 0;
  const int64_t max = MaxValue(operand);
  if (!ParseCount(value.substr(equals + 1), max, number, error))
    throw UsageError{"--set " + NameOf(operand) + ": the value " + error};
  return {operand, number};
}

RunRequest Parse(const std::vector<std::string>& args) {
  RunRequest r;
  Arguments a(args);
  bool passes_given = false, steps_given = false, options_done = false;
  std::string value;
  while (!a.Done()) {
    const std::string arg(a.Next());
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!r.list.empty()) throw UsageError{"one list at a time: " + r.list + " and " + arg};
      r.list = arg;
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help") {
      r.help = true;
    } else if (arg == "--print") {
      r.print = true;
    } else if (a.Value(arg, "--passes", value)) {
      r.count = NumberOption("--passes", value, 0, int64_t{1} << 62);
      passes_given = true;
    } else if (a.Value(arg, "--steps", value)) {
      r.count = NumberOption("--steps", value, 0, int64_t{1} << 62);
      steps_given = true;
    } else if (a.Value(arg, "--set", value)) {
      r.sets.push_back(SetOption(value));
    } else if (a.Value(arg, "--speed", value)) {
      r.settings.speed = static_cast<int>(NumberOption("--speed", value, 1, 100));
    } else if (a.Value(arg, "--clock", value)) {
      r.settings.clock_start = ClockOption(value);
    } else if (a.Value(arg, "--seed", value)) {
      r.settings.seed = static_cast<uint64_t>(NumberOption("--seed", value, 0, INT64_MAX));
    } else if (a.Value(arg, "--max-steps", value)) {
      r.settings.max_steps = NumberOption("--max-steps", value, 1, int64_t{1} << 62);
    } else if (a.Value(arg, "--vcd", value)) {
      if (value.empty()) throw UsageError{"--vcd needs a file name"};
      r.vcd = value;
    } else {
      throw UsageError{"unknown option " + arg};
    }
  }
  if (r.help) return r;
  if (passes_given && steps_given) throw UsageError{"--passes and --steps cannot be given together"};
  r.by_steps = steps_given;
  if (r.list.empty()) throw UsageError{"no list to run"};
  return r;
}

class PrinterToOutput final : public RunObserver {
 public:
  void PrinterByte(uint8_t byte) override {
    std::fputc(byte, stdout);
    std::fflush(stdout);
  }
};

// Every output, marker, timer and counter that is not 0, by kind and number.
void PrintState(std::FILE* out, const HeadlessRun& run) {
  const engine::PlcMemory& memory = run.controller().memory;
  for (int i = 0; i < engine::kOutputCells; ++i)
    if (memory.A_[i]) std::fprintf(out, "A%d.%d=1\n", i / 8, i % 8);
  for (int i = 0; i < engine::kMarkerCells; ++i)
    if (memory.M_[i]) std::fprintf(out, "M%d.%d=1\n", i / 8, i % 8);
  for (int n = 0; n < engine::kTimers; ++n)
    if (memory.T_[n].VALUE) std::fprintf(out, "T%d=%d\n", n, memory.T_[n].VALUE);
  for (int n = 0; n < engine::kCounters; ++n)
    if (memory.Z_[n]) std::fprintf(out, "Z%d=%d\n", n, memory.Z_[n]);
  std::fprintf(out, "passes=%lld steps=%lld\n", static_cast<long long>(run.passes()),
               static_cast<long long>(run.steps()));
}

}  // namespace

int RunListCommand(const std::vector<std::string>& args) {
  RunRequest r;
  try {
    r = Parse(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "omrix run: %s\n%s", e.reason.c_str(), kRunUsage);
    return 2;
  }
  if (r.help) {
    std::fputs(kRunUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
  }

  const CheckedList list = CheckListFile(r.list);
  if (!list.usable()) {
    PrintFaults(stdout, r.list, list);
    std::fflush(stdout);
    return 3;
  }
  const syntax::AWL_STORE store = StoreOf(list);

  StopSignals signals;
  RunObservers listeners;
  PrinterToOutput printer;
  if (r.print) listeners.Add(&printer);
  AtomicFile trace_file;
  std::string error;
  if (!r.vcd.empty() && !trace_file.Open(r.vcd, error)) {
    std::fprintf(stderr, "omrix run: %s\n", error.c_str());
    return 4;
  }
  std::vector<Operand> set_operands;
  for (const auto& [operand, value] : r.sets) set_operands.push_back(operand);
  VcdTrace trace(trace_file.file(), 101 - r.settings.speed, StemOf(r.list), store, set_operands);
  if (!r.vcd.empty()) listeners.Add(&trace);

  HeadlessRun run(store, r.settings, listeners.Listener());
  run.Start();
  for (const auto& [operand, value] : r.sets) SetValue(run.controller().memory, operand, value);
  if (!r.vcd.empty())
    trace.Begin(run.controller().memory, "omrix " + std::string(kOmrixVersion) + " run of " + StemOf(r.list) + " at speed " +
                std::to_string(r.settings.speed));

  const HeadlessRun::End end = r.by_steps ? run.Steps(r.count) : run.Passes(r.count);
  if (end == HeadlessRun::End::kInterrupted) {
    trace_file.Abandon();
    return signals.EndByStopSignal();
  }
  if (!r.vcd.empty()) {
    trace.Finish(run.steps());
    if (trace.failed() || !trace_file.Commit(error)) {
      if (error.empty()) error = r.vcd + ": cannot be written";
      std::fprintf(stderr, "omrix run: %s\n", error.c_str());
      trace_file.Abandon();
      return 4;
    }
  }

  PrintState(r.print ? stderr : stdout, run);
  int status = 0;
  if (end == HeadlessRun::End::kStepLimit) {
    std::fprintf(stderr, "omrix run: %s: stopped at the step limit of %lld steps (--max-steps)\n", r.list.c_str(),
                 static_cast<long long>(r.settings.max_steps));
    status = 1;
  } else if (end == HeadlessRun::End::kNothingLeft) {
    std::fprintf(stderr, "omrix run: %s: the list has nothing left to run after step %lld\n", r.list.c_str(),
                 static_cast<long long>(run.steps()));
    status = 1;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "omrix run: the output cannot be written\n");
    return 4;
  }
  return status;
}

}  // namespace cli
