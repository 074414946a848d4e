#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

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
  StringMap<std::string> stringtable;
};

}  // namespace Tumbleroo::OutGame
