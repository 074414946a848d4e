/*
 * Gives buttons and counters their behaviour from fields set in the template. The openers and the
 * sound hook a handler to their object's button on creation, while the top bar's counter relies on
 * its registered operation. Screen names are parsed at the click, so a wrong one shows up as a
 * logged error only then. The goods label polls the player's data instead of listening for
 * changes.
 */
#include "screens/widgets/buttons.h"

#include "engine/base/log.h"
#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {

REGISTER_COMPONENT(uOpenMainUIBtn, FIELDS(uiTypeNameToOpen_, eventTrigger_), OPERATIONS(OnClickUIButton));

void uOpenMainUIBtn::OnCreate() {
  // The field stays empty, so that a clone binds its own button too.
  if (!eventTrigger_) object().Require<Button>().onClick.Add(this, [this] { OnClickUIButton(); });
}

void uOpenMainUIBtn::OnClickUIButton() {
  const auto kind = ParseEnum<eOutGameMainUIType>(uiTypeNameToOpen_);
  if (!kind) return Log::Error("There is no main screen {0}", uiTypeNameToOpen_);
  Screens().OpenMainUI(*kind);
}

REGISTER_COMPONENT(uOpenSubUIBtn, FIELDS(uiTypeNameToOpen_), OPERATIONS(OnClickUIButton));

void uOpenSubUIBtn::OnCreate() {
  object().Require<Button>().onClick.Add(this, [this] { OnClickUIButton(); });
}

void uOpenSubUIBtn::OnClickUIButton() {
  const auto kind = ParseEnum<eOutGameSubUIType>(uiTypeNameToOpen_);
  if (!kind) return Log::Error("There is no sub screen {0}", uiTypeNameToOpen_);
  Screens().OpenSubUI(*kind);
}

REGISTER_COMPONENT(uTopPriceHud, FIELDS(goodsType_), OPERATIONS(OnclickHud));

// Hearts and rubies open pop-ups, gold a sub screen. The ruby shop is also told to open at its
// package tab.
void uTopPriceHud::OnclickHud() {
  switch (goodsType_) {
    case TopPriceHudType::Heart: Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_HeartCharge); break;
    case TopPriceHudType::Ruby:
      Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_RubyShop, std::make_shared<RubyShopData>(ShopTabs::Package));
      break;
    case TopPriceHudType::Gold: Screens().OpenSubUI(eOutGameSubUIType::SU_GoldCharge); break;
  }
}

REGISTER_COMPONENT(uGoodsCountLabel, FIELDS(goodsCount_, goodsTypeName_, goodsType_));

void uGoodsCountLabel::OnFrame() {
  // Before the user data exists the label keeps the text that it has.
  if (UserInfoManager::Instance())
    goodsCount_->text = FormatValue(CurrentUser().goodsInfo.GetGoodsCount(goodsType_), "N0");
}

REGISTER_COMPONENT(uPlayFxSound, FIELDS(fxName_));

void uPlayFxSound::OnCreate() {
  // The name is read at the click, so a later change of `fxName_` takes effect without binding
  // again.
  object().Require<Button>().onClick.Add(this, [this] { SoundManager::Instance()->PlayFx(fxName_); }, "OnClick");
}

REGISTER_COMPONENT(uToggleBtn);

}  // namespace Tumbleroo::OutGame
