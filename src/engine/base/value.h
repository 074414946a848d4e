#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A JSON-like tree: the form in which all content and all messages travel. Maps keep the order of their keys.
class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Real, Text, List, Map };
  struct Member;

  Value();
  Value(bool value);
  Value(int64_t value);
  Value(double value);
  Value(std::string value);
  Value(const char* value) : Value(std::string(value)) {}
  Value(std::string_view value) : Value(std::string(value)) {}
  template <std::integral T>
  Value(T value) : Value(static_cast<int64_t>(value)) {}
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  static Value List(std::vector<Value> items = {});
  static Value Map();
  static Value Map(std::vector<Member> members);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }
  bool IsBool() const { return kind_ == Kind::Bool; }
  bool IsInt() const { return kind_ == Kind::Int; }
  bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Real; }
  bool IsText() const { return kind_ == Kind::Text; }
  bool IsList() const { return kind_ == Kind::List; }
  bool IsMap() const { return kind_ == Kind::Map; }

  /// These convert between scalars where no meaning is lost ("12" is 12, 12 is "12") and else throw `DataError`.
  bool AsBool() const;
  int AsInt() const;
  int64_t AsInt64() const;
  double AsReal() const;
  float AsFloat() const { return static_cast<float>(AsReal()); }
  std::string AsText() const;

  /// A null value counts as an empty list and as an empty map; any other mismatch throws `DataError`.
  const std::vector<Value>& items() const;
  std::vector<Value>& items();
  const std::vector<Member>& members() const;
  std::vector<Member>& members();

  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  /// The member, or null when it is missing.
  const Value& operator[](std::string_view key) const;
  Value& Set(std::string_view key, Value value);
  void Erase(std::string_view key);
  void Append(Value value) { items().push_back(std::move(value)); }

  /// Remembers where in a source file the value was written, for error messages.
  void SetOrigin(std::string_view file, int line);
  void CopyOrigin(const Value& other) { file_ = other.file_, line_ = other.line_; }
  /// "file:line", or empty when unknown.
  std::string origin() const;
  /// Throws a `DataError` that names the origin.
  [[noreturn]] void Fail(std::string_view problem) const;

  bool operator==(const Value& other) const;

 private:
  Kind kind_ = Kind::Null;
  int line_ = 0;
  const std::string* file_ = nullptr;
  int64_t int_ = 0;
  double real_ = 0;
  std::string text_;
  std::vector<Value> items_;
  std::vector<Member> members_;
};

struct Value::Member {
  std::string key;
  Value value;
  bool operator==(const Member&) const = default;
};

/// Data does not have the shape that its reader needs.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// Throws `DataError` when the text is not JSON.
Value ParseJson(std::string_view text);
/// One line, without blanks.
std::string DumpJson(const Value& value);

namespace detail {
/// Parts of `DumpJson`'s text, for writers that do without a `Value`.
void AppendJsonText(std::string& out, std::string_view text);
void AppendJsonInteger(std::string& out, int64_t number);
}  // namespace detail

}  // namespace engine
