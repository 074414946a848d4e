#pragma once

#include <concepts>
#include <cstdint>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/date_time.h"
#include "engine/base/enum.h"

namespace engine {

/// One value for a placeholder. A named enumeration prints as its member's name.
struct FormatArg {
  std::variant<int64_t, float, double, std::string, DateTime> value;

  FormatArg(std::integral auto number) : value(static_cast<int64_t>(number)) {}
  FormatArg(bool flag) : value(std::string(flag ? "True" : "False")) {}
  FormatArg(float number) : value(number) {}
  FormatArg(double number) : value(number) {}
  FormatArg(std::string text) : value(std::move(text)) {}
  FormatArg(std::string_view text) : value(std::string(text)) {}
  FormatArg(const char* text) : value(std::string(text)) {}
  FormatArg(DateTime time) : value(time) {}
  FormatArg(NamedEnum auto member) : value(EnumName(member)) {}
};

/// A pattern is malformed, or names a value that was not given.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Counts are grouped as this language writes them ("2,000", or "2.000" in Indonesian), by its BCP 47 code; an unknown
/// one groups with commas. Each thread keeps its own, and only the one that shows text is told.
void SetNumberLanguage(std::string_view language);

/// One value in a style such as "00", "#,##0", "0.0", "N0" or "yyyy-MM-dd"; an empty style is the plain form.
std::string FormatValue(const FormatArg& value, std::string_view style);

std::string FormatList(std::string_view pattern, std::span<const FormatArg> values);

/// The indexes of the values that a pattern uses. Throws `FormatError`.
std::set<int> PlaceholdersOf(std::string_view pattern);

/// Composite formatting, as the string tables use it: `Format("{0} of {1:#,##0}", 1, 2000)`. Throws `FormatError`.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... values) {
  return FormatList(pattern, std::initializer_list<FormatArg>{FormatArg(values)...});
}

}  // namespace engine
