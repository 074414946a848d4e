/*
 * Runs the capsule screen from the purchase to the handing out of the prize. A reply goes straight
 * to OnCapsuleOpenEffectEnd, or waits in unopened_ while StartCapsuleEffect and StartSuccessEffect
 * play. Whichever of StartSuccessEffect and OnDeactivate empties unopened_ first deals with the
 * prize, so it is handled once. Init reads the player's goods again after opening, activation, a
 * finished countdown and a presented prize, which keeps the buttons in step.
 */
#include "features/capsule/su_lucky_capsule.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "features/countdown_text.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/outside_services.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kCountdownSeconds = 0.1f;

Goods& PlayerGoods() { return CurrentUser().goodsInfo; }
// Throws on an unknown id, so callers use the row without checking it.
mst_capsule Capsule(int id) {
  const std::optional<mst_capsule> row = DataManager::Getmst_capsule(id);
  if (!row) throw std::runtime_error(Format("there is no capsule {0} in the master data", id));
  return *row;
}

}  // namespace

REGISTER_COMPONENT(suLuckyCapsule,
                   FIELDS(tweenStarter_, goldBuyBtnPrice_, rubyBuyBtnPrice_, nextFreeBuyTime_, buyBtn_Free_,
                          buyBtn_Ticket_, freeBuyBtnBlocker_, nextFreeCapsuleTimeObj_, nextFreeCapsuleRemainTime_,
                          capsuleEffect_, successEffectBlindImg_, successEffectFadeInDuration_,
                          successEffectFadeOutDuration_, passCapsuleOpenEffect_),
                   OPERATIONS(OnClickBuyButton_Free, OnClickBuyButton_Ticket, OnClickBuyButton_Gold,
                              OnClickBuyButton_Ruby));

void suLuckyCapsule::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  goldBuyBtnPrice_->text = Format("{0:N0}", Capsule(kGoldCapsule).goods_vol);
  rubyBuyBtnPrice_->text = Format("{0:N0}", Capsule(kRubyCapsule).goods_vol);
  Init();
}

void suLuckyCapsule::Init() {
  InitButton();
  InitNextFreeCapsuleTime();
}

// A free turn comes before a ticket, and a ticket replaces the free button. With neither, the free
// button stays in view with the blocker on.
void suLuckyCapsule::InitButton() {
  const bool free = PlayerGoods().IsPossibleToUseFreeLuckyCapsule();
  const bool byTicket = !free && PlayerGoods().GetGoodsCount(eGoodsType::CapsuleTicket) > 0;
  buyBtn_Free_->SetActive(!byTicket);
  buyBtn_Ticket_->SetActive(byTicket);
  freeBuyBtnBlocker_->SetActive(!free && !byTicket);
}

void suLuckyCapsule::InitNextFreeCapsuleTime() {
  // Init runs many times in the life of the screen; without the stop, two countdowns would write
  // to the same labels.
  countdown_.Stop();
  const bool waiting = !PlayerGoods().IsPossibleToUseFreeLuckyCapsule();
  nextFreeCapsuleTimeObj_->SetActive(waiting);
  if (waiting) countdown_ = StartRoutine(CountDown());
}

Routine suLuckyCapsule::CountDown() {
  while (PlayerGoods().GetRemainSecond() > 0) {
    const TimeSpan left{static_cast<int64_t>(PlayerGoods().GetRemainSecond())};
    nextFreeBuyTime_->text = StringLocalUtil::GetStrTable(
        left.TotalMinutes() > 0 ? STRING_ID_NEXT_FREE : STRING_ID_NEXT_FREE_LESS_THAN_1_MIN);
    nextFreeCapsuleRemainTime_->text = HoursCountdown(left);
    co_await Seconds(kCountdownSeconds);
  }
  // This has to come last: Init stops countdown_, the handle of this very routine.
  Init();
}

void suLuckyCapsule::OnClickBuyButton_Free() {
  // Asked again here because the button stays active while its blocker is shown.
  if (PlayerGoods().IsPossibleToUseFreeLuckyCapsule()) RequestBuyLuckyCapsule(FREE_CAPSULE_ID);
}

// The goods are checked first, so the event is tracked only for a purchase that is then requested.
// An empty event name tracks nothing.
void suLuckyCapsule::Buy(int capsuleId, std::string_view attributionEvent) {
  if (!IsHaveEnoughGoods(capsuleId)) return;
  if (!attributionEvent.empty()) TrackAttributionEvent(attributionEvent);
  RequestBuyLuckyCapsule(capsuleId);
}

