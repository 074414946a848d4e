#pragma once

#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "foundation/prelude.h"
#include "masterdata/records/enums.h"

// Buttons and counters that need no code from their screen.
namespace Tumbleroo::OutGame {

/// Opens the main screen of that name. It joins its object's button unless the template has bound one itself.
class uOpenMainUIBtn : public Component {
  COMPONENT(uOpenMainUIBtn, Component)

  void OnClickUIButton();

  std::string uiTypeNameToOpen_;
  Ref<Button> eventTrigger_;

 protected:
  void OnCreate() override;
};

/// Makes its object's button open the sub screen of that name.
class uOpenSubUIBtn : public Component {
  COMPONENT(uOpenSubUIBtn, Component)

  void OnClickUIButton();

  std::string uiTypeNameToOpen_;

 protected:
  void OnCreate() override;
};

/// A counter of the top bar, which opens the shop for its currency.
class uTopPriceHud : public Component {
  COMPONENT(uTopPriceHud, Component)

  NESTED_ENUM(TopPriceHudType, Heart, Ruby, Gold);

  void OnclickHud();

  TopPriceHudType goodsType_ = TopPriceHudType::Heart;
};

/// Keeps a label at the player's amount of some goods.
class uGoodsCountLabel : public Component {
  COMPONENT(uGoodsCountLabel, Component)

  Ref<Label> goodsCount_;
  /// When it names a kind, it overrides `goodsType_`.
  std::string goodsTypeName_;
  eGoodsType goodsType_ = eGoodsType::None;

 protected:
  void OnCreate() override { goodsType_ = ParseEnum<eGoodsType>(goodsTypeName_).value_or(goodsType_); }
  void OnActivate() override { OnFrame(); }
  void OnFrame() override;
};

/// Makes its object's button play an effect sound.
class uPlayFxSound : public Component {
  COMPONENT(uPlayFxSound, Component)

  std::string fxName_;

 protected:
  void OnCreate() override;
};

/// A mark without behaviour.
class uToggleBtn : public Component {
  COMPONENT(uToggleBtn, Component)
};

}  // namespace Tumbleroo::OutGame
