/*
 * Turns a label's UTF-8 text into code points that each carry a colour and weight. Tags are
 * matched on decoded code points, then encoded back to bytes to be compared and read as colours.
 * Nothing is kept between calls.
 */
#include "engine/text/markup.h"

#include <bit>

#include "engine/base/strings.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xfffd, kLargest = 0x10ffff;
  std::u32string codes;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int length = std::countl_one(lead);
    // The shift binds before the mask. ASCII has length 0 and keeps its seven bits; 0xc3 has
    // length 2 and keeps its low five.
    char32_t code = lead & 0x7f >> length;
    int missing = length - 1;
    // Stops at a byte that continues nothing without consuming it, so a cut sequence does not
    // swallow the next character.
    for (; missing > 0 && i < text.size() && (text[i] & 0xc0) == 0x80; --missing) code = code << 6 | (text[i++] & 0x3f);
    // Half of a UTF-16 pair, or a letter spelt in more bytes than it needs, is no letter at all in UTF-8.
    constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // The test for length > 4 must precede the table lookup, which ends at index 4.
    const bool isMalformed = length == 1 || length > 4 || missing > 0 || code > kLargest ||
                             (length > 1 && code < kLeastOfLength[length]) || (code >= 0xd800 && code <= 0xdfff);
    codes += isMalformed ? kReplacement : code;
  }
  return codes;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string bytes;
  for (const char32_t code : text) {
    const int tail = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    // The cast keeps the low byte: for U+00E9, tail is 1, giving 0xc0 | 3 = 0xc3, then 0xa9.
    bytes += static_cast<char>((tail > 0 ? 0xff80 >> tail : 0) | code >> 6 * tail);
    for (int i = tail - 1; i >= 0; --i) bytes += static_cast<char>(0x80 | (code >> 6 * i & 0x3f));
  }
  return bytes;
}

std::vector<StyledCharacter> ParseMarkup(std::string_view text) {
  std::vector<StyledCharacter> characters;
  // The bottom entry is the label's own colour; surplus "[-]" tags never remove it.
  std::vector<std::optional<Color>> colors{std::nullopt};
  bool bold = false;
  const auto applyTag = [&](const std::string& tag) {
    if (tag == "b" || tag == "/b") return bold = tag == "b", true;
    if (tag == "-") return colors.resize(std::max<size_t>(colors.size() - 1, 1)), true;
    const std::optional<Color> color = tag.starts_with('#') ? std::nullopt : Color::FromHex(tag);
    if (color) colors.push_back(color);
    return color.has_value();
  };
  // Eight digits, with the terminator's place counting for the closing bracket.
  constexpr size_t kLongestTag = sizeof("rrggbbaa");
  const std::u32string codes = DecodeUtf8(text);
  for (size_t i = 0; i < codes.size(); ++i) {
    const std::u32string_view ahead = std::u32string_view(codes).substr(i + 1, kLongestTag);
    const size_t close = codes[i] == U'[' ? ahead.find(U']') : ahead.npos;
    if (close != ahead.npos && applyTag(ToLower(EncodeUtf8(ahead.substr(0, close))))) {
      // Lands on the bracket, which the loop's increment then passes.
      i += close + 1;
    } else {
      characters.push_back({codes[i], colors.back(), bold});
    }
  }
  return characters;
}

}  // namespace engine
