/*
 * Reads a YAML file into a tree of values, each carrying the file and line that later errors point
 * to. Scalars get their type from their spelling, maps and lists convert their members
 * recursively, and the parser's own exceptions leave as `DataError` in the same "file:line: "
 * form.
 */
#include <yaml-cpp/yaml.h>

#include "content/step.h"

namespace content {
namespace {

Value FromScalar(const YAML::Node& node) {
  const std::string& text = node.Scalar();
  // yaml-cpp tags a quoted scalar "!", so a quoted "12" or "true" stays a text.
  const bool quoted = node.Tag() == "!";
  if (quoted) return text;
  if (text == "true" || text == "false") return text == "true";
  // "007" stays a text, so that nothing is lost where a text is wanted.
  if (const auto number = engine::ParseInt64(text)) return std::to_string(*number) == text ? Value(*number) : text;
  if (const auto number = engine::ParseReal(text)) return *number;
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
      // Held back until the map is complete, so that the map's own keys win wherever "<<" stands,
      // and a key in both is not taken for a repeated one.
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
  // A null node matches no branch above and stays null, but still gets its place.
  value.SetOrigin(file, line);
  return value;
}

}  // namespace

Value LoadYaml(const fs::path& file) {
  try {
    return Convert(YAML::Load(ReadBytes(file)), file.string(), 1);
  } catch (const YAML::Exception& error) {
    throw engine::DataError(file.string() + ":" + std::to_string(error.mark.line + 1) + ": " + error.msg);
  }
}

}  // namespace content
