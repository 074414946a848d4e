/*
 * Fills composite patterns such as "{0,5:N1}" with values. Scan splits a pattern into characters
 * and placeholders, Fill reads one placeholder, FormatValue turns its value into text by the type
 * held, and Align pads the result. Styled numbers become decimal digit strings first, so that
 * percent, rounding and padding work on what a reader sees, and dates return to FormatValue for
 * their fields. The shared state is the grouping mark, which each thread holds for itself and
 * FormatNumber reads.
 */
#include "engine/base/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

#include "engine/base/strings.h"

namespace engine {
namespace {

// The plain form of a real shows no more digits than the type is good for, so 0.1f * 3 reads "0.3".
constexpr int kFloatDigits = 7;
// At 15 digits 0.1 + 0.2 reads "0.3"; at 17 the binary remainder would show.
constexpr int kDoubleDigits = 15;
constexpr int kDefaultDecimals = 2;
// Bounds the padding of a placeholder and the count after a style letter, so that a few characters
// cannot ask for a huge text.
constexpr int kMaxWidth = 1000;
constexpr std::string_view kPlainDateStyle = "yyyy/MM/dd HH:mm:ss";
constexpr auto kNone = std::string_view::npos;
constexpr std::string_view kComma = ",";

// A string, since a mark may take several bytes in UTF-8.
thread_local std::string groupMark(kComma);

// A number as decimal digits, so that a half rounds away from zero as it reads, not as it is stored.
struct Decimal {
  bool negative = false;
  std::string whole;     // Without leading zeros.
  std::string fraction;  // Without trailing zeros.

  // The sign is cut from the text, not removed by negation, which would overflow for the lowest
  // int64_t.
  static Decimal Of(int64_t number) {
    Decimal decimal{number < 0, std::to_string(number).substr(number < 0 ? 1 : 0), ""};
    decimal.Tidy();
    return decimal;
  }

  // `number` must be finite and `significantDigits` at least 2, or there is no point to skip.
  // 1234.5 at 7 digits is "1.234500e+03": whole "1", fraction "234500", then the point moves 3
  // places to give "1234" and "5".
  static Decimal Of(double number, int significantDigits) {
    std::array<char, 32> buffer;
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(number),
                              std::chars_format::scientific, significantDigits - 1)
                    .ptr;
    const std::string text(buffer.data(), end);  // "d.ddde+xx"
    const size_t exponent = text.find('e');
    Decimal decimal{number < 0, text.substr(0, 1), text.substr(2, exponent - 2)};
    decimal.MovePoint(std::stoi(text.substr(exponent + 1)));
    return decimal;
  }

  // Zeros on both sides keep the cut inside the digits in either direction. For 0.05 moved by 2,
  // "000500" is cut at 4, and Tidy leaves the whole "5" and no fraction.
  void MovePoint(int placesRight) {
    const std::string zeros(std::abs(placesRight), '0');
    const std::string digits = zeros + whole + fraction + zeros;
    const size_t point = zeros.size() + whole.size() + placesRight;
    whole = digits.substr(0, point);
    fraction = digits.substr(point);
    Tidy();
  }

  // The leading "0" gives a carry a place to stop: 9.96 to one decimal becomes "099", then "100",
  // which splits into "10" and "0".
  void Round(size_t decimals) {
    if (fraction.size() <= decimals) return;
    std::string digits = "0" + whole + fraction.substr(0, decimals);
    if (fraction[decimals] >= '5') {
      auto digit = digits.rbegin();
      for (; *digit == '9'; ++digit) *digit = '0';
      ++*digit;
    }
    whole = digits.substr(0, digits.size() - decimals);
    fraction = digits.substr(whole.size());
    Tidy();
  }

  // Zero ends as two empty strings without a sign, so -0.4 rounded to no decimals shows "0", not
  // "-0". When there are only zeros, npos clears the whole, and npos + 1 wraps to 0 and clears the
  // fraction.
  void Tidy() {
    whole.erase(0, whole.find_first_not_of('0'));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty()) negative = false;
  }
};

// The defaults are the plain form: kNone as `maxDecimals` makes Round do nothing. `prefix` and
// `suffix` may point into the style's text, which must outlive them.
struct NumberStyle {
  size_t minDigits = 1;
  size_t minDecimals = 0;
  size_t maxDecimals = kNone;
  bool grouped = false;
  bool percent = false;
  std::string_view prefix = {}, suffix = {};
};

