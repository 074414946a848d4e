#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/base/enum.h"
#include "engine/base/value.h"

/// Inside a struct, lists its fields (at most 52) for JSON, templates and table rows: `RECORD(Reward, kind, count);`.
#define RECORD(Name, ...) BOOST_DESCRIBE_CLASS(Name, (), (__VA_ARGS__), (), ()) static_assert(true)
/// `RECORD` for a struct whose base has a `RECORD` too. The base's fields come first.
#define DERIVED_RECORD(Name, Base, ...) BOOST_DESCRIBE_CLASS(Name, (Base), (__VA_ARGS__), (), ()) static_assert(true)

namespace engine {

class Object;

template <class T>
concept Record = boost::describe::has_describe_members<T>::value;

/// Calls `visit(name, field)` for each field of a record, in order.
template <class T, class Visitor>
  requires Record<std::remove_const_t<T>>
void ForEachField(T& record, Visitor&& visit) {
  namespace describe = boost::describe;
  using Fields = describe::describe_members<std::remove_const_t<T>, describe::mod_public | describe::mod_inherited>;
  [&]<template <class...> class List, class... Field>(List<Field...>) {
    (visit(Field::name, record.*Field::pointer), ...);
  }(Fields{});
}

/// What the content compiler knows to exist, by kind: "sprite", "sound", "string", "template", "clips"...
class AssetCatalog {
 public:
  virtual ~AssetCatalog() = default;
  virtual bool Has(std::string_view kind, std::string_view name) const = 0;
};

struct ReadContext {
  /// Our own content is read strictly: an unknown key or enumeration number is an error. Messages are not.
  bool strict = false;
  /// Set by the content compiler only.
  const AssetCatalog* catalog = nullptr;
  /// In a template, the object being read: references are looked up from it.
  Object* self = nullptr;

