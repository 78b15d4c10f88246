#pragma once
// A Value Change Dump (IEEE 1364) read as it streams past, in the subset the common tools write and read:
// the header's $scope, $upscope, $var (of any type; wire, reg and integer are the ones charted),
// $timescale, $comment, $date and $version, then "#" times and scalar, vector and real value changes,
// with $dumpvars, $dumpall, $dumpon and $dumpoff around some of them. Memory stays the same however long
// the trace is: the file is read in blocks, and only the signals watched have their values decoded.
//
// A mistake stops the reading and comes back as data, the line and what is wrong, for the caller to print.
// A stop signal (base/stop_signals.h) stops it as the end of the file does.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chart/chart.h"

namespace trace {

// A signal's value as a chart holds it, so that what the reader hears goes into a chart as it is.
using chart::Value, chart::kUnknown;

struct VcdFault {
  int64_t line = 0;  // from 1
  std::string message;
};

struct VcdVar {
  std::string scope;  // the scopes it stands in, outermost first, joined by "."
  std::string name;   // its reference, without a bit range
  std::string type;   // "wire", "reg", "integer", "real", ...
  int64_t width = 1;
  int signal = 0;     // vars of one identifier are one signal
};

struct VcdHeader {
  std::string comment;  // the text of the first $comment, its words joined by blanks
  int64_t timescale_size = 1;  // 1, 10 or 100
  int timescale_exponent = -9;  // of seconds: 1 ns where the trace names none, as the common viewers take it
  std::vector<VcdVar> vars;
  int signals = 0;
};

// Hears the values of the signals watched, and the end of every time of the trace.
class VcdListener {
 public:
  virtual ~VcdListener() = default;
  // A watched signal's new value: a bit 0 or 1, a vector as a number, kUnknown for x or z anywhere in it.
  virtual void Changed(int signal, Value value) = 0;
  // Every change at `time` has been heard. False ends the reading there: nothing after it is wanted.
  virtual bool TimeEnded(int64_t time) = 0;
};

class VcdReader {
 public:
  explicit VcdReader(std::FILE* in);
  ~VcdReader();
  VcdReader(const VcdReader&) = delete;
  VcdReader& operator=(const VcdReader&) = delete;

  // Up to $enddefinitions.
  bool ReadHeader(VcdFault& fault);
  const VcdHeader& header() const { return header_; }

  // Decodes the values of `signal` (at most 64 bits wide): `is_signed` reads them as two's complement of
  // the width, as an integer is.
  void Watch(int signal, bool is_signed);

  // The value changes to the end of the trace, or until the listener wants no more.
  bool ReadValues(VcdListener& listener, VcdFault& fault);

 private:
  class Words;
  struct Watched {
    bool watched = false;
    bool is_signed = false;
  };
  bool Fail(VcdFault& fault, std::string message) const;
  bool Fail(VcdFault& fault, int64_t line, std::string message) const;
  // The words up to "$end" of a command that began on `line`.
  bool Rest(const char* command, int64_t line, std::vector<std::string>& words, VcdFault& fault);
  bool SkipToEnd(const char* command, int64_t line, VcdFault& fault);
  bool Var(int64_t line, VcdFault& fault);
  bool Timescale(int64_t line, VcdFault& fault);
  int SignalOf(std::string_view id) const;
  int AddSignal(std::string_view id);
  bool Decode(std::string_view digits, int signal, int64_t line, Value& value, VcdFault& fault) const;

  std::unique_ptr<Words> words_;
  VcdHeader header_;
  std::vector<std::string> scopes_;
  std::vector<Watched> watched_;
  std::vector<int64_t> width_of_;       // of each signal
  std::vector<std::string> name_of_;    // of each signal, for messages
  // Identifiers of one or two characters, which are most of them, found by their characters; longer
  // ones by their hash, so that a header of a million signals is read in time in proportion to it.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::vector<int> short_ids_;
  std::unordered_map<std::string, int, IdHash, std::equal_to<>> long_ids_;
};

}  // namespace trace
