/*
 * Puts string table text into labels: one component does so at each activation, with an optional
 * "[B]" prefix and the font manager's template font; the other does so once, then raises its event
 * even when no text was set.
 */
#include "foundation/widgets/table_text.h"

#include "engine/scene/register.h"
#include "foundation/text/font_manager.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(uFixedStringTableText, FIELDS(stringTableKey_, bold));

void uFixedStringTableText::OnActivate() {
  if (!stringTableKey_) return;
  label_->text = (bold ? "[B]" : "") + stringTableKey_.Text();
  if (FontManager::Instance) label_->font = FontManager::Instance->targetFontTemplate;
}

REGISTER_COMPONENT(uLabelFromStringTable, FIELDS(labelTarget, stringID));

void uLabelFromStringTable::OnBegin() {
  if (labelTarget && stringID && !stringID.Text().empty()) labelTarget->text = stringID.Text();
  stringSetEnd();
}

}  // namespace Tumbleroo::OutGame