bool suLuckyCapsule::IsHaveEnoughGoods(int capsuleId) {
  const mst_capsule capsule = Capsule(capsuleId);
  return Screens().CheckEnoughAndOpenGoodsBuyRecommendPopup(capsule.goods_type, capsule.goods_vol);
}

void suLuckyCapsule::RequestBuyLuckyCapsule(int capsuleId) {
  const auto onReply = [this, capsuleId](const cs_lucky_capsule_c& reply) {
    // Recorded before the prize is presented, because Init reads the free turn again afterwards.
    if (capsuleId == FREE_CAPSULE_ID) PlayerGoods().OnUseFreeLuckyCapsule();
    // On a hidden screen OnDeactivate has already run, so a reply put into unopened_ now would not
    // be picked up by it. Such a reply skips the effect.
    passCapsuleOpenEffect_ || !object().IsActive() ? OnCapsuleOpenEffectEnd(reply) : StartCapsuleEffect(reply);
  };
  WWWRequest::Requestlucky_capsule(DelegateSet<cs_lucky_capsule_c>::OnlyDataDel(Guarded(onReply)), capsuleId);
}

void suLuckyCapsule::StartCapsuleEffect(const cs_lucky_capsule_c& reply) {
  // Kept before the machine starts, so that OnDeactivate finds the prize however early the screen
  // is hidden.
  unopened_ = reply;
  // Released by the end of the fade-out in StartSuccessEffect, or by OnDeactivate if the prize is
  // still unopened.
  effectHold_ = Screens().HoldInput(object().name + "-StartCapsuleEffect");
  SoundManager::Instance()->PlayFx("lucky-capsule");
  capsuleEffect_->GachaStart([this] { StartRoutine(StartSuccessEffect()); });
}

Routine suLuckyCapsule::StartSuccessEffect() {
  Object& flash = successEffectBlindImg_->object();
  const auto fade = [&](float to, float seconds) {
    return Tween::Fade(flash, to, seconds).SetEase(Ease::Linear).SetRealTime();
  };
  flash.SetActive(true);
  successEffectBlindImg_->color.a = 0;
  // Waits until the flash is opaque, so that the machine stops out of sight behind it.
  co_await fade(1, successEffectFadeInDuration_);
  capsuleEffect_->GachaStop();

  // A prize may hide this screen and so end the routine. The tween goes on, so it is given the hold.
  fade(0, successEffectFadeOutDuration_).OnComplete([&flash, hold = std::exchange(effectHold_, {})] {
    flash.SetActive(false);
    hold.Release();
  });
  // Emptied before the prize is presented. If that hides this screen, OnDeactivate finds nothing
  // and does not store the prize a second time.
  if (const std::optional<cs_lucky_capsule_c> reply = std::exchange(unopened_, std::nullopt)) {
    OnCapsuleOpenEffectEnd(*reply);
  }
}

// Hidden in the middle of its effect, it still keeps the prize that has been paid for.
void suLuckyCapsule::OnDeactivate() {
  const std::optional<cs_lucky_capsule_c> reply = std::exchange(unopened_, std::nullopt);
  if (!reply) return;
  effectHold_.Release();
  if (successEffectBlindImg_) successEffectBlindImg_->object().SetActive(false);
  if (UserInfoManager::Instance()) UserInfoManager::Instance()->SetLuckyCapsuleResultInfo(*reply);
}

void suLuckyCapsule::OnCapsuleOpenEffectEnd(const cs_lucky_capsule_c& reply) {
  // The screens that present a piece or a character read it from the user data.
  const bool storesFirst = !reply.piece.empty() || !reply.char_info.empty();
  if (storesFirst) UserInfoManager::Instance()->SetLuckyCapsuleResultInfo(reply);

  // The callback can outlive the caller's reply, so it holds a copy. It stores the prize only if
  // that was not done above, which keeps it to one store per reply.
  const auto comeBack = [this, reply, storesFirst] {
    if (Screens().CurSubUI_ != this) Screens().OpenSubUI(GetUIType());
    if (!storesFirst && UserInfoManager::Instance()) UserInfoManager::Instance()->SetLuckyCapsuleResultInfo(reply);
    Init();  // NOLINT(clang-analyzer-core.CallAndMessage): the analyzer takes a captured `this` for possibly null.
  };
  Screens().CheckAllTypesRewardAndShowGetPopup(reply.get_goods_info, reply.mail_box_info, reply.char_info,
                                               Guarded(comeBack), /*isSpecialCharacter=*/true);
}

void suLuckyCapsule::OnClickClose() { CloseAfterTween(*tweenStarter_); }

}  // namespace Tumbleroo::OutGame
