#pragma once

#include "engine/input/collider.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

struct HeartBundle;

/// Sells hearts for rubies, and leads to the ways of getting them from friends.
class suHeartCharge : public uOutGamePopUpUIBase {
  COMPONENT(suHeartCharge, uOutGamePopUpUIBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_HeartCharge; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  /// Greys out the bundles that the player has no room for.
  void UpdateChargeBtn();
  void OnClickChargeOne();
  void OnClickChargeFive();
  void OnClickChargeTen();
  void OnClickRequest();
  void OnClickInvite();

 private:
  void Buy(const HeartBundle& bundle);

  Ref<Object> requestBtnObject, inviteBtnObject;
  Ref<Collider> buyOneCollider, buyFiveCollider, buyTenCollider;
  Ref<Sprite> buyOneSprite, buyFiveSprite, buyTenSprite;
  Ref<Label> buyOnePriceLabel, buyFivePriceLabel, buyTenPriceLabel;
  Ref<uTweenStarter> tweenStarter_;
};

}  // namespace Tumbleroo::OutGame
