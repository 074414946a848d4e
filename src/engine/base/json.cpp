#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/value.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

/// Builds a `Value` straight from the parser's events.
class ValueBuilder final : public nlohmann::json_sax<Json> {
 public:
  Value Take() { return std::move(root_); }

  bool null() override { return Add({}); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(int64_t value) override { return Add(value); }
  bool number_unsigned(uint64_t value) override {
    return std::in_range<int64_t>(value) ? Add(value) : Add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) override { return Add(value); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(Json::binary_t&) override { return false; }
  bool key(std::string& key) override {
    open_.back()->members().push_back({std::move(key), {}});
    return true;
  }
  bool start_object(size_t) override { return Open(Value::Map()); }
  bool start_array(size_t) override { return Open(Value::List()); }
  bool end_object() override { return open_.pop_back(), true; }
  bool end_array() override { return open_.pop_back(), true; }
  // The parser's own message quotes the input, which may hold a secret.
  bool parse_error(size_t position, const std::string&, const Json::exception&) override {
    throw DataError("malformed JSON at byte " + std::to_string(position));
  }

 private:
  static constexpr size_t kMaxDepth = 128;

  Value& NextSlot() {
    if (open_.empty()) return root_;
    return open_.back()->IsList() ? open_.back()->items().emplace_back() : open_.back()->members().back().value;
  }
  bool Add(Value value) { return NextSlot() = std::move(value), true; }
  bool Open(Value container) {
    if (open_.size() >= kMaxDepth) throw DataError("the JSON is nested too deeply");
    open_.push_back(&(NextSlot() = std::move(container)));
    return true;
  }

  Value root_;
  std::vector<Value*> open_;
};

Json ToLibrary(const Value& value);

// The library's object looks each key up in its list, which makes a large map quadratic; so a large map goes in
// straight and has its keys looked up here. A key that comes twice keeps its first place and its last value.
Json MapToLibrary(const std::vector<Value::Member>& members) {
  constexpr size_t kSmallMap = 16;
  Json map = Json::object();
  if (members.size() <= kSmallMap) {
    for (const auto& [key, member] : members) map[key] = ToLibrary(member);
    return map;
  }
  auto& entries = static_cast<Json::object_t::Container&>(map.get_ref<Json::object_t&>());
  entries.reserve(members.size());
  std::unordered_map<std::string_view, size_t> places;
  for (const auto& [key, member] : members) {
    const auto [place, isNew] = places.try_emplace(key, entries.size());
    if (isNew) {
      entries.emplace_back(key, ToLibrary(member));
    } else {
      entries[place->second].second = ToLibrary(member);
    }
  }
  return map;
}

Json ToLibrary(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null: break;
    case Value::Kind::Bool: return value.AsBool();
    case Value::Kind::Int: return value.AsInt64();
    case Value::Kind::Real: return value.AsReal();
    case Value::Kind::Text: return value.AsText();
    case Value::Kind::List: {
      Json list = Json::array();
      for (const Value& item : value.items()) list.push_back(ToLibrary(item));
      return list;
    }
    case Value::Kind::Map: return MapToLibrary(value.members());
  }
  return nullptr;
}

}  // namespace

Value ParseJson(std::string_view text) {
  ValueBuilder builder;
  Json::sax_parse(text, &builder);
  return builder.Take();
}

std::string DumpJson(const Value& value) {
  return ToLibrary(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