// A letter and an optional count: "N0", "D2", "F1", "P0", "G".
std::optional<NumberStyle> ParseLetterStyle(std::string_view style) {
  // No result means that the text is no letter style, and FormatNumber then tries it as a picture.
  if (style.empty()) return NumberStyle{};
  const std::optional<int> count = ParseInt(style.substr(1));
  if (style.size() > 1 && !(count && *count >= 0 && *count <= kMaxWidth)) return std::nullopt;
  const size_t decimals = count.value_or(kDefaultDecimals);
  switch (std::toupper(static_cast<unsigned char>(style[0]))) {
    case 'G': return NumberStyle{};
    case 'D': return NumberStyle{.minDigits = static_cast<size_t>(std::max(1, count.value_or(1))), .maxDecimals = 0};
    case 'F': return NumberStyle{.minDecimals = decimals, .maxDecimals = decimals};
    case 'N': return NumberStyle{.minDecimals = decimals, .maxDecimals = decimals, .grouped = true};
    case 'P': return NumberStyle{.minDecimals = decimals, .maxDecimals = decimals, .percent = true, .suffix = "%"};
    default: return std::nullopt;
  }
}

// A picture of the number, in which "0" is a digit that always shows and "#" one that may: "#,##0", "0.0#", "0%".
NumberStyle ParsePictureStyle(std::string_view style) {
  if (style.find_first_of("0#") == kNone) throw FormatError("'" + std::string(style) + "' is no number style");
  // "$#,##0.0#" has the prefix "$", at least one whole digit, one to two decimals and grouping.
  // With no "0" in the fraction, npos + 1 wraps to 0 sure decimals.
  const size_t begin = style.find_first_of("0#.");
  const size_t end = style.find_last_of("0#") + 1;
  const std::string_view picture = style.substr(begin, end - begin);
  const size_t point = std::min(picture.find('.'), picture.size());
  const std::string_view whole = picture.substr(0, point);
  const std::string_view fraction = picture.substr(std::min(point + 1, picture.size()));
  return {.minDigits = static_cast<size_t>(std::ranges::count(whole, '0')),
          .minDecimals = fraction.rfind('0') + 1,
          .maxDecimals = fraction.size(),
          .grouped = whole.find(',') != kNone,
          .percent = style.find('%') != kNone,
          .prefix = style.substr(0, begin),
          .suffix = style.substr(end)};
}

std::string FormatNumber(Decimal number, std::string_view styleText) {
  const std::optional<NumberStyle> letter = ParseLetterStyle(styleText);
  const NumberStyle style = letter ? *letter : ParsePictureStyle(styleText);
  // The point moves before rounding, so 0.1256 in "P1" is 12.56, then "12.6%"; rounding first
  // would lose those digits.
  if (style.percent) number.MovePoint(2);
  number.Round(style.maxDecimals);

  std::string digits = std::move(number.whole);
  if (digits.size() < style.minDigits) digits.insert(0, style.minDigits - digits.size(), '0');
  if (style.grouped) {
    // Going from the right, an inserted mark does not shift the places still to come: "1234567" is
    // cut at 4, then at 1. The index is signed so that it can pass below zero.
    for (auto at = std::ssize(digits) - 3; at > 0; at -= 3) digits.insert(at, groupMark);
  }
  number.fraction.resize(std::max(number.fraction.size(), style.minDecimals), '0');
  if (!number.fraction.empty()) digits += "." + number.fraction;
  return (number.negative ? "-" : "") + std::string(style.prefix) + digits + std::string(style.suffix);
}

std::string FormatReal(double number, int significantDigits, std::string_view style) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
  return FormatNumber(Decimal::Of(number, significantDigits), style);
}

// The field that a run of `length` equal letters stands for, or nothing when it is plain text.
std::optional<int> DateField(const DateTime::Fields& date, char letter, size_t length) {
  switch (letter) {
    case 'y': return length <= 2 ? date.year % 100 : date.year;
    case 'M': return date.month;
    case 'd': return date.day;
    case 'H': return date.hour;
    // Hours 0 and 12 both give 12, and 13 gives 1.
    case 'h': return (date.hour + 11) % 12 + 1;
    case 'm': return date.minute;
    case 's': return date.second;
    default: return std::nullopt;
  }
}

std::string FormatDate(DateTime time, std::string_view style) {
  const DateTime::Fields date = time.fields();
  std::string text;
  while (!style.empty()) {
    const size_t run = std::min(style.find_first_not_of(style[0]), style.size());
    const std::optional<int> field = DateField(date, style[0], run);
    // The length of the run is the least number of digits: March is "3" for "M" and "03" for "MM".
    text += field ? FormatValue(*field, std::string(run, '0')) : std::string(style.substr(0, run));
    style.remove_prefix(run);
  }
  return text;
}

