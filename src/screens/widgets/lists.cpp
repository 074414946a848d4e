/*
 * Registers the list base and implements the language row, which shows its language's picture and
 * hands itself to a callback when clicked.
 */
#include "screens/widgets/lists.h"

#include "engine/scene/register.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(uListViewBase, FIELDS(scrollview, listItemTemplate));
REGISTER_COMPONENT(uLanguageSelectButton, FIELDS(languageMarkImg_), OPERATIONS(OnClickLanguageButton));

void uLanguageSelectButton::SetInfo(const std::string& languageCode, int index, Click click) {
  scrollIndex = index;
  clickDel = std::move(click);
  // Code "en" gives the sprite "btn_lan_text_en".
  languageMarkImg_->sprite = "btn_lan_text_" + languageCode;
}

void uLanguageSelectButton::SetInfo(const language& row, Click click) {
  languageTableInfo_ = row;
  // Passes the row's own index back in, so it stays unchanged.
  SetInfo(row.language_code, scrollIndex, std::move(click));
}

void uLanguageSelectButton::OnClickLanguageButton() {
  if (clickDel) clickDel(*this);
}

}  // namespace Tumbleroo::OutGame
