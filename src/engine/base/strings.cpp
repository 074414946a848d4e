/*
 * Cuts, joins and converts text without keeping state between calls. Splitting and replacing walk
 * a view that shrinks from the front and copy the pieces out, while the number parsers share one
 * template and report failure as an empty optional.
 */
#include "engine/base/strings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

template <class Number>
std::optional<Number> Parse(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // `from_chars` stops at the first character it cannot use, so "12x" leaves `stop` short of `end`
  // and is refused. Empty, blank-led and out-of-range texts give nothing either.
  return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

std::string MapCharacters(std::string_view text, int (*map)(int)) {
  std::string result(text);
  // The inner cast keeps bytes above 127 from arriving as negative numbers, for which `tolower`
  // and `toupper` are undefined.
  for (char& c : result) c = static_cast<char>(map(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (size_t end; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    parts.emplace_back(text.substr(0, end));
  }
  parts.emplace_back(text);
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string result;
  for (size_t i = 0; i < parts.size(); ++i) result.append(i > 0 ? separator : "").append(parts[i]);
  return result;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would match at 0 forever, so it leaves the text as it is. Inserted text is not
  // searched again: "aa" with "a" replaced by "ab" gives "abab".
  for (size_t at; !from.empty() && (at = text.find(from)) != std::string_view::npos;) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::string ToLower(std::string_view text) { return MapCharacters(text, std::tolower); }
std::string ToUpper(std::string_view text) { return MapCharacters(text, std::toupper); }

std::optional<int> ParseInt(std::string_view text) { return Parse<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return Parse<int64_t>(text); }

std::optional<double> ParseReal(std::string_view text) {
  const std::optional<double> number = Parse<double>(text);
  // `from_chars` also reads "inf" and "nan"; they are refused here.
  return number && std::isfinite(*number) ? number : std::nullopt;
}

}  // namespace engine