[[noreturn]] void Refuse(std::string_view pattern, std::string_view problem) {
  throw FormatError(std::string(problem) + " in \"" + std::string(pattern) + "\"");
}

// A positive width aligns to the right, a negative one to the left. It counts characters, not UTF-8 bytes.
std::string Align(const std::string& text, int width) {
  // Bytes of the form 10xxxxxx continue a character, so "é" counts once.
  const auto length = std::ranges::count_if(text, [](unsigned char byte) { return (byte & 0xC0) != 0x80; });
  const std::string padding(std::max<std::ptrdiff_t>(0, std::abs(width) - length), ' ');
  return width < 0 ? text + padding : padding + text;
}

// `placeholder` is what stands between the braces: "index[,width][:style]".
std::string Fill(std::string_view placeholder, std::span<const FormatArg> values, std::string_view pattern) {
  // The colon is sought first, so that the comma in "1:#,##0" belongs to the style and not to a
  // width.
  const size_t colon = placeholder.find(':');
  const std::string_view head = placeholder.substr(0, colon);
  const size_t comma = head.find(',');
  const std::optional<int> index = ParseInt(Trim(head.substr(0, comma)));
  const std::optional<int> width = comma == kNone ? 0 : ParseInt(Trim(head.substr(comma + 1)));
  if (!index || *index < 0 || !width || *width < -kMaxWidth || *width > kMaxWidth) {
    Refuse(pattern, "a malformed placeholder");
  }
  if (*index >= std::ssize(values)) Refuse(pattern, "no value for {" + std::to_string(*index) + "}");
  return Align(FormatValue(values[*index], colon == kNone ? "" : placeholder.substr(colon + 1)), *width);
}

// Walks a pattern, passing on its plain characters and its placeholders. A doubled brace is a plain one.
void Scan(std::string_view pattern, auto&& onCharacter, auto&& onPlaceholder) {
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '{' && c != '}') {
      onCharacter(c);
    } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
      onCharacter(pattern[++at]);
    } else {
      const size_t close = pattern.find('}', at);
      if (c == '}' || close == kNone) Refuse(pattern, "an unmatched brace");
      onPlaceholder(pattern.substr(at + 1, close - at - 1));
      at = close;
    }
  }
}

}  // namespace

void SetNumberLanguage(std::string_view language) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale locale = icu::Locale::forLanguageTag(std::string(language), status);
  const icu::DecimalFormatSymbols symbols(locale, status);
  std::string mark;
  if (U_SUCCESS(status)) symbols.getConstSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol).toUTF8String(mark);
  groupMark = mark.empty() ? std::string(kComma) : mark;
}

std::string FormatValue(const FormatArg& arg, std::string_view style) {
  if (const auto* number = std::get_if<int64_t>(&arg.value)) {
    return style.empty() ? std::to_string(*number) : FormatNumber(Decimal::Of(*number), style);
  }
  // A float is kept apart from a double: at 15 digits 0.1f would read "0.100000001490116".
  if (const auto* real = std::get_if<float>(&arg.value)) return FormatReal(*real, kFloatDigits, style);
  if (const auto* real = std::get_if<double>(&arg.value)) return FormatReal(*real, kDoubleDigits, style);
  if (const auto* time = std::get_if<DateTime>(&arg.value)) {
    return FormatDate(*time, style.empty() ? kPlainDateStyle : style);
  }
  // Flags and enumeration members are text by now too, and text ignores the style.
  return std::get<std::string>(arg.value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArg> values) {
  std::string text;
  // Filled-in text is not scanned again, so braces in a value print as they are.
  Scan(
      pattern, [&](char c) { text += c; },
      [&](std::string_view placeholder) { text += Fill(placeholder, values, pattern); });
  return text;
}

std::set<int> PlaceholdersOf(std::string_view pattern) {
  std::set<int> indexes;
  Scan(
      pattern, [](char) {},
      [&](std::string_view placeholder) {
        // Width and style are not checked here; Fill judges the width and FormatValue the style.
        const std::optional<int> index = ParseInt(Trim(placeholder.substr(0, placeholder.find_first_of(",:"))));
        if (!index || *index < 0) Refuse(pattern, "a malformed placeholder");
        indexes.insert(*index);
      });
  return indexes;
}

}  // namespace engine
