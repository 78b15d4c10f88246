#include "files/error_reason.h"

#include <cstring>

namespace files {

std::string ReasonOf(int error) {
  // The untranslated text: strerror would follow the locale's messages.
  if (const char* text = strerrordesc_np(error)) return text;
  return "error " + std::to_string(error);
}

}  // namespace files
