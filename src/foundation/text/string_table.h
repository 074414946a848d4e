#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// The six languages that the game is written in, in the order of the options screen's buttons.
struct GameLanguage {
  /// The language id that the settings store for it, a place in the device's list of language codes.
  int id;
  /// The code of its string table.
  std::string_view fileCode;
};
inline constexpr std::array<GameLanguage, 6> kGameLanguages{
    {{0, "KO"}, {1, "EN"}, {2, "CN"}, {3, "TW"}, {4, "JP"}, {6, "IO"}}};

/// The place in `kGameLanguages` of a stored language id; English for one that the game is not written in. Id 5, the
/// device's Thai, was stored for Indonesian by earlier versions and still reads as Indonesian.
int GameLanguageIndex(int languageId);

/// The texts of the current language, by key. Screens use it through `StringLocalUtil`.
class String_Table : public Singleton<String_Table> {
 public:
  /// The name of a language's asset in the "string" bundle; the English one for an unknown index.
  static std::string MakeStringTableName(int langindex);

  /// Loads that language from the loaded "string" bundle, or English when the bundle lacks it.
  void SetStringIndex(int strindex);
  /// Replaces the whole table by a JSON object of texts. Anything else is logged and changes nothing.
  void SetData(const std::optional<std::string>& text);

  /// The text, or the key itself when there is none.
  std::string GetString(std::string_view key) const;
  bool IsKey(std::string_view key) const { return stringtable.contains(key); }

 protected:
  void Init() override { stringtable.clear(); }

 private:
  /// Has lines broken inside none of the game's terms where they fit.
  void KeepTermsWhole() const;

  StringMap<std::string> stringtable;
};

}  // namespace Tumbleroo::OutGame