  /// The text of `value`. Under the content compiler, fails unless it is empty or names an asset of that kind.
  std::string AssetName(std::string_view kind, const Value& value) const;
};

/// How a type is read from and written to a `Value`. Specialise it, or give the type the members
/// `void Read(const Value&, const ReadContext&)` and, if it is ever written, `Value Write() const`.
template <class T>
struct Codec;

/// Fills `out` from `value`; fields that `value` lacks keep what they hold. Throws `DataError`.
template <class T>
void ReadValue(const Value& value, T& out, const ReadContext& context = {}) {
  if constexpr (requires { out.Read(value, context); }) {
    out.Read(value, context);
  } else {
    Codec<T>::Read(value, out, context);
  }
}

template <class T>
T FromValue(const Value& value, const ReadContext& context = {}) {
  T out{};
  ReadValue(value, out, context);
  return out;
}

template <class T>
Value ToValue(const T& in) {
  if constexpr (requires {
                  { in.Write() } -> std::same_as<Value>;
                }) {
    return in.Write();
  } else {
    return Codec<T>::Write(in);
  }
}

template <class T>
T FromJson(std::string_view text) {
  return FromValue<T>(ParseJson(text));
}

namespace detail {
template <class T>
void AppendJson(std::string& out, const T& in);
}  // namespace detail

/// The same text as `DumpJson(ToValue(in))`, written straight from the record where it can be.
template <class T>
std::string ToJson(const T& in) {
  std::string out;
  detail::AppendJson(out, in);
  return out;
}

namespace detail {
int ReadEnum(const Value& value, const EnumTable& table, bool strict);
void RejectUnknownKeys(const Value& value, const std::vector<std::string_view>& known);
/// 0.1f is written as 0.1, not as the double nearest to it.
double ShortestDouble(float value);
}  // namespace detail

template <>
struct Codec<Value> {
  static void Read(const Value& value, Value& out, const ReadContext&) { out = value; }
  static Value Write(const Value& in) { return in; }
};

template <>
struct Codec<std::string> {
  static void Read(const Value& value, std::string& out, const ReadContext&) { out = value.AsText(); }
  static Value Write(const std::string& in) { return in; }
};

template <class T>
  requires std::is_arithmetic_v<T>
struct Codec<T> {
  static void Read(const Value& value, T& out, const ReadContext&) {
    if (value.IsNull()) return;
    if constexpr (std::is_same_v<T, bool>) {
      out = value.AsBool();
    } else if constexpr (std::is_floating_point_v<T>) {
      out = static_cast<T>(value.AsReal());
    } else {
      const int64_t number = value.AsInt64();
      if (!std::in_range<T>(number)) value.Fail("the number is out of range");
      out = static_cast<T>(number);
    }
  }
  static Value Write(T in) {
    if constexpr (std::is_same_v<T, float>) return detail::ShortestDouble(in);
    return in;
  }
};

/// Read by name or number, written as the number.
template <NamedEnum E>
struct Codec<E> {
  static void Read(const Value& value, E& out, const ReadContext& context) {
    if (!value.IsNull()) out = static_cast<E>(detail::ReadEnum(value, EnumTable::Of<E>(), context.strict));
  }
  static Value Write(E in) { return static_cast<int>(in); }
};

template <class T>
struct Codec<std::optional<T>> {
  static void Read(const Value& value, std::optional<T>& out, const ReadContext& context) {
    value.IsNull() ? out.reset() : ReadValue(value, out.emplace(), context);
  }
  static Value Write(const std::optional<T>& in) { return in ? ToValue(*in) : Value(); }
};

template <class T>
struct Codec<std::vector<T>> {
  static void Read(const Value& value, std::vector<T>& out, const ReadContext& context) {
    out.clear();
    for (const Value& item : value.items()) out.push_back(FromValue<T>(item, context));
  }
  static Value Write(const std::vector<T>& in) {
    Value list = Value::List();
    list.items().reserve(in.size());
    for (const T& item : in) list.Append(ToValue(item));
    return list;
  }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
  static void Read(const Value& value, std::array<T, N>& out, const ReadContext& context) {
    if (value.items().size() != N) value.Fail("expected a list of " + std::to_string(N));
    for (size_t i = 0; i < N; ++i) ReadValue(value.items()[i], out[i], context);
  }
  static Value Write(const std::array<T, N>& in) { return ToValue(std::vector<T>(in.begin(), in.end())); }
};

template <class Key, class T, class Compare>
struct Codec<std::map<Key, T, Compare>> {
  static void Read(const Value& value, std::map<Key, T, Compare>& out, const ReadContext& context) {
    out.clear();
    for (const auto& [name, member] : value.members()) {
      Value key(name);
      key.CopyOrigin(member);
      ReadValue(member, out[FromValue<Key>(key, context)], context);
    }
  }
  static Value Write(const std::map<Key, T, Compare>& in) {
    Value map = Value::Map();
    map.members().reserve(in.size());
    for (const auto& [key, item] : in) map.members().push_back({ToValue(key).AsText(), ToValue(item)});
    return map;
  }
};

template <Record T>
struct Codec<T> {
  static void Read(const Value& value, T& out, const ReadContext& context) {
    value.members();  // Throws unless it is a map.
    std::vector<std::string_view> known;
    ForEachField(out, [&](const char* name, auto& field) {
      if (context.strict) known.push_back(name);
      if (const Value* member = value.Find(name)) ReadValue(*member, field, context);
    });
    if (context.strict) detail::RejectUnknownKeys(value, known);
  }
  // A record's names differ, so none is looked up among those before it.
  static Value Write(const T& in) {
    Value map = Value::Map();
    map.members().reserve(
        boost::mp11::mp_size<
            boost::describe::describe_members<T, boost::describe::mod_public | boost::describe::mod_inherited>>::value);
    ForEachField(in, [&](const char* name, const auto& field) { map.members().push_back({name, ToValue(field)}); });
    return map;
  }
};

namespace detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<std::vector<T>> = true;
template <class T, size_t N>
inline constexpr bool kIsList<std::array<T, N>> = true;
template <class T>
inline constexpr bool kIsMap = false;
template <class Key, class T, class Compare>
inline constexpr bool kIsMap<std::map<Key, T, Compare>> = true;

// Follows the codecs above, kind by kind; any other kind, and every type that writes itself, goes through its `Value`.
// A record whose codec is specialised on its own must be added here as such.
template <class T>
void AppendJson(std::string& out, const T& in) {
  if constexpr (requires {
                  { in.Write() } -> std::same_as<Value>;
                }) {
    out += DumpJson(in.Write());
  } else if constexpr (std::is_same_v<T, bool>) {
    out += in ? "true" : "false";
  } else if constexpr (std::is_integral_v<T>) {
    AppendJsonInteger(out, static_cast<int64_t>(in));
  } else if constexpr (std::is_same_v<T, std::string>) {
    AppendJsonText(out, in);
  } else if constexpr (NamedEnum<T>) {
    AppendJsonInteger(out, static_cast<int>(in));
  } else if constexpr (kIsOptional<T>) {
    in ? AppendJson(out, *in) : void(out += "null");
  } else if constexpr (kIsList<T>) {
    out += '[';
    bool first = true;
    for (const auto& item : in) {
      if (!std::exchange(first, false)) out += ',';
      AppendJson(out, static_cast<const typename T::value_type&>(item));
    }
    out += ']';
  } else if constexpr (kIsMap<T>) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : in) {
      if (!std::exchange(first, false)) out += ',';
      AppendJsonText(out, ToValue(key).AsText());
      out += ':';
      AppendJson(out, item);
    }
    out += '}';
  } else if constexpr (Record<T>) {
    out += '{';
    bool first = true;
    ForEachField(in, [&](const char* name, const auto& field) {
      if (!std::exchange(first, false)) out += ',';
      AppendJsonText(out, name);
      out += ':';
      AppendJson(out, field);
    });
    out += '}';
  } else {
    out += DumpJson(ToValue(in));
  }
}

}  // namespace detail

}  // namespace engine
