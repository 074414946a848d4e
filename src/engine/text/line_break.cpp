#include "engine/text/line_break.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"

namespace engine::LineBreak {
namespace {

RunLocal<std::vector<std::u32string>> keptWhole;

struct Rules {
  /// Where a line may begin at all, and where one may begin between words or phrases.
  std::unique_ptr<icu::BreakIterator> lines, wordLines, words;
};

const char* LocaleOf(std::string_view hanForms) {
  if (hanForms == "jp") return "ja";
  if (hanForms == "sc") return "zh_Hans";
  if (hanForms == "tc") return "zh_Hant";
  return "ko";
}

/// Made once for each script, since ICU reads its rules and dictionaries when an iterator is made. Null when ICU
/// lacks its data.
Rules* RulesFor(std::string_view hanForms) {
  thread_local std::map<std::string, std::unique_ptr<Rules>, std::less<>> made;
  if (const auto found = made.find(hanForms); found != made.end()) return found->second.get();
  const std::string base = LocaleOf(hanForms), strict = base + "@lb=strict";
  // Japanese lines break between phrases, which keeps a word with the particles that follow it.
  const std::string phrases = hanForms == "jp" ? strict + ";lw=phrase" : strict;
  UErrorCode status = U_ZERO_ERROR;
  auto rules = std::make_unique<Rules>();
  rules->lines.reset(icu::BreakIterator::createLineInstance(icu::Locale(strict.c_str()), status));
  rules->wordLines.reset(icu::BreakIterator::createLineInstance(icu::Locale(phrases.c_str()), status));
  rules->words.reset(icu::BreakIterator::createWordInstance(icu::Locale(base.c_str()), status));
  if (U_FAILURE(status)) {
    ReportMissing("line-breaking rules", strict);
    rules.reset();
  }
  return (made[std::string(hanForms)] = std::move(rules)).get();
}

bool IsHangul(char32_t code) {
  return (code >= 0xac00 && code <= 0xd7af) || (code >= 0x1100 && code <= 0x11ff) || (code >= 0x3130 && code <= 0x318f);
}

bool IsBlank(char32_t code) { return code == U' ' || code == U'\n'; }

/// Korean is set with blanks between words, and a line begins only after one: a word that holds Hangul keeps its
/// numbers, marks and particles.
void KeepKoreanWords(std::u32string_view text, std::vector<Chance>& chances) {
  for (size_t begin = 0; begin < text.size();) {
    size_t end = begin;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (std::any_of(text.begin() + begin, text.begin() + end, IsHangul)) {
      for (size_t i = begin + 1; i < end; ++i) chances[i] = std::min(chances[i], Chance::Split);
    }
    begin = end + 1;
  }
}

bool IsDigit(char32_t code) { return code >= U'0' && code <= U'9'; }

/// An amount such as "x50" begins no line apart from what it counts, nor leaves the particle that follows it.
void KeepAmountsWithTheirItems(std::u32string_view text, std::vector<Chance>& chances) {
  const auto isLatin = [](char32_t code) { return code < 0x80 && std::isalnum(static_cast<int>(code)); };
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    const bool times = text[i] == U'x' || text[i] == U'X' || text[i] == U'\u00d7';
    if (!times || !IsDigit(text[i + 1]) || isLatin(text[i - 1])) continue;
    chances[i] = std::min(chances[i], Chance::Split);
    size_t end = i + 1;
    while (end < text.size() && (IsDigit(text[end]) || text[end] == U',' || text[end] == U'.')) ++end;
    if (end < text.size() && !IsBlank(text[end])) chances[end] = std::min(chances[end], Chance::Split);
  }
}

/// Inside a term a line breaks only where the term cannot fit. Before it a line may begin, as before a word; after it
/// the chance stays as it was, since a particle or a counter may follow.
void KeepTermsWhole(std::u32string_view text, std::vector<Chance>& chances) {
  for (const std::u32string& term : *keptWhole) {
    for (size_t at = text.find(term); at != text.npos; at = text.find(term, at + 1)) {
      for (size_t i = at + 1; i < at + term.size(); ++i) chances[i] = std::min(chances[i], Chance::Split);
      if (chances[at] == Chance::Split) chances[at] = Chance::Word;
    }
  }
}

}  // namespace

