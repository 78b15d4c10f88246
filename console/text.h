#pragma once
// Texts in this system are single-byte strings with a fixed capacity (a typed line holds 255 bytes, a
// statement-list line 9): a length and the bytes, never on the heap, so the hot paths allocate nothing.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace con {

template <int N>
struct Str {
  static_assert(N > 0 && N <= 255, "a text holds at most 255 bytes");

  uint8_t len = 0;
  char data[N];

  Str() = default;
  Str(std::string_view s) { assign(s); }  // NOLINT: a text converts from any view, cut to the capacity

  void assign(std::string_view s) {
    len = static_cast<uint8_t>(s.size() < static_cast<size_t>(N) ? s.size() : N);
    std::memcpy(data, s.data(), len);
  }
  void clear() { len = 0; }
  // A byte beyond the capacity is dropped; the result says whether it was kept.
  bool push_back(char c) {
    if (len >= N) return false;
    data[len++] = c;
    return true;
  }
  void append(std::string_view s) {
    for (char c : s)
      if (!push_back(c)) break;
  }
  void pop_back() {
    if (len > 0) --len;
  }

  int size() const { return len; }
  bool empty() const { return len == 0; }
  static constexpr int capacity() { return N; }
  char operator[](int i) const { return data[i]; }
  uint8_t byte(int i) const { return static_cast<uint8_t>(data[i]); }
  std::string_view view() const { return {data, len}; }
  operator std::string_view() const { return view(); }  // NOLINT: a text is usable wherever a view is

  // Byte-wise comparison: bytes compare as unsigned, as the character order of the system is.
  friend bool operator==(const Str& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Str& a, const Str& b) { return a.view() == b.view(); }
};

using Line = Str<255>;

// The one upper-casing of the system: only "a" to "z" change, every other byte stays as it is.
constexpr uint8_t UpperCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

}  // namespace con
