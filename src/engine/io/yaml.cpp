/*
 * Parses text with yaml-cpp and rebuilds its node tree as Values: Convert picks by node kind and
 * calls itself for list items, while FromMap calls it for members. Each Value gets its line on the
 * way out, and parser errors leave as DataError.
 */
#include "engine/io/yaml.h"

#include <yaml-cpp/yaml.h>

#include "engine/base/strings.h"
#include "engine/io/files.h"

namespace engine {
namespace {

Value FromScalar(const YAML::Node& node) {
  const std::string& text = node.Scalar();
  // yaml-cpp gives a quoted scalar the tag "!", so "12" in quotes stays a text while a plain 12
  // becomes a number.
  const bool quoted = node.Tag() == "!";
  if (quoted) return text;
  if (text == "true" || text == "false") return text == "true";
  // "007" stays a text, so that nothing is lost where a text is wanted.
  if (const auto number = ParseInt64(text)) return std::to_string(*number) == text ? Value(*number) : text;
  if (const auto number = ParseReal(text)) return *number;
  return text;
}

Value Convert(const YAML::Node& node, const std::string& file, int line);

Value FromMap(const YAML::Node& node, const std::string& file) {
  Value map = Value::Map();
  Value defaults;
  for (const auto& entry : node) {
    const std::string& key = entry.first.Scalar();
    Value member = Convert(entry.second, file, entry.first.Mark().line + 1);
    if (key == "<<") {
      // Held back until the map's own keys are in, so these win wherever the merge key stands:
      // with b: 3 beside a merged {a: 1, b: 2}, b stays 3 and a becomes 1.
      defaults = std::move(member);
      continue;
    }
    if (map.Find(key)) member.Fail("the key '" + key + "' appears twice");
    map.members().push_back({key, std::move(member)});
  }
  for (const auto& [key, member] : defaults.members()) {
    if (!map.Find(key)) map.Set(key, member);
  }
  return map;
}

Value Convert(const YAML::Node& node, const std::string& file, int line) {
  Value value;
  if (node.IsScalar()) {
    value = FromScalar(node);
  } else if (node.IsMap()) {
    value = FromMap(node, file);
  } else if (node.IsSequence()) {
    value = Value::List();
    for (const YAML::Node& item : node) value.Append(Convert(item, file, item.Mark().line + 1));
  }
  value.SetOrigin(file, line);
  return value;
}

}  // namespace

Value ParseYaml(const std::string& text, const std::string& fileName) {
  try {
    return Convert(YAML::Load(text), fileName, 1);
  } catch (const YAML::Exception& error) {
    // yaml-cpp counts lines from zero, the messages from one.
    throw DataError(fileName + ":" + std::to_string(error.mark.line + 1) + ": " + error.msg);
  }
}

Value LoadYaml(const std::filesystem::path& file) {
  const std::optional<std::string> text = Files::Read(file);
  if (!text) throw DataError(file.string() + ": no such file");
  return ParseYaml(*text, file.string());
}

}  // namespace engine
