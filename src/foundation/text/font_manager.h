#pragma once

#include <string>
#include <vector>

#include "foundation/singleton.h"

namespace Tumbleroo::OutGame {

/// Switches the font that all labels share to the one of the player's language.
class FontManager : public SingletonComponent<FontManager> {
  COMPONENT(FontManager, Component)

  struct FontData {
    std::string Language;
    /// A value for `Label::font`.
    std::string fontData;
    RECORD(FontData, Language, fontData);
  };

  /// A code without a font gets that of `defaultLanguage`.
  void ChangeFont(const std::string& language);
  /// For trying the first three fonts out.
  void EditorChangeFont() { Apply(FontDatas.at(0).fontData); }
  void EditorChangeFont1() { Apply(FontDatas.at(1).fontData); }
  void EditorChangeFont2() { Apply(FontDatas.at(2).fontData); }

  std::vector<FontData> FontDatas;
  std::string defaultLanguage = "en";
  std::string THAIFONT;

  /// The shared font, the language that it is for (empty for Thai) and the code last asked for.
  std::string targetFontTemplate, currentLanguage, changeLanguage;

 protected:
  void Init() override;

 private:
  void Apply(const std::string& font);

  StringMap<FontData> FontDataTable;
};

}  // namespace Tumbleroo::OutGame
