#pragma once
// The one "did you mean" of omrix: the word of a few known ones that a given word looks like a slip of the
// finger for. The command line offers it for an option or a command, the scenario language for a command
// of a scenario file, so that a slip is answered in the same way wherever it is made.
#include <optional>
#include <string_view>
#include <vector>

namespace base {

// The one of `known` that `word` looks like a slip for, or nothing: a letter more, fewer or different, or
// two neighbours swapped, once in a word of up to five letters, twice in a longer one. Leading dashes are
// no letters ("-help" is a slip for "--help"); of two as close, the first.
std::optional<std::string_view> Closest(std::string_view word, const std::vector<std::string_view>& known);

}  // namespace base
