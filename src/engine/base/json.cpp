#include <algorithm>
#include <charconv>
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

// Writes as the library would, without building the library's tree first: that took longer than the writing.
class Writer {
 public:
  std::string Take() { return std::move(out_); }

  void Write(const Value& value) {
    switch (value.kind()) {
      case Value::Kind::Null: out_ += "null"; return;
      case Value::Kind::Bool: out_ += value.AsBool() ? "true" : "false"; return;
      case Value::Kind::Int: return Integer(value.AsInt64());
      // The library's shortest form of a number, "1.0" for one, and null for what JSON cannot hold.
      case Value::Kind::Real: out_ += Json(value.AsReal()).dump(); return;
      case Value::Kind::Text: return Text(value.AsText());
      case Value::Kind::List: {
        out_ += '[';
        for (const Value& item : value.items()) {
          if (&item != value.items().data()) out_ += ',';
          Write(item);
        }
        out_ += ']';
        return;
      }
      case Value::Kind::Map: return Map(value.members());
    }
  }

 private:
  void Integer(int64_t number) { detail::AppendJsonInteger(out_, number); }
  void Text(std::string_view text) { detail::AppendJsonText(out_, text); }

  void Member(bool first, std::string_view key, const Value& value) {
    if (!first) out_ += ',';
    Text(key);
    out_ += ':';
    Write(value);
  }

  // A key that comes twice keeps its first place and its last value. A large map has its keys looked up in a table,
  // since looking each up among those before it would make it quadratic.
  void Map(const std::vector<Value::Member>& members) {
    constexpr size_t kSmallMap = 16;
    out_ += '{';
    bool first = true;
    if (members.size() <= kSmallMap) {
      for (auto member = members.begin(); member != members.end(); ++member) {
        const auto same = [&](const Value::Member& other) { return other.key == member->key; };
        if (std::any_of(members.begin(), member, same)) continue;
        const auto last = std::find_if(members.rbegin(), members.rend(), same);
        Member(std::exchange(first, false), member->key, last->value);
      }
    } else {
      constexpr size_t kWritten = SIZE_MAX;
      std::unordered_map<std::string_view, size_t> lastPlaces;
      lastPlaces.reserve(members.size());
      for (size_t place = 0; place < members.size(); ++place) lastPlaces[members[place].key] = place;
      for (const auto& [key, value] : members) {
        size_t& last = lastPlaces.find(key)->second;
        if (last == kWritten) continue;
        Member(std::exchange(first, false), key, members[std::exchange(last, kWritten)].value);
      }
    }
    out_ += '}';
  }

  std::string out_;
};

}  // namespace

void detail::AppendJsonInteger(std::string& out, int64_t number) {
  char digits[24];
  const auto written = std::to_chars(std::begin(digits), std::end(digits), number);
  out.append(digits, written.ptr);
}

void detail::AppendJsonText(std::string& out, std::string_view text) {
  // Only text that needs no escaping is written here; the library escapes the rest, and mends broken UTF-8.
  const bool plain = std::ranges::all_of(text, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
  });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

Value ParseJson(std::string_view text) {
  ValueBuilder builder;
  Json::sax_parse(text, &builder);
  return builder.Take();
}

std::string DumpJson(const Value& value) {
  Writer writer;
  writer.Write(value);
  return writer.Take();
}

}  // namespace engine
