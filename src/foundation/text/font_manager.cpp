/*
 * Maps a language code to the default font of the labels. Init fills the lookup table that
 * ChangeFont searches, so it must run first.
 */
#include "foundation/text/font_manager.h"

#include "engine/base/format.h"
#include "engine/scene/register.h"
#include "engine/text/label.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(FontManager, FIELDS(FontDatas, defaultLanguage, THAIFONT),
                   OPERATIONS(EditorChangeFont, EditorChangeFont1, EditorChangeFont2));

void FontManager::Init() {
  FontDataTable.clear();
  for (const FontData& font : FontDatas) {
    // On a duplicate language the first entry stays.
    if (!FontDataTable.emplace(font.Language, font).second) Log::Warning("Already FontData : {0}", font.Language);
  }
}

void FontManager::ChangeFont(const std::string& language) {
  changeLanguage = language;
  engine::SetNumberLanguage(language);
  // Thai bypasses the table and has its own field.
  if (language == "th") {
    currentLanguage.clear();
    return Apply(THAIFONT);
  }
  currentLanguage = FontDataTable.contains(language) ? language : defaultLanguage;
  // Throws when defaultLanguage is needed but has no entry.
  Apply(FontDataTable.at(currentLanguage).fontData);
}

void FontManager::Apply(const std::string& font) {
  targetFontTemplate = font;
  Label::SetDefaultFont(font);
}

}  // namespace Tumbleroo::OutGame
