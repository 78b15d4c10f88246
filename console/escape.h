#pragma once
// The bytes that follow an ESC, read as the one key they make. A terminal sends a key without a character
// as an escape sequence: ESC [, then parameter bytes (0x30-0x3F), intermediate bytes (0x20-0x2F) and one
// final byte (0x40-0x7E); or ESC O and one byte. A terminal description names only some of them: tmux's
// and screen's leave out Shift, Ctrl and Alt with the cursor keys, most function keys and the keypad in
// its application mode. A sequence nobody named is still one key, never an Escape followed by the digits
// and letters it is written with; keys the programs do not know are dropped whole.
#include <cstdint>

#include "console/keys.h"

namespace con {

// The keypad in its application mode sends ESC O and one byte for each key; those with a character are
// taken as that character, the same in every terminal. Enter is Enter.
struct KeypadKey {
  char final;
  uint8_t code;
};
inline constexpr KeypadKey kKeypadKeys[] = {
    {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'}, {'w', '7'},
    {'x', '8'}, {'y', '9'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'X', '='}, {'M', kEnterCode},
};

// Reads one sequence a byte at a time; after every outcome but kMore it is ready for the next ESC.
class EscapeReader {
 public:
  enum class Outcome : uint8_t {
    kMore,       // the byte belongs to the sequence, which goes on
    kKey,        // the sequence is whole and is key()
    kCharacter,  // the sequence is whole and is the character code() (a key of the keypad)
    kUnknown,    // the sequence is whole and is no key the programs know: it is dropped
    kAlone,      // the byte starts no sequence: the ESC was the Escape key, and the byte is a key of its own
    kBroken,     // the byte cannot go on the sequence, which is dropped; the byte is a key of its own
  };

  Outcome Add(uint8_t byte);
  Key key() const { return key_; }
  uint8_t code() const { return code_; }

 private:
  Outcome Finish(Outcome outcome);
  Outcome Complete();

  // The known sequences are short; a longer one is only followed to its end.
  static constexpr int kKept = 7;
  char bytes_[kKept] = {};
  int length_ = 0;
  Key key_ = Key::Up;
  uint8_t code_ = 0;
};

}  // namespace con
