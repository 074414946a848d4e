#pragma once

#include <optional>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "protocol/packets/pages.h"
#include "screens/figures/draw_figures.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

/// The prize machine: one capsule for free every few hours, and more for a ticket, gold or rubies.
class suLuckyCapsule : public uOutGameSubUIBase {
  COMPONENT(suLuckyCapsule, uOutGameSubUIBase)

  /// Rows of mst_capsule.
  static constexpr int FREE_CAPSULE_ID = 30001, kTicketCapsule = 31001, kGoldCapsule = 32001, kRubyCapsule = 33001;
  /// The captions of the countdown.
  static constexpr const char* STRING_ID_NEXT_FREE = "capsule_03";
  static constexpr const char* STRING_ID_NEXT_FREE_LESS_THAN_1_MIN = "capsule_04";

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_LuckyCapsule; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  void OnClickBuyButton_Free();
  void OnClickBuyButton_Ticket() { Buy(kTicketCapsule, ""); }
  void OnClickBuyButton_Gold() { Buy(kGoldCapsule, "capsule_gold"); }
  void OnClickBuyButton_Ruby() { Buy(kRubyCapsule, "capsule_ruby"); }

  /// Leaves out the machine's turn and the flash.
  bool passCapsuleOpenEffect_ = false;

 protected:
  /// A screen that was covered comes back without `OnOpened`, and its countdown has stopped meanwhile.
  void OnActivate() override { Init(); }
  void OnDeactivate() override;

 private:
  void Init();
  void InitButton();
  void InitNextFreeCapsuleTime();
  Routine CountDown();
  void Buy(int capsuleId, std::string_view attributionEvent);
  static bool IsHaveEnoughGoods(int capsuleId);
  void RequestBuyLuckyCapsule(int capsuleId);
  void StartCapsuleEffect(const cs_lucky_capsule_c& reply);
  Routine StartSuccessEffect();
  void OnCapsuleOpenEffectEnd(const cs_lucky_capsule_c& reply);

  Ref<uTweenStarter> tweenStarter_;
  Ref<Label> goldBuyBtnPrice_, rubyBuyBtnPrice_, nextFreeBuyTime_;
  Ref<Object> buyBtn_Free_, buyBtn_Ticket_, freeBuyBtnBlocker_, nextFreeCapsuleTimeObj_;
  Ref<Label> nextFreeCapsuleRemainTime_;
  Ref<UILuckyCapsuleObject> capsuleEffect_;
  Ref<Sprite> successEffectBlindImg_;
  float successEffectFadeInDuration_ = 0.25f, successEffectFadeOutDuration_ = 0.25f;

  RoutineHandle countdown_;
  /// The prize that the machine is about to hand out, and the hold on the input meanwhile.
  std::optional<cs_lucky_capsule_c> unopened_;
  InputHold effectHold_;
};

}  // namespace Tumbleroo::OutGame
