/*
 * Builds a table of names and numbers from the text of an enumeration's declaration and searches
 * it in both directions. Members stay in declared order, so the first of several with an equal
 * value gives the name.
 */
#include "engine/base/enum.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/strings.h"

namespace engine {

EnumTable::EnumTable(std::string_view declaration) {
  int next = 0;
  for (const std::string& entry : Split(declaration, ',')) {
    const std::vector<std::string> sides = Split(entry, '=');
    // Skips the empty piece after a trailing comma.
    if (Trim(sides[0]).empty()) continue;
    if (sides.size() > 1) {
      const std::optional<int> value = ParseInt(Trim(sides[1]));
      if (!value) throw std::invalid_argument("the enumeration member '" + entry + "' has no plain number");
      next = *value;
    }
    // Counts on from the last value, as C++ does: "A, B = 5, C" gives 0, 5 and 6.
    members_.push_back({std::string(Trim(sides[0])), next++});
  }
}

std::string EnumTable::NameOf(int value) const {
  const auto found = std::ranges::find(members_, value, &Member::value);
  return found != members_.end() ? found->name : std::to_string(value);
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
  const auto found = std::ranges::find(members_, name, &Member::name);
  return found != members_.end() ? std::optional(found->value) : std::nullopt;
}

bool EnumTable::Has(int value) const { return std::ranges::find(members_, value, &Member::value) != members_.end(); }

}  // namespace engine
