#include "content/strings.h"

#include "engine/base/format.h"

namespace content {
namespace {

// Every other language is held against this one, and the game falls back to it.
constexpr const char* kBaseLanguage = "EN";

using Table = engine::StringMap<Value>;

/// Each language's "glossary.yaml" names the word for each of the game's terms. The base language's entry also marks
/// the strings that use the term (`in`); in every language each of them must hold one of the term's words and none of
/// those it `avoid`s, unless the language lists the string under the term's `except`.
constexpr const char* kGlossaryFile = "glossary";
/// The key under which a table carries its terms, a line each, for the game to keep whole when it breaks lines.
constexpr const char* kTermsKey = "@glossary";
/// The member of a language's glossary that lists its words which the line breaker's dictionaries lack, to be kept
/// whole as the terms are.
constexpr const char* kKeptWholeKey = "@unbroken";

std::vector<Value> TextsOf(const Value* entry) {
  if (!entry) return {};
  if (entry->IsText()) return {*entry};
  if (!entry->IsList()) entry->Fail("expected a quoted string or a list of them");
  for (const Value& item : entry->items()) {
    if (!item.IsText()) item.Fail("expected a quoted string");
  }
  return entry->items();
}

bool Holds(const std::string& text, const Value& word) {
  return engine::ToLower(text).find(engine::ToLower(word.AsText())) != std::string::npos;
}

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

struct Texts {
  engine::StringMap<Table> tables;
  /// By language, then by term.
  engine::StringMap<Table> glossaries;
  engine::StringMap<std::vector<std::string>> keptWhole;
};

Texts ReadTables(Build& build) {
  Texts read;
  for (const fs::path& file : build.Files("strings", ".yaml")) {
    build.Try([&] {
      const std::vector<std::string> steps = engine::Split(build.NameOf(file, "strings"), '/');
      if (steps.size() < 2) throw engine::DataError(file.string() + ":1: belongs in a language's folder");
      const Value texts = LoadYaml(file);
      if (steps.back() == kGlossaryFile) {
        for (const Value::Member& term : texts.members()) {
          if (term.key != kKeptWholeKey) {
            read.glossaries[steps.front()].emplace(term.key, term.value);
            continue;
          }
          for (const Value& word : TextsOf(&term.value)) read.keptWhole[steps.front()].push_back(word.AsText());
        }
        return;
      }
      Table& table = read.tables[steps.front()];
      for (const Value::Member& entry : texts.members()) {
        build.Try([&] { AddText(table, entry.key, entry.value); });
      }
    });
  }
  return read;
}

/// Holds the marked strings of `language` to its glossary, and answers its words.
std::vector<std::string> CheckTerms(Build& build, const std::string& language, const Texts& read) {
  const auto empty = Table{};
  const auto found = read.glossaries.find(language), base = read.glossaries.find(kBaseLanguage);
  const Table& glossary = found == read.glossaries.end() ? empty : found->second;
  const Table& marks = base == read.glossaries.end() ? empty : base->second;
  const Table& table = read.tables.at(language);
  std::vector<std::string> words;
  for (const auto& [term, mark] : marks) {
    build.Try([&] {
      const auto own = glossary.find(term);
      if (own == glossary.end()) mark.Fail(engine::Format("the term '{0}' has no word in {1}", term, language));
      const std::vector<Value> forms = TextsOf(own->second.Find("word")), avoided = TextsOf(own->second.Find("avoid"));
      if (forms.empty()) own->second.Fail(engine::Format("the term '{0}' needs a word", term));
      for (const Value& form : forms) words.push_back(form.AsText());
      std::set<std::string> excepted;
      for (const Value& key : TextsOf(own->second.Find("except"))) excepted.insert(key.AsText());
      for (const Value& key : TextsOf(mark.Find("in"))) {
        const auto text = table.find(key.AsText());
        if (text == table.end())
          key.Fail(engine::Format("the term '{0}' marks an unknown string '{1}'", term, key.AsText()));
        if (excepted.contains(key.AsText())) continue;
        const std::string said = text->second.AsText();
        const auto word = std::ranges::find_if(forms, [&](const Value& form) { return Holds(said, form); });
        if (word == forms.end())
          build.Error(engine::Format("{0}: the string '{1}' does not name the term '{2}' as the glossary does: {3}",
                                     text->second.origin(), key.AsText(), term, forms.front().AsText()));
        for (const Value& other : avoided) {
          if (Holds(said, other))
            build.Error(engine::Format("{0}: the string '{1}' names the term '{2}' '{3}', which the glossary avoids",
                                       text->second.origin(), key.AsText(), term, other.AsText()));
        }
      }
    });
  }
  for (const auto& [term, entry] : glossary) {
    build.Try([&] {
      if (!marks.contains(term))
        entry.Fail(engine::Format("the term '{0}' is not in the {1} glossary", term, kBaseLanguage));
    });
  }
  return words;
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
  Texts read = ReadTables(build);
  const Table& base = read.tables[kBaseLanguage];
  for (const auto& [key, text] : base) build.Declare("string", key);
  for (const auto& [language, table] : read.tables) {
    if (language != kBaseLanguage) CheckTranslation(build, language, table, base);
    Value json = Value::Map();
    for (const auto& [key, text] : table) json.members().push_back({key, text});
    std::vector<std::string> terms = CheckTerms(build, language, read);
    if (const auto kept = read.keptWhole.find(language); kept != read.keptWhole.end())
      terms.insert(terms.end(), kept->second.begin(), kept->second.end());
    if (!terms.empty()) json.members().push_back({kTermsKey, engine::Join(terms, "\n")});
    build.AddToBundle("string", "string_table_" + language, engine::DumpJson(json));
  }
}

}  // namespace content
