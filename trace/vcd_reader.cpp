#include "trace/vcd_reader.h"

#include <algorithm>
#include <cstring>

#include "base/number.h"
#include "base/stop_signals.h"

namespace trace {

// The words of the file, blank-separated, read a block at a time, with the line each begins on. A word
// is a view into the block and lasts until the next one is read.
class VcdReader::Words {
 public:
  explicit Words(std::FILE* in) : in_(in), buffer_(kBlock) {}

  // False at the end of the file, or at a read error (`failed`) or a word longer than a block (`too_long`).
  bool Next(std::string_view& word) {
    for (;;) {
      while (at_ < end_) {
        const char c = buffer_[at_];
        if (c == '\n') {
          ++line_;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
          break;
        }
        ++at_;
      }
      if (at_ < end_) break;
      if (!Refill()) return false;
    }
    word_line_ = line_;
    size_t stop = at_;
    for (;;) {
      while (stop < end_ && !IsBlank(buffer_[stop])) ++stop;
      if (stop < end_ || eof_) break;
      // The word runs on into the next block: what there is of it moves to the front first.
      const size_t have = stop - at_;
      if (have == buffer_.size()) {
        too_long_ = true;
        return false;
      }
      std::memmove(buffer_.data(), buffer_.data() + at_, have);
      at_ = 0;
      end_ = have;
      stop = have;
      Read();
    }
    word = std::string_view(buffer_.data() + at_, stop - at_);
    at_ = stop;
    return true;
  }

  int64_t line() const { return word_line_; }
  bool failed() const { return read_error_; }
  bool too_long() const { return too_long_; }

 private:
  static constexpr size_t kBlock = 1 << 20;
  static bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

  bool Refill() {
    at_ = 0;
    end_ = 0;
    if (eof_) return false;
    Read();
    return end_ > 0;
  }
  void Read() {
    // A stop signal ends the reading as the end of the file would; whoever asked for it looks at the
    // signal before making anything of what was read.
    if (base::StopRequested()) {
      eof_ = true;
      return;
    }
    const size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
    end_ += n;
    if (n == 0 || end_ < buffer_.size()) {
      // A short read is the end of the file or an error; a pipe gives short reads too, so ask again.
      if (std::ferror(in_)) {
        read_error_ = true;
        eof_ = true;
      } else if (std::feof(in_)) {
        eof_ = true;
      }
    }
  }

