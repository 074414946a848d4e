#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Declares an `enum class` whose members' names are known at run time: `ENUM(Side, Left = -1, None, Right);`.
/// Explicit values must be decimal literals.
#define ENUM(Name, ...)                                                                 \
  enum class Name : int { __VA_ARGS__ };                                                \
  [[maybe_unused]] constexpr const char* EnumDeclaration(Name) { return #__VA_ARGS__; } \
  static_assert(true)

/// `ENUM` for use inside a class.
#define NESTED_ENUM(Name, ...)                                                                 \
  enum class Name : int { __VA_ARGS__ };                                                       \
  [[maybe_unused]] friend constexpr const char* EnumDeclaration(Name) { return #__VA_ARGS__; } \
  static_assert(true)

namespace engine {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumDeclaration(e); };

/// The members of one enumeration, in declaration order.
class EnumTable {
 public:
  struct Member {
    std::string name;
    int value;
  };

  explicit EnumTable(std::string_view declaration);

  template <NamedEnum E>
  static const EnumTable& Of() {
    static const EnumTable table(EnumDeclaration(E{}));
    return table;
  }

  std::span<const Member> members() const { return members_; }
  std::string NameOf(int value) const;
  std::optional<int> ValueOf(std::string_view name) const;
  bool Has(int value) const;

 private:
  std::vector<Member> members_;
};

/// The member's name, or the number as text when no member has that value.
template <NamedEnum E>
std::string EnumName(E value) {
  return EnumTable::Of<E>().NameOf(static_cast<int>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
  const std::optional<int> value = EnumTable::Of<E>().ValueOf(name);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <NamedEnum E>
bool IsEnumMember(E value) {
  return EnumTable::Of<E>().Has(static_cast<int>(value));
}

template <NamedEnum E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const auto& member : EnumTable::Of<E>().members()) values.push_back(static_cast<E>(member.value));
  return values;
}

}  // namespace engine
