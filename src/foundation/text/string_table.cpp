/*
 * Holds the current language's texts and picks the asset they come from. SetStringIndex turns a
 * stored language id into an asset name, loads it and hands the result to SetData, which swaps the
 * table and passes its glossary on to the line breaker.
 */
#include "foundation/text/string_table.h"

#include <algorithm>

#include "engine/base/diagnostics.h"
#include "engine/base/strings.h"
#include "engine/text/line_break.h"
#include "engine/text/markup.h"
#include "foundation/resources/asset_bundle_manager.h"

namespace Tumbleroo::OutGame {
namespace {

// Serves both as a position in kGameLanguages and as a language id; English is 1 in both.
constexpr int kEnglish = 1;
/// The game's terms in the language, a line each, which the content compiler adds to its table.
constexpr std::string_view kTermsKey = "@glossary";
// The first is a stored id, the second a position in kGameLanguages, where place 5 holds id 6.
constexpr int kFormerIndonesian = 5, kIndonesian = 5;

}  // namespace

int GameLanguageIndex(int languageId) {
  if (languageId == kFormerIndonesian) return kIndonesian;
  const auto* found = std::ranges::find(kGameLanguages, languageId, &GameLanguage::id);
  return found == kGameLanguages.end() ? kEnglish : static_cast<int>(found - kGameLanguages.begin());
}

std::string String_Table::MakeStringTableName(int langindex) {
  return "string_table_" + std::string(kGameLanguages[GameLanguageIndex(langindex)].fileCode);
}

void String_Table::SetStringIndex(int strindex) {
  std::optional<std::string> text = AssetBundleManager::LoadStringTableData(MakeStringTableName(strindex));
  if (!text) text = AssetBundleManager::LoadStringTableData(MakeStringTableName(kEnglish));
  SetData(text);
}

void String_Table::KeepTermsWhole() const {
  std::vector<std::u32string> terms;
  // Without a glossary an empty list is passed on.
  if (const auto found = stringtable.find(kTermsKey); found != stringtable.end()) {
    for (const std::string& term : Split(found->second, '\n')) terms.push_back(DecodeUtf8(term));
  }
  LineBreak::KeepWhole(std::move(terms));
}

void String_Table::SetData(const std::optional<std::string>& text) {
  try {
    if (!text) throw DataError("the file is missing");
    const Value json = ParseJson(*text);
    if (!json.IsMap()) throw DataError("not a JSON object");
    // The conversion finishes before the assignment, so a throw leaves the old texts.
    stringtable = FromValue<StringMap<std::string>>(json);
    KeepTermsWhole();
  } catch (const DataError& error) {
    Log::Error("The string table stays as it is: {0}", error.what());
  }
}

std::string String_Table::GetString(std::string_view key) const {
  if (const auto entry = stringtable.find(key); entry != stringtable.end()) return entry->second;
  // Nothing is reported while the table is empty, when every lookup would miss.
  if (!key.empty() && !stringtable.empty()) ReportMissing("string", key);
  return std::string(key);
}

}  // namespace Tumbleroo::OutGame
