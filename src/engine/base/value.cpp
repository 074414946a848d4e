/*
 * Stores a value as a kind and the one slot that the kind uses, with the other slots left at their
 * defaults; conversions and comparison rely on that. Readers check the kind and end in `Fail`,
 * which puts the origin before the message. The mutable `items` and `members` turn a null into a
 * list or map, which is how containers get built.
 */
#include "engine/base/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <set>
#include <utility>

#include "engine/base/strings.h"

namespace engine {
namespace {

// Values keep only a pointer to the name, so copying an origin is cheap. The pointer stays valid
// because set nodes do not move and no name is ever removed. The lock lets several threads set
// origins at once.
const std::string* InternFileName(std::string_view file) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> names;
  const std::scoped_lock lock(mutex);
  const auto found = names.find(file);
  return &*(found != names.end() ? found : names.emplace(file).first);
}

}  // namespace

Value::Value() = default;
Value::Value(bool value) : kind_(Kind::Bool), int_(value) {}
Value::Value(int64_t value) : kind_(Kind::Int), int_(value) {}
Value::Value(double value) : kind_(Kind::Real), real_(value) {}
Value::Value(std::string value) : kind_(Kind::Text), text_(std::move(value)) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value Value::List(std::vector<Value> items) {
  Value list;
  list.items() = std::move(items);
  return list;
}

Value Value::Map() { return Map({}); }

Value Value::Map(std::vector<Member> members) {
  Value map;
  map.members() = std::move(members);
  return map;
}

bool Value::AsBool() const {
  if (IsBool() || IsInt()) return int_ != 0;
  // Only these two words count as text: "1" fails, while the whole number 1 is true.
  if (IsText() && (text_ == "true" || text_ == "false")) return text_ == "true";
  Fail("expected true or false");
}

int Value::AsInt() const {
  const int64_t number = AsInt64();
  if (!std::in_range<int>(number)) Fail("the number is out of range");
  return static_cast<int>(number);
}

int64_t Value::AsInt64() const {
  constexpr double kLargestExact = 9007199254740992.0;
  if (IsInt()) return int_;
  // Up to 2^53 a double holds every whole number exactly; beyond that neighbours merge, so larger
  // reals are refused. 3.0 gives 3, and 3.5 fails.
  if (kind_ == Kind::Real && real_ == std::trunc(real_) && std::abs(real_) <= kLargestExact) {
    return static_cast<int64_t>(real_);
  }
  // For kinds other than text, `text_` is empty and does not parse, so a null, boolean, list or
  // map ends in `Fail`.
  if (const auto number = ParseInt64(text_)) return *number;
  Fail("expected a whole number");
}

double Value::AsReal() const {
  if (IsNumber()) return IsInt() ? static_cast<double>(int_) : real_;
  if (const auto number = ParseReal(text_)) return *number;
  Fail("expected a number");
}

std::string Value::AsText() const {
  switch (kind_) {
    case Kind::Null:
    case Kind::Text: return text_;
    case Kind::Bool: return int_ != 0 ? "true" : "false";
    case Kind::Int: return std::to_string(int_);
    case Kind::Real: {
      char digits[32];
      // `to_chars` without a precision writes the shortest digits that read back as the same
      // double.
      return {digits, std::to_chars(digits, std::end(digits), real_).ptr};
    }
    default: Fail("expected a text");
  }
}

const std::vector<Value>& Value::items() const {
  if (!IsList() && !IsNull()) Fail("expected a list");
  return items_;
}

std::vector<Value>& Value::items() {
  // The const overload does the check, so a text or number throws before its kind could change.
  std::as_const(*this).items();
  kind_ = Kind::List;
  return items_;
}

const std::vector<Value::Member>& Value::members() const {
  if (!IsMap() && !IsNull()) Fail("expected a map");
  return members_;
}

std::vector<Value::Member>& Value::members() {
  std::as_const(*this).members();
  kind_ = Kind::Map;
  return members_;
}

const Value* Value::Find(std::string_view key) const {
  // Looks at `members_` without checking the kind, so a value that is not a map finds nothing
  // instead of throwing. The search is linear, and the first of duplicate keys wins.
  const auto found = std::ranges::find(members_, key, &Member::key);
  return found != members_.end() ? &found->value : nullptr;
}

Value* Value::Find(std::string_view key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }

const Value& Value::operator[](std::string_view key) const {
  // One shared null stands for every missing member, so lookups can be chained through absent
  // maps.
  static const Value kNull;
  const Value* found = Find(key);
  return found ? *found : kNull;
}

Value& Value::Set(std::string_view key, Value value) {
  // Replacing keeps the member's place in the order but takes the origin of the new value.
  if (Value* existing = Find(key)) return *existing = std::move(value);
  // Throws unless this is a map or null. Growing the vector may move the members, so references
  // from earlier `Set` or `Find` calls must not be used afterwards.
  members().push_back({std::string(key), std::move(value)});
  return members_.back().value;
}

void Value::Erase(std::string_view key) {
  std::erase_if(members_, [key](const Member& member) { return member.key == key; });
}

void Value::SetOrigin(std::string_view file, int line) {
  file_ = InternFileName(file);
  line_ = line;
}

std::string Value::origin() const { return file_ ? *file_ + ":" + std::to_string(line_) : std::string(); }

void Value::Fail(std::string_view problem) const { throw DataError((file_ ? origin() + ": " : "").append(problem)); }

bool Value::operator==(const Value& other) const {
  // A whole number and a real are compared as reals, so 1 equals 1.0 although the kinds differ.
  if (IsNumber() && other.IsNumber() && kind_ != other.kind_) return AsReal() == other.AsReal();
  // The origin is left out, so equal data from different files is equal. Map members are compared
  // in order: the same keys in another order are unequal.
  return kind_ == other.kind_ && int_ == other.int_ && real_ == other.real_ && text_ == other.text_ &&
         items_ == other.items_ && members_ == other.members_;
}

}  // namespace engine