  std::FILE* in_;
  std::vector<char> buffer_;
  size_t at_ = 0, end_ = 0;
  int64_t line_ = 1, word_line_ = 1;
  bool eof_ = false, read_error_ = false, too_long_ = false;
};

namespace {

constexpr int kShortIds = 94 + 94 * 94;

// The index of an identifier of one or two printable characters, -1 for any other.
int ShortId(std::string_view id) {
  const auto c = [&](size_t i) { return static_cast<int>(static_cast<uint8_t>(id[i])) - '!'; };
  if (id.size() == 1 && c(0) >= 0 && c(0) < 94) return c(0);
  if (id.size() == 2 && c(0) >= 0 && c(0) < 94 && c(1) >= 0 && c(1) < 94) return 94 + c(0) * 94 + c(1);
  return -1;
}

bool IsCommand(std::string_view w) { return !w.empty() && w[0] == '$'; }

bool WholeNumber(std::string_view text, int64_t& out) {
  uint64_t v = 0;
  if (text.size() > 18 || base::ReadDecimal(text, UINT64_MAX, v) != base::Decimal::kNumber) return false;
  out = static_cast<int64_t>(v);
  return true;
}

std::string Quoted(std::string_view w) {
  // A word from the file in a message, cut where it would run on.
  return "'" + std::string(w.substr(0, 40)) + (w.size() > 40 ? "..." : "") + "'";
}

}  // namespace

VcdReader::VcdReader(std::FILE* in) : words_(std::make_unique<Words>(in)), short_ids_(kShortIds, -1) {}
VcdReader::~VcdReader() = default;

bool VcdReader::Fail(VcdFault& fault, std::string message) const { return Fail(fault, words_->line(), std::move(message)); }

bool VcdReader::Fail(VcdFault& fault, int64_t line, std::string message) const {
  if (words_->failed()) message = "cannot be read";
  if (words_->too_long()) message = "holds a word longer than a megabyte";
  fault = {line, std::move(message)};
  return false;
}

int VcdReader::SignalOf(std::string_view id) const {
  const int s = ShortId(id);
  if (s >= 0) return short_ids_[s];
  const auto it = long_ids_.find(id);
  return it != long_ids_.end() ? it->second : -1;
}

int VcdReader::AddSignal(std::string_view id) {
  const int existing = SignalOf(id);
  if (existing >= 0) return existing;
  const int signal = header_.signals++;
  const int s = ShortId(id);
  if (s >= 0)
    short_ids_[s] = signal;
  else
    long_ids_.emplace(id, signal);
  return signal;
}

bool VcdReader::Rest(const char* command, int64_t line, std::vector<std::string>& words, VcdFault& fault) {
  std::string_view w;
  // Another command before the "$end" means this one was left open.
  while (words_->Next(w) && !IsCommand(w)) words.emplace_back(w);
  if (w == "$end" && !words_->failed()) return true;
  return Fail(fault, line, std::string(command) + " has no $end");
}

bool VcdReader::SkipToEnd(const char* command, int64_t line, VcdFault& fault) {
  std::string_view w;
  while (words_->Next(w))
    if (w == "$end") return true;
  return Fail(fault, line, std::string(command) + " has no $end");
}

bool VcdReader::Timescale(int64_t line, VcdFault& fault) {
  std::vector<std::string> words;
  if (!Rest("$timescale", line, words, fault)) return false;
  std::string text;
  for (const std::string& w : words) text += w;
  static const struct {
    const char* name;
    int exponent;
  } kUnits[] = {{"s", 0}, {"ms", -3}, {"us", -6}, {"ns", -9}, {"ps", -12}, {"fs", -15}};
  for (int64_t size : {100, 10, 1}) {
    const std::string number = std::to_string(size);
    if (text.compare(0, number.size(), number) != 0) continue;
    for (const auto& u : kUnits)
      if (text.substr(number.size()) == u.name) {
        header_.timescale_size = size;
        header_.timescale_exponent = u.exponent;
        return true;
      }
  }
  std::string shown;
  for (const std::string& w : words) shown += (shown.empty() ? "" : " ") + w;
  return Fail(fault, line, "$timescale " + Quoted(shown) + " is not 1, 10 or 100 of s, ms, us, ns, ps or fs");
}

bool VcdReader::Var(int64_t line, VcdFault& fault) {
  // Read by place rather than by Rest: an identifier may begin with "$" too.
  std::vector<std::string> words;
  std::string_view w;
  while (words_->Next(w) && w != "$end" && (words.size() < 4 || !IsCommand(w))) words.emplace_back(w);
  if (w != "$end" || words_->failed()) return Fail(fault, line, "$var has no $end");
  if (words.size() < 4) return Fail(fault, line, "$var needs a type, a size, an identifier and a name");
  VcdVar v;
  v.type = words[0];
  if (!WholeNumber(words[1], v.width) || v.width == 0)
    return Fail(fault, line, "$var " + words[3] + ": the size " + Quoted(words[1]) + " is not a whole number above 0");
  v.name = words[3];
  // A bit range is part of the declaration, not of the name, whether written apart or run on.
  const size_t bracket = v.name.find('[');
  if (bracket != std::string::npos && bracket > 0) v.name.resize(bracket);
  for (const std::string& s : scopes_) v.scope += (v.scope.empty() ? "" : ".") + s;
  v.signal = AddSignal(words[2]);
  if (v.signal == static_cast<int>(width_of_.size())) {
    width_of_.push_back(v.width);
    name_of_.push_back(v.name);
  }
  header_.vars.push_back(std::move(v));
  return true;
}

bool VcdReader::ReadHeader(VcdFault& fault) {
  std::string_view w;
  bool comment_seen = false, any = false;
  while (words_->Next(w)) {
    any = true;
    const int64_t line = words_->line();
    if (w == "$enddefinitions") {
      if (!SkipToEnd("$enddefinitions", line, fault)) return false;
      watched_.assign(static_cast<size_t>(header_.signals), {});
      return true;
    }
    if (!IsCommand(w)) return Fail(fault, Quoted(w) + " stands where a $ command of the header belongs");
    const std::string command(w);
    if (command == "$var") {
      if (!Var(line, fault)) return false;
    } else if (command == "$timescale") {
      if (!Timescale(line, fault)) return false;
    } else if (command == "$scope") {
      std::vector<std::string> words;
      if (!Rest("$scope", line, words, fault)) return false;
      if (words.size() < 2) return Fail(fault, line, "$scope needs a type and a name");
      scopes_.push_back(words[1]);
    } else if (command == "$upscope") {
      if (!SkipToEnd("$upscope", line, fault)) return false;
      if (scopes_.empty()) return Fail(fault, line, "$upscope without a $scope");
      scopes_.pop_back();
    } else if (command == "$comment" && !comment_seen) {
      while (words_->Next(w) && w != "$end") header_.comment += (header_.comment.empty() ? "" : " ") + std::string(w);
      if (w != "$end") return Fail(fault, line, "$comment has no $end");
      comment_seen = true;
    } else {
      // $date, $version, later comments and the commands of extended dumps say nothing a chart draws.
      if (!SkipToEnd(command.c_str(), line, fault)) return false;
    }
  }
  if (words_->failed() || words_->too_long()) return Fail(fault, "");
  if (!any) return Fail(fault, 1, "is empty, not a Value Change Dump");
  return Fail(fault, "the trace ends before $enddefinitions");
}

void VcdReader::Watch(int signal, bool is_signed) {
  if (signal >= 0 && signal < static_cast<int>(watched_.size())) watched_[signal] = {true, is_signed};
}

// The digits of a vector, most significant first, as the number they make at the signal's width: shorter
// vectors are extended to the left with 0, or with x or z when that is their first digit.
bool VcdReader::Decode(std::string_view digits, int signal, int64_t line, Value& value, VcdFault& fault) const {
  const int64_t width = width_of_[signal];
  if (static_cast<int64_t>(digits.size()) > width)
    return Fail(fault, line, "'b" + std::string(digits.substr(0, 40)) + "' has more bits than the " + std::to_string(width) +
                           " of " + name_of_[signal]);
  uint64_t v = 0;
  bool unknown = false;
  for (char c : digits) {
    if (c == '0' || c == '1') {
      v = v << 1 | static_cast<uint64_t>(c - '0');
    } else if (c == 'x' || c == 'X' || c == 'z' || c == 'Z') {
      unknown = true;
    } else {
      return Fail(fault, line, Quoted("b" + std::string(digits)) + " is not a binary value");
    }
  }
  if (unknown) {
    value = kUnknown;
    return true;
  }
  if (watched_[signal].is_signed && static_cast<int64_t>(digits.size()) == width && width < 64 && (v >> (width - 1)) & 1)
    v |= ~uint64_t{0} << width;
  value = static_cast<Value>(v);
  return true;
}

bool VcdReader::ReadValues(VcdListener& listener, VcdFault& fault) {
  std::string_view w;
  int64_t time = 0;
  bool timed = false;  // a time, or a change at the time before the first
  while (words_->Next(w)) {
    const char first = w[0];
    if (first == '#') {
      int64_t t = 0;
      if (!WholeNumber(w.substr(1), t)) return Fail(fault, Quoted(w) + " is not a time");
      if (timed && t < time)
        return Fail(fault, Quoted(w) + " goes back in time from #" + std::to_string(static_cast<long long>(time)));
      if (timed && t > time && !listener.TimeEnded(time)) return true;
      time = t;
      timed = true;
      continue;
    }
    if (first == '$') {
      // The dump commands only bracket value changes; a comment is skipped whole.
      if (w == "$comment" && !SkipToEnd("$comment", words_->line(), fault)) return false;
      continue;
    }
    int signal = -1;
    Value value = 0;
    bool decoded = false;
    if (first == '0' || first == '1' || first == 'x' || first == 'X' || first == 'z' || first == 'Z') {
      if (w.size() == 1) return Fail(fault, Quoted(w) + " has no identifier");
      signal = SignalOf(w.substr(1));
      if (signal < 0) return Fail(fault, "no $var has the identifier " + Quoted(w.substr(1)));
      if (watched_[signal].watched) {
        value = first == '0' ? 0 : first == '1' ? 1 : kUnknown;
        decoded = true;
      }
    } else if (first == 'b' || first == 'B' || first == 'r' || first == 'R') {
      const std::string digits(w.substr(1));
      const int64_t line = words_->line();
      if (!words_->Next(w)) return Fail(fault, line, Quoted(first + digits) + " has no identifier");
      signal = SignalOf(w);
      if (signal < 0) return Fail(fault, "no $var has the identifier " + Quoted(w));
      // A real's value is not charted, and not looked at.
      if ((first == 'b' || first == 'B') && watched_[signal].watched) {
        if (digits.empty()) return Fail(fault, line, Quoted(first + digits) + " has no digits");
        if (!Decode(digits, signal, line, value, fault)) return false;
        decoded = true;
      }
    } else {
      return Fail(fault, Quoted(w) + " is not a value change, a time or a command");
    }
    timed = true;
    if (decoded) listener.Changed(signal, value);
  }
  if (words_->failed() || words_->too_long()) return Fail(fault, "");
  if (timed) listener.TimeEnded(time);
  return true;
}

}  // namespace trace
