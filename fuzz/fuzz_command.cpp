// Whole commands in-process, as a user runs them: omrix check, run and test with arguments made of fuzzed
// choices and bytes, on a list and a scenario of fuzzed content in a scratch directory that also holds a
// hard link and a symbolic link to the list, a directory, a link that dangles and a write-protected file,
// so that outputs may be inputs, each other, or what cannot be written. Whatever comes, the command ends
// with one of its statuses, its inputs are as they were, and no temporary file is left.
//
// Every name a command is given stays inside the scratch directory and is no hidden name, which a
// temporary file left behind would have: fuzzed bytes have their "/" and a leading "." replaced.
// Numbers in the arguments have at most four digits, and every run and test has a step limit (every prove
// block a limit of states), so that no input runs for long. Standard output goes to /dev/null; run with
// -close_fd_mask=2 to drop the commands' messages on standard error as well: a finding is still told, on
// the standard error the fuzzer was started with.
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "files/atomic_file.h"
#include "scenario/scenario.h"

namespace {

// The arguments of the command being run, to be shown with a finding.
std::vector<std::string> g_args;
// Where a finding is told: the standard error the fuzzer was started with, kept before -close_fd_mask=2
// sends the commands' own to /dev/null.
std::FILE* g_log = stderr;

void Require(bool holds, const char* what = "") {
  if (holds) return;
  std::fprintf(g_log, "fuzz_command: %s after omrix", what);
  for (const std::string& arg : g_args) {
    std::fprintf(g_log, " '");
    for (unsigned char c : arg) std::fprintf(g_log, c >= 32 && c < 127 && c != '\\' ? "%c" : "\\x%02x", c);
    std::fprintf(g_log, "'");
  }
  std::fprintf(g_log, "\n");
  std::fflush(g_log);
  std::abort();
}

std::string g_scratch;
std::string g_home;  // the working directory the fuzzer was started in, where its corpus and findings are

// Removes everything below `dir`, whatever the commands made of it.
void Clear(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = dir + "/" + name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      chmod(path.c_str(), 0755);
      Clear(path);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
  closedir(d);
}

void Write(const std::string& name, const std::string& contents) {
  std::ofstream(name, std::ios::binary).write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

std::string Read(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names inside the scratch directory, the inputs among them, and what they may clash with.
constexpr const char* kNames[] = {
    "list.awl", "s.test", "hard.awl", "link.awl", "adir", "sub/x.vcd", "dangling.vcd", "out.vcd",
    "out.xml",  "-",      "protected.vcd", "s.1.vcd", "traces", ".", "sub", "adir/t.vcd", "missing/t.vcd",
};
constexpr const char* kOptions[] = {
    "--vcd",   "--junit", "--vcd-dir", "--list", "--print",     "--passes", "--steps", "--set",
    "--speed", "--clock", "--seed",    "--help", "--max-steps", "--",       "-h",      "--version",
    "--lists", "--csv",   "--time",  "--until", "--engine",
};
constexpr const char* kValues[] = {"1",  "3",    "12", "E0.0=1", "EB0=129", "T1=5", "Z2=7", "50", "2026-01-05 08:00:00",
                                   "2.5ms", "0s", "A0.0=1 T1<3", "both", "search"};
constexpr const char* kCommands[] = {"check", "run", "test", ""};
const std::string kGoodList = "UE0.0\r\nSA0.0\r\nUE0.1\r\nRA0.0\r\nBE\r\n";
const std::string kGoodScenario =
    "list list.awl\ntest \"sets\"\n  set E0.0=1\n  pass\n  expect A0.0=1\ntest \"fails\"\n  pass 2\n  expect A0.0=1\n";

std::string Argument(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: return in.PickValueInArray(kNames);
    case 1: return in.PickValueInArray(kOptions);
    case 2: return in.PickValueInArray(kValues);
    case 3: return std::string(in.PickValueInArray(kOptions)) + "=" + in.PickValueInArray(kNames);
    default: {
      // As an argument can be: no NUL, and a name that stays in the scratch directory and is not hidden.
      std::string raw = in.ConsumeRandomLengthString(24);
      for (char& c : raw)
        if (c == '/' || c == '\0') c = '_';
      if (!raw.empty() && raw[0] == '.') raw[0] = '_';
      return raw;
    }
  }
}

// A temporary file left behind would be a hidden one, and the scratch directory holds no other.
void RequireNoHiddenFile(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  Require(d != nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.') std::fprintf(g_log, "fuzz_command: %s/%s\n", dir.c_str(), name.c_str());
    Require(name[0] != '.', "a hidden file left");
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RequireNoHiddenFile(dir + "/" + name);
  }
  closedir(d);
}

// The two files whose content the fuzzer gives, by the names that lead to each.
bool NamesList(const std::string& name) { return name == "list.awl" || name == "hard.awl" || name == "link.awl"; }
bool NamesScenario(const std::string& name) { return name == "s.test"; }

// Which of the two files the command reads, found from the arguments as its parser reads them: its
// operands, the values of --list and the lists below --lists, and for omrix test otherwise the list a
// scenario file among the two names. The interactive program and omrix check write nothing at all, so
// both stay as they are.
struct Inputs {
  bool list = false;
  bool scenario = false;
  void Mark(const std::string& name) {
    list = list || NamesList(name);
    scenario = scenario || NamesScenario(name);
  }
};

Inputs InputsOf(const std::vector<std::string>& args, const std::string& list, const std::string& scenario) {
  if (args.empty() || (args[0] != "run" && args[0] != "test")) return {true, true};
  const bool test = args[0] == "test";
  const std::vector<std::string> with_values =
      test ? std::vector<std::string>{"--list", "--lists", "--csv", "--max-steps", "--junit", "--vcd-dir", "--engine"}
           : std::vector<std::string>{"--passes", "--steps", "--time", "--set",       "--speed",
                                      "--clock",  "--seed",  "--max-steps", "--vcd", "--until"};
  std::vector<std::string> operands, lists_named;
  bool of_class = false;  // --lists, whose lists stand in place of those the scenario files name
  Inputs inputs;
  bool options_done = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_done || arg.size() < 2 || arg[0] != '-') {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
    const std::string name = arg.substr(0, equals);
    if (std::find(with_values.begin(), with_values.end(), name) == with_values.end()) continue;
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && args[i + 1] != "--" && args[i + 1] != "-h" && args[i + 1] != "--help") {
      value = args[++i];
    }
    if (name == "--list") lists_named.push_back(value);
    if (name == "--lists") {
      of_class = true;
      // Of the directories it may be given, only the scratch directory itself holds lists.
      if (value == "." || value == "./") inputs.list = true;
    }
  }
  for (const std::string& operand : operands) inputs.Mark(operand);
  if (!test) return inputs;
  for (const std::string& named : lists_named) inputs.Mark(named);
  if (!lists_named.empty() || of_class) return inputs;
  for (const std::string& operand : operands) {
    if (!NamesList(operand) && !NamesScenario(operand)) continue;
    inputs.Mark(scenario::ParseScenario(NamesList(operand) ? list : scenario, operand, false).list);
  }
  return inputs;
}