std::vector<Chance> Chances(std::u32string_view text, std::string_view hanForms) {
  std::vector<Chance> chances(text.size(), Chance::None);
  icu::UnicodeString units;
  // The character of each UTF-16 unit, and one past the end.
  std::vector<size_t> characterAt;
  for (size_t i = 0; i < text.size(); ++i) {
    units.append(static_cast<UChar32>(text[i]));
    characterAt.resize(units.length(), i);
  }
  characterAt.push_back(text.size());

  Rules* rules = RulesFor(hanForms);
  if (!rules) {
    for (size_t i = 1; i < text.size(); ++i) chances[i] = text[i - 1] == U' ' ? Chance::Word : Chance::None;
    return chances;
  }
  const auto eachBreak = [&](icu::BreakIterator& iterator, const auto& use) {
    iterator.setText(units);
    for (int32_t at = iterator.first(); at != icu::BreakIterator::DONE; at = iterator.next()) {
      if (at > 0 && at < units.length()) use(at, characterAt[at]);
    }
  };
  eachBreak(*rules->lines, [&](int32_t, size_t i) { chances[i] = Chance::Split; });
  rules->words->setText(units);
  eachBreak(*rules->wordLines, [&](int32_t at, size_t i) {
    if (chances[i] == Chance::Split && rules->words->isBoundary(at)) chances[i] = Chance::Word;
  });
  // The iterators keep a reference to the text; leave them none that dangles.
  static const icu::UnicodeString kNothing;
  for (icu::BreakIterator* iterator : {rules->lines.get(), rules->wordLines.get(), rules->words.get()}) {
    iterator->setText(kNothing);
  }
  KeepTermsWhole(text, chances);
  if (hanForms == "kr") KeepKoreanWords(text, chances);
  KeepAmountsWithTheirItems(text, chances);
  return chances;
}

void KeepWhole(std::vector<std::u32string> words) {
  std::erase_if(words, [](const std::u32string& word) { return word.size() < 2; });
  *keptWhole = std::move(words);
}

namespace {

class Layout {
 public:
  Layout(std::span<const Piece> pieces, Laid& laid) : pieces_(pieces), laid_(laid) {}

  void Paragraph(size_t begin, size_t end, float limit) {
    Laid greedy = Fill(begin, end, limit);
    if (limit > 0 && greedy.lines.size() > 1 && !greedy.splitsWord && EndsASentenceEarly(greedy)) {
      // A line ends with its sentence rather than with the short start of the next, when that costs no line.
      Laid sentences = Fill(begin, end, limit, /*endSentences=*/true);
      if (sentences.lines.size() == greedy.lines.size() && !sentences.splitsWord) greedy = std::move(sentences);
    }
    // Lines that split a word already are left to the label, which shrinks its text or lets it be.
    if (limit > 0 && greedy.lines.size() > 1 && !greedy.splitsWord && EndsAlone(greedy))
      greedy = Rebalanced(greedy, begin, end);
    laid_.lines.insert(laid_.lines.end(), greedy.lines.begin(), greedy.lines.end());
    laid_.splitsWord = laid_.splitsWord || greedy.splitsWord;
  }

 private:
  /// Where a line that would break at `stop` breaks instead when it ends with its sentence: right after a full stop of
  /// Chinese or Japanese, when the next sentence would put no more than a short start on the line.
  size_t AfterItsSentence(size_t start, size_t stop) const {
    constexpr size_t kShortStart = 3;
    size_t letters = 0;
    for (size_t at = stop; at > start + 1 && letters <= kShortStart; --at) {
      const char32_t before = pieces_[at - 1].code;
      if ((before == U'。' || before == U'！' || before == U'？') && pieces_[at].before == Chance::Word) return at;
      letters += IsBlank(before) || u_ispunct(static_cast<UChar32>(before)) ? 0 : 1;
    }
    return stop;
  }

