#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::LineBreak {

/// Whether a line may begin with a character.
enum class Chance : uint8_t {
  /// Never: inside a word, or where a closing mark, a small kana or a prolonged sound mark would start the line.
  None,
  /// Only when a word is too long for the line: between the letters of a Chinese or Japanese word, or of a Korean one.
  Split,
  /// Between words.
  Word,
};

/// A chance for each character of `text`, by the Unicode line-breaking rules with the strict rules for Chinese and
/// Japanese lines. `hanForms` ("kr", "jp", "sc" or "tc") tells whose rules and dictionaries apply. A line of Korean
/// begins only after a blank, an amount such as "x50" stays with its item, and each word given to `KeepWhole` keeps
/// together.
std::vector<Chance> Chances(std::u32string_view text, std::string_view hanForms);

/// Words that the dictionaries do not know, such as a game's own terms, to be broken only when they cannot fit.
void KeepWhole(std::vector<std::u32string> words);

/// What `Lay` needs of each character.
struct Piece {
  char32_t code;
  /// In any unit; 0 for a line break.
  float advance;
  Chance before;
};

struct Line {
  size_t begin, end;
  /// Without the blanks at its end.
  float width;
};

struct Laid {
  std::vector<Line> lines;
  /// A word had to be split, between letters or wherever it reached the limit.
  bool splitsWord = false;
};

/// Fills lines no wider than `limit` (0 is none), breaking at "\n" and between words, and splitting a word only when
/// it alone is too wide. A paragraph whose last line would hold one word or no more than two letters (a number counting
/// as one) is given narrower lines when that keeps their number, and a line of Chinese or Japanese ends with its
/// sentence rather than with the short start of the next when that costs no line.
Laid Lay(std::span<const Piece> pieces, float limit);

}  // namespace engine::LineBreak
