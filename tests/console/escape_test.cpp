// The bytes after an ESC read as one key, as the terminal backend reads those its terminal description
// does not name.
#include <gtest/gtest.h>

#include <string>

#include "console/escape.h"
#include "console/keys.h"

namespace {

using Outcome = con::EscapeReader::Outcome;

// What the bytes come to, in a few words: "key Up", "character 53", "unknown", "alone after 1",
// "broken after 4", or "more" when the sequence is not over. Every byte before the last must be kMore.
std::string Read(con::EscapeReader& reader, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    const Outcome outcome = reader.Add(static_cast<uint8_t>(bytes[i]));
    const std::string after = " after " + std::to_string(i + 1);
    switch (outcome) {
      case Outcome::kMore:
        continue;
      case Outcome::kKey:
        for (const auto& k : con::kKeyScans)
          if (k.key == reader.key()) return "key " + std::string(k.name) + (i + 1 < bytes.size() ? after : "");
        return "key ?";
      case Outcome::kCharacter:
        return "character " + std::to_string(reader.code()) + (i + 1 < bytes.size() ? after : "");
      case Outcome::kUnknown:
        return "unknown" + (i + 1 < bytes.size() ? after : "");
      case Outcome::kAlone:
        return "alone" + after;
      case Outcome::kBroken:
        return "broken" + after;
    }
  }
  return "more";
}

TEST(EscapeReader, ReadsEachSequenceAsOneKey) {
  const struct Case {
    const char* what;
    std::string bytes;  // after the ESC
    std::string read;
  } cases[] = {
      {"Up, normal and application mode", "[A", "key Up"},
      {"Up in application mode", "OA", "key Up"},
      {"Home as tmux and screen send it", "[1~", "key Home"},
      {"the Linux console's F1", "[[A", "key F1"},
      {"Shift+Up", "[1;2A", "unknown"},
      {"Ctrl+Left", "[1;5D", "unknown"},
      {"Alt+Up", "[1;3A", "unknown"},
      {"Ctrl+Delete", "[3;5~", "unknown"},
      {"Ctrl+F5", "[15;5~", "unknown"},
      {"Shift+F1", "[1;2P", "unknown"},
      {"F12, a function key the programs do not know", "[24~", "unknown"},
      {"back tab", "[Z", "unknown"},
      {"a focus report", "[I", "unknown"},
      {"the start of a paste", "[200~", "unknown"},
      {"an intermediate byte", "[2 q", "unknown"},
      {"a mouse report, longer than any key", "[<0;12;7M", "unknown"},
      {"forty parameter bytes", "[" + std::string(40, '9') + "~", "unknown"},
      {"keypad 5", "Ou", "character 53"},
      {"keypad 0", "Op", "character 48"},
      {"keypad 9", "Oy", "character 57"},
      {"keypad Enter", "OM", "character 13"},
      {"keypad *", "Oj", "character 42"},
      {"keypad middle key without Num Lock", "OE", "unknown"},
      {"Alt+x: no sequence, the Escape key and then x", "x", "alone after 1"},
      {"a second ESC", "\033", "alone after 1"},
      {"a control character in the middle", "[1;\r", "broken after 4"},
      {"an ESC in the middle", "[1;2\033", "broken after 5"},
      {"a control character after ESC O", "O\x01", "broken after 2"},
      {"a sequence not over yet", "[1;2", "more"},
  };
  con::EscapeReader reader;
  for (const Case& c : cases) {
    EXPECT_EQ(Read(reader, c.bytes), c.read) << c.what;
    if (c.read == "more") reader = con::EscapeReader{};
    // Whatever came before, the reader is ready for the next sequence.
    EXPECT_EQ(Read(reader, "[B"), "key Down") << "after " << c.what;
  }
}

TEST(EscapeReader, EverySequenceOfTheKeyTableReadsAsItsKey) {
  con::EscapeReader reader;
  for (const auto& known : con::kExtraSequences) {
    std::string name;
    for (const auto& k : con::kKeyScans)
      if (k.key == known.key) name = k.name;
    EXPECT_EQ(Read(reader, known.sequence + 1), "key " + name) << known.sequence + 1;
  }
}

}  // namespace