  /// A line would rather end earlier, with its sentence.
  bool EndsASentenceEarly(const Laid& laid) const {
    for (size_t i = 0; i + 1 < laid.lines.size(); ++i) {
      const size_t next = laid.lines[i + 1].begin;
      if (AfterItsSentence(laid.lines[i].begin, next) != next) return true;
    }
    return false;
  }

  Laid Fill(size_t begin, size_t end, float limit, bool endSentences = false) const {
    Laid laid;
    for (size_t start = begin; start < end || (start == begin && laid.lines.empty());) {
      size_t stop = start, lastWord = start, lastSplit = start;
      for (float width = 0; stop < end; width += pieces_[stop++].advance) {
        if (stop > start && pieces_[stop].before == Chance::Word) lastWord = stop;
        if (stop > start && pieces_[stop].before == Chance::Split) lastSplit = stop;
        if (limit <= 0 || stop == start || IsBlank(pieces_[stop].code) || width + pieces_[stop].advance <= limit)
          continue;
        if (lastWord > start) {
          stop = endSentences ? AfterItsSentence(start, lastWord) : lastWord;
        } else {
          laid.splitsWord = true;
          if (lastSplit > start) stop = lastSplit;
        }
        break;
      }
      Line line{start, stop, 0};
      while (line.end > start && IsBlank(pieces_[line.end - 1].code) && stop < pieces_.size()) --line.end;
      for (size_t i = line.begin; i < line.end; ++i) line.width += pieces_[i].advance;
      laid.lines.push_back(line);
      if (stop == start) break;
      start = stop;
    }
    return laid;
  }

  /// The letters of the last line, without blanks and punctuation. A number, grouping marks and all, reads as one, so
  /// that "4,000分" is as short a tail as "亮啊".
  size_t LettersAtTheEnd(const Laid& laid) const {
    const Line& last = laid.lines.back();
    size_t letters = 0;
    bool inNumber = false;
    for (const Piece& piece : pieces_.subspan(last.begin, last.end - last.begin)) {
      const auto code = static_cast<UChar32>(piece.code);
      if (u_isdigit(code)) {
        letters += inNumber ? 0 : 1;
        inNumber = true;
      } else if (IsBlank(piece.code) || u_ispunct(code)) {
        inNumber = inNumber && (code == U',' || code == U'.');
      } else {
        ++letters;
        inNumber = false;
      }
    }
    return letters;
  }

  /// The last line holds one word, or no more letters than a short tail: "亮啊。" after a line of Chinese.
  bool EndsAlone(const Laid& laid) const {
    constexpr size_t kShortTail = 2;
    const Line& last = laid.lines.back();
    bool oneWord = true;
    for (size_t i = last.begin + 1; i < last.end; ++i) oneWord = oneWord && pieces_[i].before != Chance::Word;
    return oneWord || LettersAtTheEnd(laid) <= kShortTail;
  }

  /// Narrows the lines step by step, each time by the last piece of the widest, until the last line has company, or
  /// else as far as it gets most, keeping the number of lines and every word whole.
  Laid Rebalanced(const Laid& greedy, size_t begin, size_t end) const {
    constexpr float kNarrower = 1e-4f;
    Laid trial = greedy, best = greedy;
    for (size_t step = begin; step < end; ++step) {
      float widest = 0;
      for (const Line& line : trial.lines) widest = std::max(widest, line.width);
      trial = Fill(begin, end, widest - kNarrower, /*endSentences=*/true);
      if (trial.lines.size() != greedy.lines.size() || trial.splitsWord) break;
      if (!EndsAlone(trial)) return trial;
      if (LettersAtTheEnd(trial) > LettersAtTheEnd(best)) best = trial;
    }
    return best;
  }

  std::span<const Piece> pieces_;
  Laid& laid_;
};

}  // namespace

Laid Lay(std::span<const Piece> pieces, float limit) {
  Laid laid;
  Layout layout(pieces, laid);
  for (size_t begin = 0; begin < pieces.size();) {
    size_t end = begin;
    while (end < pieces.size() && pieces[end].code != U'\n') ++end;
    layout.Paragraph(begin, end, limit);
    begin = end + 1;
  }
  return laid;
}

}  // namespace engine::LineBreak
