/*
 * Shows a picture notice with an optional countdown, and drives the button that brings the
 * season's offer back. Opening stores the notice data and starts `Init`, which launches the
 * download and, for a hot-time event, a countdown beside it. Both are routines that write straight
 * into the widgets, so `Init` can be run again when the screen returns. The offer button stands
 * apart: it polls the user data for as long as its routine runs.
 */
#include "features/notices/su_image_notice.h"

#include "engine/scene/register.h"
#include "features/countdown_text.h"
#include "foundation/resources/resource_manager.h"
#include "protocol/www_util.h"
#include "screens/outgame_ui_manager.h"
#include "screens/widgets/tween_starter.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr float kCountdownSeconds = 0.01f;
constexpr float kOfferCheckSeconds = 0.1f;

}  // namespace

REGISTER_COMPONENT(suImageNotice, FIELDS(tweenStarter_, title_, image_, objNotShowTodayMark_, time_),
                   OPERATIONS(OnClickNotShowAgainTodayButton, OnClickImage));

void suImageNotice::OnOpened(UIOption option) {
  Base::OnOpened(option);
  data_ = OptionAs<ImagePopupDataBase>(option);
  Init();
}

// A notice that was covered comes back without `OnOpened`, and its routines ended when it was hidden.
void suImageNotice::OnActivate() {
  if (data_) Init();
}

void suImageNotice::Init() {
  // `Init` is reached from both `OnOpened` and `OnActivate`. Without this, a second run would
  // leave two downloads and two countdowns writing to the same widgets.
  StopAllRoutines();
  objNotShowTodayMark_->SetActive(false);
  StartRoutine(DownloadImage());
  const bool hotTime = data_->noticeInfo_.msg_type == NoticeInfo::HotTimeEventNoticeType;
  time_->object().SetActive(hotTime);
  if (hotTime) StartRoutine(UpdateEventEndTime());
}

Routine suImageNotice::UpdateEventEndTime() {
  for (;;) {
    time_->text = HoursCountdown(CurrentUser().noticeInfo_.GetHotTimeEventEndTimeSpan());
    co_await Seconds(kCountdownSeconds);
  }
}

Routine suImageNotice::DownloadImage() {
  // Cleared first, so an empty address or a failed download leaves a blank picture and not that of
  // an earlier notice.
  image_->sprite = {};
  if (data_->noticeInfo_.image_url.empty()) co_return;
  FetchedPicture fetched;
  co_await DownloadPicture(WWWUtil::chageURLWithNoSSL(data_->noticeInfo_.image_url), kNoticePictureLimits, fetched);
  const Image& picture = fetched.picture;
  if (!picture) {
    Log::Warning("Error downloading image: {0}", fetched.error);
    co_return;
  }
  Log::Info("Notice image: {0} x {1}", picture.size().x, picture.size().y);
  image_->sprite = picture;
}

void suImageNotice::OnClickImage() {
  // A special price notice ignores its link even when it has one.
  if (!NoticeInfo::IsSpecialPriceNotice(&data_->noticeInfo_) && !data_->linkUrl_.empty())
    Screens().OpenWebPage(data_->linkUrl_);
}

void suImageNotice::OnClickNotShowAgainTodayButton() {
  // The mark flips on each tap, but only switching it on stores the choice and closes the notice.
  objNotShowTodayMark_->SetActive(!objNotShowTodayMark_->IsActiveSelf());
  if (!objNotShowTodayMark_->IsActiveSelf()) return;
  NoticeInfo::SetNotShowAgainToday(data_->noticeInfo_.msg_type);
  Screens().CloseSubUI(this);
}

void suImageNotice::OnClickClose() { CloseAfterTween(*tweenStarter_); }

REGISTER_COMPONENT(uSpecialPriceNoticeBtn, FIELDS(btnRoot_), OPERATIONS(OnClickBtn));

Routine uSpecialPriceNoticeBtn::FollowOffer() {
  for (;;) {
    // Checked on every pass, not just the first, because the user data is read again after each
    // pause.
    co_await Until([] { return UserInfoManager::Instance() != nullptr; });
    const NoticeInfo& notices = CurrentUser().noticeInfo_;
    btnRoot_->SetActive(notices.IsPossibleToBuySpecialPrice(notices.SeasonSpecialPriceNoticeInfo_()));
    co_await Seconds(kOfferCheckSeconds);
  }
}

void uSpecialPriceNoticeBtn::OnClickBtn() { Screens().OpenServerSeasonSpecialPriceNoticePopup(nullptr); }

}  // namespace Tumbleroo::OutGame
