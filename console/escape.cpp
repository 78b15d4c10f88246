#include "console/escape.h"

#include <cstring>

namespace con {

EscapeReader::Outcome EscapeReader::Add(uint8_t byte) {
  if (length_ < kKept) bytes_[length_] = static_cast<char>(byte);
  if (length_ <= kKept) ++length_;
  if (length_ == 1) return byte == '[' || byte == 'O' ? Outcome::kMore : Finish(Outcome::kAlone);

  if (bytes_[0] == 'O') return byte >= 0x20 && byte <= 0x7E ? Complete() : Finish(Outcome::kBroken);

  // The Linux console sends F1 to F5 as ESC [ [ and a letter, although "[" would end a sequence.
  if (length_ == 2 && byte == '[') return Outcome::kMore;
  if (length_ == 3 && bytes_[1] == '[') return byte >= 0x40 && byte <= 0x7E ? Complete() : Finish(Outcome::kBroken);
  // Parameter and intermediate bytes in any order are followed to the final byte: a sequence that is not
  // well formed names no key either and is dropped as a whole.
  if (byte >= 0x20 && byte <= 0x3F) return Outcome::kMore;
  if (byte >= 0x40 && byte <= 0x7E) return Complete();
  return Finish(Outcome::kBroken);
}

EscapeReader::Outcome EscapeReader::Complete() {
  if (length_ <= kKept) {
    for (const auto& known : kExtraSequences) {
      const char* sequence = known.sequence + 1;  // after its ESC
      if (std::strlen(sequence) == static_cast<size_t>(length_) && std::memcmp(sequence, bytes_, length_) == 0) {
        key_ = known.key;
        return Finish(Outcome::kKey);
      }
    }
    if (length_ == 2 && bytes_[0] == 'O') {
      for (const auto& keypad : kKeypadKeys) {
        if (keypad.final == bytes_[1]) {
          code_ = keypad.code;
          return Finish(Outcome::kCharacter);
        }
      }
    }
  }
  return Finish(Outcome::kUnknown);
}

EscapeReader::Outcome EscapeReader::Finish(Outcome outcome) {
  length_ = 0;
  return outcome;
}

}  // namespace con
