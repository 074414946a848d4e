/*
 * Keeps two heart displays up to date by polling the user data ten times a second while they are
 * active. Each component starts a KeepRefreshing routine on activation and hands it its own update
 * method. Both updates give the hot time event precedence over the player's own unlimited hearts.
 */
#include "features/hearts/heart_timers.h"

#include "engine/scene/register.h"
#include "features/countdown_text.h"
#include "foundation/text/string_local_util.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kRefreshSeconds = 0.1f;
constexpr Color kHotTimeColor{1, 90 / 255.0f, 0, 1};

// Never ends by itself. The function is taken by value so that it lives in the coroutine across
// the waits.
Routine KeepRefreshing(std::function<void()> refresh) {
  for (;;) {
    refresh();
    co_await Seconds(kRefreshSeconds);
  }
}

// False while hearts are unlimited, when the count has reached kRechargedHearts, or when no
// seconds remain.
bool IsRecharging(const Goods& goods) {
  return goods.IsUnlimitHeartTimeEnd() && goods.GetGoodsCount(eGoodsType::Heart) < Goods::kRechargedHearts &&
         goods.RecievedHeartRechargeRemainSecond() > 0;
}

}  // namespace

REGISTER_COMPONENT(uHeartRechargeTimer, FIELDS(rechargeTimer_));

void uHeartRechargeTimer::OnActivate() {
  StartRoutine(KeepRefreshing([this] { UpdateTimer(); }));
}

void uHeartRechargeTimer::UpdateTimer() {
  if (!UserInfoManager::Instance()) return;
  const UserInfo& user = CurrentUser();
  // White is set anew on each pass; otherwise the hot time colour would outlast the event.
  rechargeTimer_->color = Color::White();
  if (!user.noticeInfo_.IsHotTimeEventEnd()) {
    rechargeTimer_->text = StringLocalUtil::GetStrTable("heart_hot");
    rechargeTimer_->color = kHotTimeColor;
  } else if (IsRecharging(user.goodsInfo)) {
    rechargeTimer_->text = MinutesCountdown(Util::GetRemainTimeSpan(user.goodsInfo.HeartRechargeTime()));
  } else {
    // Also reached during unlimited hearts, since IsRecharging is false then.
    rechargeTimer_->text = StringLocalUtil::GetStrTable("heart_max");
  }
}

REGISTER_COMPONENT(uUnlimiteHeartTimeMark, FIELDS(markObj_, unlimitHeartRemainTime_));

void uUnlimiteHeartTimeMark::OnActivate() {
  StartRoutine(KeepRefreshing([this] { UpdateMark(); }));
}

void uUnlimiteHeartTimeMark::UpdateMark() {
  if (!UserInfoManager::Instance()) return;
  const UserInfo& user = CurrentUser();
  const bool hotTime = !user.noticeInfo_.IsHotTimeEventEnd();
  const bool unlimited = hotTime || !user.goodsInfo.IsUnlimitHeartTimeEnd();
  markObj_->SetActive(unlimited);
  if (!unlimited) return;
  // With both running, the event's remaining time is shown, even if the player's own lasts longer.
  unlimitHeartRemainTime_->text = HoursCountdown(hotTime ? user.noticeInfo_.GetHotTimeEventEndTimeSpan()
                                                         : user.goodsInfo.GetUnlimitHeartEndTimeSpan());
}

}  // namespace Tumbleroo::OutGame
