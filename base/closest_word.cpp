#include "base/closest_word.h"

#include <algorithm>

namespace base {

namespace {

// The edits that turn one word into the other: a letter more, fewer or different, or two neighbours
// swapped, each counting one.
size_t Edits(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string_view WithoutDashes(std::string_view word) {
  while (!word.empty() && word.front() == '-') word.remove_prefix(1);
  return word;
}

}  // namespace

std::optional<std::string_view> Closest(std::string_view word, const std::vector<std::string_view>& known) {
  const std::string_view bare = WithoutDashes(word);
  // One slip in a short word, two in a long one; more, and it is another word.
  const size_t most = bare.size() >= 6 ? 2 : 1;
  std::optional<std::string_view> best;
  size_t fewest = most + 1;
  for (std::string_view k : known) {
    const size_t edits = Edits(bare, WithoutDashes(k));
    if (edits < fewest) {
      fewest = edits;
      best = k;
    }
  }
  return best;
}

}  // namespace base
