#include "content/strings.h"

#include "engine/base/format.h"

namespace content {
namespace {

// Every other language is held against this one, and the game falls back to it.
constexpr const char* kBaseLanguage = "EN";

using Table = engine::StringMap<Value>;

std::set<int> Placeholders(const Value& text) {
  try {
    return engine::PlaceholdersOf(text.AsText());
  } catch (const engine::FormatError& error) {
    text.Fail(error.what());
  }
}

void AddText(Table& table, const std::string& key, const Value& text) {
  if (!text.IsText()) text.Fail("the text of '" + key + "' must be a quoted string");
  Placeholders(text);
  const auto [earlier, added] = table.emplace(key, text);
  if (!added) text.Fail("the string '" + key + "' is already defined at " + earlier->second.origin());
}

engine::StringMap<Table> ReadTables(Build& build) {
  engine::StringMap<Table> tables;
  for (const fs::path& file : build.Files("strings", ".yaml")) {
    build.Try([&] {
      const std::vector<std::string> steps = engine::Split(build.NameOf(file, "strings"), '/');
      if (steps.size() < 2) throw engine::DataError(file.string() + ":1: belongs in a language's folder");
      Table& table = tables[steps.front()];
      const Value texts = LoadYaml(file);
      for (const Value::Member& entry : texts.members()) {
        build.Try([&] { AddText(table, entry.key, entry.value); });
      }
    });
  }
  return tables;
}

void CheckTranslation(Build& build, const std::string& language, const Table& table, const Table& base) {
  const auto complain = [&](const Value& text, const std::string& key, const std::string& problem) {
    build.Error(text.origin() + ": the string '" + key + "' " + problem);
  };
  for (const auto& [key, text] : base) {
    if (!table.contains(key)) complain(text, key, "is missing in " + language);
  }
  for (const auto& [key, text] : table) {
    const auto original = base.find(key);
    if (original == base.end()) {
      complain(text, key, std::string("does not exist in ") + kBaseLanguage);
    } else if (Placeholders(text) != Placeholders(original->second)) {
      complain(text, key, "has other placeholders than at " + original->second.origin());
    }
  }
}

const Step kStrings("strings", Phase::Assets, CompileStrings);

}  // namespace

void CompileStrings(Build& build) {
  engine::StringMap<Table> tables = ReadTables(build);
  const Table& base = tables[kBaseLanguage];
  for (const auto& [key, text] : base) build.Declare("string", key);
  for (const auto& [language, table] : tables) {
    if (language != kBaseLanguage) CheckTranslation(build, language, table, base);
    Value json = Value::Map();
    for (const auto& [key, text] : table) json.members().push_back({key, text});
    build.AddToBundle("string", "string_table_" + language, engine::DumpJson(json));
  }
}

}  // namespace content
