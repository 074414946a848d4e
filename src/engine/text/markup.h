#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine {

/// A malformed sequence becomes U+FFFD: a cut or overlong one, or an encoded half of a UTF-16 pair.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

struct StyledCharacter {
  char32_t code;
  /// None means the label's own.
  std::optional<Color> color;
  bool bold = false;
};

/// Takes a label's markup (see `Label`) out of the text and puts it on the characters.
std::vector<StyledCharacter> ParseMarkup(std::string_view text);

}  // namespace engine