bool TooLong(const std::string& arg) {
  int digits = 0;
  for (char c : arg) {
    digits = c >= '0' && c <= '9' ? digits + 1 : 0;
    if (digits > 4) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Called before the fuzzer closes standard error for -close_fd_mask.
  const int log = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (log >= 0) {
    if (std::FILE* kept = fdopen(log, "w")) {
      std::setvbuf(kept, nullptr, _IONBF, 0);
      g_log = kept;
    }
  }
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/omrix-fuzz-XXXXXX";
  Require(mkdtemp(pattern.data()) != nullptr);
  g_scratch = pattern;
  char* home = getcwd(nullptr, 0);
  Require(home != nullptr);
  g_home = home;
  std::free(home);
  std::atexit([] {
    Clear(g_scratch);
    rmdir(g_scratch.c_str());
  });
  const int null = open("/dev/null", O_WRONLY);
  Require(null >= 0 && dup2(null, STDOUT_FILENO) == STDOUT_FILENO);
  close(null);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  // In the scratch directory for the command alone: the fuzzer reads and writes its corpus from where it
  // was started (a finding is written from here, so give -artifact_prefix as an absolute path).
  Require(chdir(g_scratch.c_str()) == 0);
  Clear(g_scratch);
  // Both ways a plain file is put in place: through an unnamed file, or a hidden named one.
  files::UseNamedTemporaryFiles(in.ConsumeBool());
  // Fuzzed contents, or a good list and scenario, so that runs and tests also get to writing their files.
  const int good = in.ConsumeIntegralInRange(0, 3);
  const std::string list = good & 1 ? kGoodList : in.ConsumeRandomLengthString(2000);
  const std::string scenario = good & 2 ? kGoodScenario : in.ConsumeRandomLengthString(4000);
  Write("list.awl", list);
  Write("s.test", scenario);
  link("list.awl", "hard.awl");
  symlink("list.awl", "link.awl");
  symlink("sub/x.vcd", "dangling.vcd");
  mkdir("adir", 0755);
  mkdir("sub", 0755);
  Write("protected.vcd", "old");
  chmod("protected.vcd", 0444);

  std::vector<std::string> args;
  const std::string command = in.PickValueInArray(kCommands);
  if (!command.empty()) args.push_back(command);
  // First, so that no "--" of the fuzzed arguments can make it a file's name.
  if (command == "run" || command == "test") args.insert(args.end(), {"--max-steps", "5000"});
  // A scenario's prove blocks are bounded by their states, as its tests are by their steps.
  if (command == "test") args.insert(args.end(), {"--max-states", "2000"});
  const int count = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) args.push_back(Argument(in));
  for (const std::string& arg : args) {
    if (TooLong(arg)) {
      Require(chdir(g_home.c_str()) == 0);
      return -1;
    }
  }

  g_args = args;
  const cli::CommandLineOutcome outcome = cli::RunCommandLine(args);
  if (!outcome.interactive) {
    const int status = static_cast<int>(outcome.status);
    Require(status >= 0 && status <= 4, "a status of none of the commands");
  }
  // The inputs are as they were, whatever the outputs were called; and nothing hidden is left anywhere.
  const Inputs inputs = InputsOf(args, list, scenario);
  Require(!inputs.list || Read("list.awl") == list, "the list read changed");
  Require(!inputs.scenario || Read("s.test") == scenario, "the scenario read changed");
  RequireNoHiddenFile(".");
  Require(chdir(g_home.c_str()) == 0);
  return 0;
}
