/*
 * Does the parts of the codecs that need no template: checking asset names, matching enumeration
 * members, refusing unknown keys and widening floats. Bad input is reported through the `Value`
 * that holds it, so the error carries that value's origin.
 */
#include "engine/base/record.h"

#include <algorithm>
#include <charconv>

#include "engine/base/strings.h"

namespace engine {

std::string ReadContext::AssetName(std::string_view kind, const Value& value) const {
  std::string name = value.AsText();
  if (catalog && !name.empty() && !catalog->Has(kind, name))
    value.Fail("unknown " + std::string(kind) + " '" + name + "'");
  return name;
}

namespace detail {

int ReadEnum(const Value& value, const EnumTable& table, bool strict) {
  const std::string text = value.AsText();
  if (const auto named = table.ValueOf(text)) return *named;
  // Without `strict`, a number that the table lacks still passes: 7 is read as 7 even when no
  // member has that number.
  if (const auto number = ParseInt(text); number && (!strict || table.Has(*number))) return *number;
  std::vector<std::string> names;
  for (const auto& member : table.members()) names.push_back(member.name);
  value.Fail("'" + text + "' is not one of " + Join(names, ", "));
}

void RejectUnknownKeys(const Value& value, const std::vector<std::string_view>& known) {
  for (const auto& [key, member] : value.members()) {
    if (std::ranges::find(known, key) != known.end()) continue;
    member.Fail("unknown field '" + key + "' (known: " + Join({known.begin(), known.end()}, ", ") + ")");
  }
}

// Infinity and not-a-number become 0, because `ParseReal` refuses their digits.
double ShortestDouble(float value) {
  char digits[32];
  return ParseReal({digits, std::to_chars(digits, std::end(digits), value).ptr}).value_or(0);
}

}  // namespace detail
}  // namespace engine
