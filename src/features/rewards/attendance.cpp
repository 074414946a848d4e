/*
 * Runs the attendance calendar, the daily login reward popup and a badge that follows the
 * first-login flag. The calendar picks the page of the current event and gives each day's icon its
 * reward row and the number of days received. The icon works out its own look from these, and only
 * today's plays the stamp effect. The login reward is a single master row, and the badge polls the
 * user data while it is active.
 */
#include "features/rewards/attendance.h"

#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kRaisedStampScale = 2;
constexpr float kStampDelaySeconds = 0.5f, kStampSeconds = 0.25f;
constexpr float kBadgeCheckSeconds = 0.1f;
constexpr int kDailyRewardRow = 1;

}  // namespace

REGISTER_COMPONENT(LoginRewardEventRewardIcon,
                   FIELDS(rewardIcon_, rewardCount_, recievedRoot_, notRecievedRoot_, recievedMark_, todayMark_,
                          dayIcon_, dayLabel_, recievedMarkCurv_));

// `received` is the number of days already taken, and `index` starts at 0. With 3 received, days 1
// to 3 carry the mark, day 3 also plays the stamp, and day 4 is still open. The today mark goes by
// `index` and the stamp by `day_id`, so both fall on one icon only if the rows run in order from
// day 1.
void LoginRewardEventRewardIcon::Init(int index, const mst_attendance_event& row, int received, int /*eventType*/) {
  rewardIcon_->Init(row.goods_type, row.goods_price, row.goods_vol);
  SetRewardCount(row.goods_vol);
  const bool isReceived = received >= row.day_id;
  recievedRoot_->SetActive(isReceived);
  recievedMark_->SetActive(isReceived);
  notRecievedRoot_->SetActive(!isReceived);
  dayLabel_->text = Format("DAY {0}", row.day_id);
  todayMark_->SetActive(index + 1 == received);
  dayLabel_->object().SetActive(index + 1 != received);

  // An earlier stamp may still be in the air.
  StopAllRoutines();
  // A stamp stopped halfway leaves the mark enlarged, so its size is reset before a new one may
  // start.
  recievedMark_->scale = Vec2(1);
  const bool isToday = row.day_id == received;
  dayIcon_->sprite = isToday ? "icon_stage_on" : isReceived ? "icon_stage_gold" : "icon_stage_off";
  if (isToday) StartRoutine(Co_StartTodayRewardEffect());
}

void LoginRewardEventRewardIcon::OnDeactivate() {
  // Hiding the icon can cut the stamp short, and the mark must not come back enlarged.
  if (recievedMark_) recievedMark_->scale = Vec2(1);
}

void LoginRewardEventRewardIcon::SetRewardCount(int count) {
  for (Label* label : rewardCount_) label->text = Format("{0:N0}", count);
}

Routine LoginRewardEventRewardIcon::Co_StartTodayRewardEffect() {
  recievedMark_->scale = Vec2(kRaisedStampScale);
  co_await Seconds(kStampDelaySeconds);
  SoundManager::Instance()->PlayFx("congratulation");
  // Time is capped at 1 for the curve, so the last pass evaluates its very end. Frames of 0.05
  // seconds add 0.2 each, about five in all. A progress of 0.5 gives a scale of 1.5, and the mark
  // settles at 1 only if the curve ends at 1.
  for (float t = 0; t < 1;) {
    co_await NextFrame();
    t += Time::Delta() / kStampSeconds;
    const float progress = std::clamp(recievedMarkCurv_.Evaluate(std::min(t, 1.0f)), 0.0f, 1.0f);
    recievedMark_->scale = Vec2(Lerp(kRaisedStampScale, 1.0f, progress));
  }
}

REGISTER_COMPONENT(popAttendanceEvent, FIELDS(testEffect_, tweenStarter_, rewardListRoot_));

void popAttendanceEvent::OnOpened(UIOption option) {
  // Must come before the base call, which moves `option` away.
  data_ = OptionAs<AttendanceEventPopupData>(option);
  Base::OnOpened(std::move(option));
  Init();
}

void popAttendanceEvent::OnFrame() {
  // Reading the flag also clears it, so setting it replays the page once and not on every frame.
  if (std::exchange(testEffect_, false)) Init();
}

void popAttendanceEvent::Init() {
  const cs_attendance_event_info_c event = data_ ? data_->recievedEventInfo_ : cs_attendance_event_info_c();
  const std::vector<mst_attendance_event> rows = DataManager::Getmst_attendance_event_event_id(event.event_id);
  for (int eventId = 1; Object * page : rewardListRoot_) {
    // A page's place in the list is its event ID, counted from 1. The counter advances here, ahead
    // of the `continue`, so skipped pages count too.
    page->SetActive(eventId++ == event.event_id);
    if (!page->IsActiveSelf()) continue;
    const auto days = page->GetAllInChildren<LoginRewardEventRewardIcon>();
    for (int i = 0; i < std::ssize(days); ++i) {
      // Icons without a row are hidden: 7 icons and 5 rows leave the last two off. Rows beyond the
      // icons are not shown.
      days[i]->object().SetActive(i < std::ssize(rows));
      if (i < std::ssize(rows)) days[i]->Init(i, rows[i], event.num, event.type);
    }
  }
}

REGISTER_COMPONENT(popLoginReward, FIELDS(rewardIcon_, message_, itemName_));

void popLoginReward::OnCreate() {
  Base::OnCreate();
  instance_ = this;
}

void popLoginReward::OnOpened(UIOption option) {
  Base::OnOpened(std::move(option));
  Init();
}

void popLoginReward::Init() {
  const auto row = DataManager::GetMST_DAILY_REWARD(kDailyRewardRow);
  // Without the row the widgets keep their contents and no sound is played.
  if (!row) return Log::Warning("There is no daily login reward");
  message_->text = StringLocalUtil::GoodsGetDescString(*row) + "\n" + StringLocalUtil::GetStrTable("check_maill");
  itemName_->text = Format("+{0:N0}", row->goods_vol);
  rewardIcon_->Init(row->goods_type, row->goods_price, row->goods_vol);
  SoundManager::Instance()->PlayFx("congratulation");
}

REGISTER_COMPONENT(uFirstLoginRewardIcon, FIELDS(iconRoot_));

void uFirstLoginRewardIcon::OnActivate() {
  // Ends the previous check, so that repeated activation does not leave several loops running.
  co_.Stop();
  co_ = StartRoutine(Check());
}

Routine uFirstLoginRewardIcon::Check() {
  // If the manager is gone the loop ends and the badge keeps its last state until the next
  // activation.
  while (const UserInfoManager* user = UserInfoManager::Instance()) {
    iconRoot_->SetActive(user->isBeforeFirstLogin_);
    co_await Seconds(kBadgeCheckSeconds);
  }
}

}  // namespace Tumbleroo::OutGame
