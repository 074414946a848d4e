#include "foundation/text/string_table.h"

#include "engine/base/diagnostics.h"
#include "foundation/resources/asset_bundle_manager.h"

namespace Tumbleroo::OutGame {
namespace {

// "IO" is Indonesian.
constexpr std::array languagefilenames = {"KO", "EN", "CN", "TW", "JP", "IO"};
constexpr int kEnglish = 1;
/// The language id of an Indonesian device, which lies past the list.
constexpr int kIndonesianDevice = 6;
constexpr int kIndonesianFile = 5;

}  // namespace

std::string String_Table::MakeStringTableName(int langindex) {
  if (langindex == kIndonesianDevice) langindex = kIndonesianFile;
  const bool known = langindex >= 0 && langindex < std::ssize(languagefilenames);
  return std::string("string_table_") + languagefilenames[known ? langindex : kEnglish];
}

void String_Table::SetStringIndex(int strindex) {
  std::optional<std::string> text = AssetBundleManager::LoadStringTableData(MakeStringTableName(strindex));
  if (!text) text = AssetBundleManager::LoadStringTableData(MakeStringTableName(kEnglish));
  SetData(text);
}

void String_Table::SetData(const std::optional<std::string>& text) {
  try {
    if (!text) throw DataError("the file is missing");
    const Value json = ParseJson(*text);
    if (!json.IsMap()) throw DataError("not a JSON object");
    stringtable = FromValue<StringMap<std::string>>(json);
  } catch (const DataError& error) {
    Log::Error("The string table stays as it is: {0}", error.what());
  }
}

std::string String_Table::GetString(std::string_view key) const {
  if (const auto entry = stringtable.find(key); entry != stringtable.end()) return entry->second;
  if (!key.empty() && !stringtable.empty()) ReportMissing("string", key);
  return std::string(key);
}

}  // namespace Tumbleroo::OutGame
