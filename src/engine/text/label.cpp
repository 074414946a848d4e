#include "engine/text/label.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/ushape.h>

#include "engine/base/run_local.h"
#include "engine/render/canvas.h"
#include "engine/scene/register.h"
#include "engine/scene/screen.h"
#include "engine/text/font.h"
#include "engine/text/line_break.h"
#include "engine/text/markup.h"

namespace engine {
namespace {

constexpr float kBoldSpread = 0.022f;
constexpr float kShrinkStep = 0.95f, kSmallestFontSize = 6;

RunLocal<std::string> defaultFont{[] { return std::string("kr"); }};

/// Below these, no character joins the one before it, nor runs from right to left.
constexpr char32_t kFirstMark = 0x300, kFirstRightToLeft = 0x590;
/// The invisible tags of a language, which a name may hold and no face prints.
constexpr char32_t kFirstTag = 0xe0000, kLastTag = 0xe007f;

/// The canonical combining class of a virama, which joins two consonants into one conjunct.
constexpr uint8_t kVirama = 9;

/// Whether a character prints as one with the one before it: a mark, a vowel sign, a joiner, or a consonant that a
/// virama joins to the one before.
bool JoinsBefore(char32_t before, char32_t code) {
  // Kana, Han and Hangul syllables, which the voiced sound marks at 0x3099 and 0x309a stand apart from.
  const bool ideographic =
      (code >= 0x3041 && code < 0x3097) || (code >= 0x30a0 && code < 0xa000) || (code >= 0xac00 && code < 0xd7a4);
  if (code < kFirstMark || ideographic) return false;
  switch (u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_SPACING_MARK:
    case U_GCB_ZWJ: return true;
    default: break;
  }
  UErrorCode status = U_ZERO_ERROR;
  return u_getCombiningClass(static_cast<UChar32>(before)) == kVirama && u_isalpha(static_cast<UChar32>(code)) &&
         uscript_getScript(static_cast<UChar32>(before), &status) ==
             uscript_getScript(static_cast<UChar32>(code), &status);
}

bool IsArabic(char32_t code) {
  if (code < kFirstRightToLeft) return false;
  const auto direction = u_charDirection(static_cast<UChar32>(code));
  return direction == U_RIGHT_TO_LEFT_ARABIC || (direction == U_DIR_NON_SPACING_MARK && code >= 0x600 && code < 0x700);
}

bool IsRightToLeft(char32_t code) {
  if (code < kFirstRightToLeft) return false;
  const auto direction = u_charDirection(static_cast<UChar32>(code));
  return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

/// Gives Arabic letters the forms that their neighbours call for, as the faces print each letter alone. A run takes the
/// style of its first letter, since it may get shorter where two letters make one.
void ShapeArabic(std::vector<StyledCharacter>& characters) {
  for (size_t begin = 0; begin < characters.size(); ++begin) {
    if (!IsArabic(characters[begin].code)) continue;
    size_t end = begin;
    icu::UnicodeString run;
    for (; end < characters.size() && IsArabic(characters[end].code); ++end) {
      run.append(static_cast<UChar32>(characters[end].code));
    }
    std::vector<UChar> shaped(static_cast<size_t>(run.length()));
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_shapeArabic(run.getBuffer(), run.length(), shaped.data(), run.length(),
                                         U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK, &status);
    if (U_FAILURE(status)) {
      begin = end;
      continue;
    }
    const icu::UnicodeString result(shaped.data(), length);
    std::vector<StyledCharacter> replaced;
    for (int32_t at = 0; at < result.length(); at = result.moveIndex32(at, 1)) {
      replaced.push_back({static_cast<char32_t>(result.char32At(at)), characters[begin].color, characters[begin].bold});
    }
    characters.erase(characters.begin() + static_cast<ptrdiff_t>(begin),
                     characters.begin() + static_cast<ptrdiff_t>(end));
    characters.insert(characters.begin() + static_cast<ptrdiff_t>(begin), replaced.begin(), replaced.end());
    begin += replaced.size();
  }
}

struct Letter {
  StyledCharacter style;
  /// Null for a line break.
  Glyph* glyph = nullptr;
  float advance = 0;
  LineBreak::Chance before = LineBreak::Chance::None;
  /// The pen's place from the top left of the printed box, once laid out.
  Vec2 pen;
};

std::vector<StyledCharacter> CharactersOf(const Label& label) {
  if (label.markup) return ParseMarkup(label.text);
  std::vector<StyledCharacter> characters;
  for (const char32_t code : DecodeUtf8(label.text)) characters.push_back({code});
  return characters;
}

std::vector<Letter> LettersOf(const Label& label, std::string_view font) {
  std::vector<StyledCharacter> characters = CharactersOf(label);
  ShapeArabic(characters);
  std::vector<Letter> letters;
  std::u32string printed;
  // The place in `printed` where each letter begins.
  std::vector<size_t> starts;
  for (size_t i = 0; i < characters.size();) {
    Letter letter{characters[i++]};
    if (letter.style.code == U'\t') letter.style.code = U' ';
    if (letter.style.code < U' ' && letter.style.code != U'\n') continue;
    // A label sets its own direction: marks and overrides in a stranger's name must not turn the text around it.
    if (letter.style.code >= kFirstRightToLeft &&
        u_hasBinaryProperty(static_cast<UChar32>(letter.style.code), UCHAR_BIDI_CONTROL))
      continue;
    // Code points that no face prints, which a name may still hold: those set aside as no character, and tags.
    if (U_IS_UNICODE_NONCHAR(letter.style.code) || (letter.style.code >= kFirstTag && letter.style.code <= kLastTag))
      continue;
    std::u32string cluster(1, letter.style.code);
    for (; i < characters.size() && JoinsBefore(characters[i - 1].code, characters[i].code); ++i) {
      if (cluster.size() < Font::kMostInCluster) cluster += characters[i].code;
    }
    letter.style.bold = letter.style.bold || label.bold;
    if (letter.style.code != U'\n') {
      letter.glyph = &Font::Find(cluster, font);
      letter.advance = Font::Advance(*letter.glyph) + (letter.style.bold ? kBoldSpread : 0);
    }
    starts.push_back(printed.size());
    printed += cluster;
    letters.push_back(letter);
  }
  const std::vector<LineBreak::Chance> chances = LineBreak::Chances(printed, font);
  for (size_t i = 0; i < letters.size(); ++i) letters[i].before = chances[starts[i]];
  return letters;
}

/// `limit` and the widths are in ems; a limit of 0 is none.
LineBreak::Laid BreakLines(const std::vector<Letter>& letters, float limit) {
  std::vector<LineBreak::Piece> pieces;
  pieces.reserve(letters.size());
  for (const Letter& letter : letters) {
    pieces.push_back({letter.glyph ? letter.style.code : U'\n', letter.advance, letter.before});
  }
  return LineBreak::Lay(pieces, limit);
}

/// The letters of a line from left to right: a run of right-to-left letters is turned round, and its brackets face the
/// other way. The game's languages run left to right, so every line does, with other scripts inside it.
std::vector<Letter> InPrintOrder(std::span<const Letter> line, std::string_view font) {
  std::vector<Letter> printed(line.begin(), line.end());
  icu::UnicodeString text;
  // The letter of each UTF-16 unit.
  std::vector<size_t> letterAt;
  for (size_t i = 0; i < line.size(); ++i) {
    text.append(static_cast<UChar32>(line[i].style.code));
    letterAt.resize(static_cast<size_t>(text.length()), i);
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
  ubidi_setPara(bidi.get(), text.getBuffer(), text.length(), UBIDI_LTR, nullptr, &status);
  std::vector<int32_t> logical(static_cast<size_t>(text.length()));
  ubidi_getVisualMap(bidi.get(), logical.data(), &status);
  if (U_FAILURE(status)) return printed;
  printed.clear();
  size_t last = line.size();
  for (const int32_t unit : logical) {
    // Both halves of a surrogate pair name the same letter.
    const size_t index = letterAt[static_cast<size_t>(unit)];
    if (index == last) continue;
    last = index;
    const Letter& letter = line[index];
    Letter& placed = printed.emplace_back(letter);
    const auto code = static_cast<UChar32>(letter.style.code);
    if (ubidi_getLevelAt(bidi.get(), unit) % 2 == 1 && u_isMirrored(code)) {
      placed.glyph = &Font::Find(std::u32string(1, static_cast<char32_t>(u_charMirror(code))), font);
    }
  }
  return printed;
}

float HeightInEms(size_t lineCount, float spacing) {
  return lineCount == 0 ? 0 : Font::kLineHeight * (1 + static_cast<float>(lineCount - 1) * spacing);
}

/// 0, 0.5 or 1 for the first, middle and last member of an alignment.
float ShareOf(auto alignment) { return static_cast<float>(alignment) / 2; }

}  // namespace

struct Label::Cache {
  using Key = std::tuple<std::string, std::string, float, Vec2, bool, bool, Align, Overflow, int, float>;

  Key key;
  float fontSize = 0;
  Vec2 printed;
  std::vector<Letter> letters;
  /// Where each line ends in `letters`.
  std::vector<size_t> lineEnds;

  /// What a pass over the letters (shadow, outline, letters) baked, so that a label printed again as it was looks
  /// nothing up.
  struct Pass {
    uint64_t atlas = 0;
    float pixelsPerEm = 0, spread = 0;
    /// Copies, read in turn rather than from wherever the glyphs' table keeps them.
    std::vector<Font::Baked> baked;
  };
  mutable std::array<Pass, 3> passes;
};

REGISTER_COMPONENT(Label,
                   FIELDS(text, fontSize, font, bold, markup, align, verticalAlign, overflow, maxLines, lineSpacing,
                          outline, outlineColor, shadow, shadowColor),
                   OPERATIONS(SetText));

void Label::SetDefaultFont(std::string name) { *defaultFont = std::move(name); }

const Label::Cache& Label::Laid() const {
  const std::string& face = font.empty() ? *defaultFont : font;
  const auto key = std::tie(text, face, fontSize, size, bold, markup, align, overflow, maxLines, lineSpacing);
  if (cache_ && cache_->key == key) return *cache_;

  const std::vector<Letter> letters = LettersOf(*this, face);
  const auto fits = [&](size_t lineCount, float em) {
    // A single line may overhang its box by the room that it keeps above and below the letters.
    const float height = lineCount == 1 ? em : HeightInEms(lineCount, lineSpacing) * em;
    return (maxLines <= 0 || lineCount <= static_cast<size_t>(maxLines)) &&
           (size.y <= 0 || overflow == Overflow::ResizeHeight || height <= size.y);
  };
  float em = std::max(fontSize, 1.0f);
  LineBreak::Laid broken = BreakLines(letters, size.x / em);
  while (overflow == Overflow::Shrink && size != Vec2() && em > kSmallestFontSize &&
         (broken.splitsWord || !fits(broken.lines.size(), em))) {
    em *= kShrinkStep;
    broken = BreakLines(letters, size.x / em);
  }
  while (broken.lines.size() > 1 && !fits(broken.lines.size(), em)) broken.lines.pop_back();

  Cache laid{key, em, {0, HeightInEms(broken.lines.size(), lineSpacing) * em}};
  for (const LineBreak::Line& line : broken.lines) laid.printed.x = std::max(laid.printed.x, line.width * em);
  Vec2 pen(0, -(Font::kLineHeight / 2 + Font::kBaselineBelowMiddle) * em);
  const bool turns =
      std::ranges::any_of(letters, [](const Letter& letter) { return IsRightToLeft(letter.style.code); });
  for (const LineBreak::Line& line : broken.lines) {
    pen.x = (laid.printed.x - line.width * em) * ShareOf(align);
    std::span<const Letter> printed = std::span(letters).subspan(line.begin, line.end - line.begin);
    std::vector<Letter> turned;
    if (turns) printed = turned = InPrintOrder(printed, face);
    for (const Letter& letter : printed) {
      laid.letters.emplace_back(letter).pen = pen;
      pen.x += letter.advance * em;
    }
    laid.lineEnds.push_back(laid.letters.size());
    pen.y -= Font::kLineHeight * lineSpacing * em;
  }
  return *(cache_ = std::make_shared<Cache>(std::move(laid)));
}

Vec2 Label::PrintedSize() const { return Laid().printed; }

std::string Label::PlainText() const {
  std::u32string codes;
  for (const StyledCharacter& character : CharactersOf(*this)) codes += character.code;
  return EncodeUtf8(codes);
}

std::vector<std::string> Label::PrintedLines() const {
  const Cache& laid = Laid();
  std::vector<std::string> lines;
  size_t begin = 0;
  for (const size_t end : laid.lineEnds) {
    std::u32string line;
    for (; begin < end; ++begin) line += Font::Cluster(*laid.letters[begin].glyph);
    lines.push_back(EncodeUtf8(line));
  }
  return lines;
}

Vec2 Label::ActualSize() const {
  const bool ownHeight = size.y > 0 && overflow != Overflow::ResizeHeight;
  return {size.x > 0 ? size.x : PrintedSize().x, ownHeight ? size.y : PrintedSize().y};
}

void Label::Draw(Canvas& canvas) const {
  const Cache& laid = Laid();
  const Rect box = LocalBounds();
  const Vec2 slack = box.size() - laid.printed;
  const Vec2 topLeft(box.min.x + slack.x * ShareOf(align), box.max.y - slack.y * ShareOf(verticalAlign));
  // The larger axis, so that a squashed or shrinking label keeps its glyphs.
  const float zoom = std::max({Length(canvas.transform().x), Length(canvas.transform().y), 0.7f});
  const float pixelsPerEm = laid.fontSize * zoom * Screen::PixelsPerUnit();

  const auto drawPass = [&](Cache::Pass& pass, Vec2 offset, float spread, const auto& colorOf) {
    // The first letter printed in a frame may have the pages made anew.
    if (!laid.letters.empty()) Font::Printed(*laid.letters.front().glyph);
    const bool kept = pass.atlas == Font::AtlasNumber() && pass.pixelsPerEm == pixelsPerEm && pass.spread == spread &&
                      pass.baked.size() == laid.letters.size();
    if (!kept) pass = {Font::AtlasNumber(), pixelsPerEm, spread, {}};
    bool pending = false;
    for (size_t i = 0; i < laid.letters.size(); ++i) {
      const Letter& letter = laid.letters[i];
      if (kept) Font::Printed(*letter.glyph);
      const Font::Baked& baked =
          kept ? pass.baked[i]
               : Font::Bake(*letter.glyph, pixelsPerEm, spread + (letter.style.bold ? kBoldSpread : 0),
                            canvas.LettersMayWait());
      if (!kept) pass.baked.push_back(baked);
      if (baked.pending) canvas.LetterPending(), pending = true;
      if (!baked.texture) continue;
      const Vec2 origin = topLeft + letter.pen + offset;
      const Vec2 low = origin + baked.box.min * laid.fontSize, high = origin + baked.box.max * laid.fontSize;
      const Canvas::Corner corners[] = {{low, {baked.uv.min.x, baked.uv.max.y}},
                                        {{high.x, low.y}, baked.uv.max},
                                        {high, {baked.uv.max.x, baked.uv.min.y}},
                                        {{low.x, high.y}, baked.uv.min}};
      canvas.DrawPolygon(*baked.texture, corners, colorOf(letter));
    }
    // A letter still being made is looked up again.
    if (pending) pass = {};
  };
  const Color own = canvas.tint.WithAlpha(1);
  canvas.tint = Color::White().WithAlpha(canvas.tint.a);
  canvas.grey = false;
  const float outlineEms = outline / std::max(fontSize, 1.0f);
  if (shadow != Vec2()) drawPass(laid.passes[0], shadow, outlineEms, [&](const Letter&) { return shadowColor; });
  if (outline > 0) drawPass(laid.passes[1], {}, outlineEms, [&](const Letter&) { return outlineColor; });
  drawPass(laid.passes[2], {}, 0, [&](const Letter& letter) { return letter.style.color.value_or(own); });
}

}  // namespace engine
