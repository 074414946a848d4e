/*
 * Runs the mailbox screen: it selects a tab, counts the mail and takes single mails from the
 * server. Opening, reactivation and refused mail go through Init, which rebuilds the selected tab
 * from the user data. A tap on a row is checked against what the player can hold before the
 * request is sent; the reply then updates the user data first and the screen after it.
 * curSelectedMailType_ ties these steps together and is None until a tab has been selected.
 */
#include "features/mail/su_mail.h"

#include "engine/scene/register.h"
#include "features/notice_popups.h"
#include "protocol/www_request.h"
#include "protocol/www_response.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kHeartRequestMessage = 805;
/// Announcements, which stay until they expire.
constexpr std::array kReadOnlyMessages{862, 869};

eGoodsType GoodsTypeOf(const MailInfo& mail) { return static_cast<eGoodsType>(mail.recievedInfo_.goods_type); }

/// The key of the reason why stages cost no hearts just now; null when they do.
const char* WhyHeartsAreFree() {
  if (!CurrentUser().noticeInfo_.IsHotTimeEventEnd()) return "heart_hottime_limit";
  return CurrentUser().goodsInfo.IsUnlimitHeartTimeEnd() ? nullptr : "heart_max_limit";
}

}  // namespace

REGISTER_COMPONENT(suMail,
                   FIELDS(tweenStarter_, tweener_, tip_, tabSelector_, giftMailCountRoot_, giftMailCountLabel_,
                          friendMailCountRoot_, friendMailCountLabel_, noGiftMailObj_, noFriendMailObj_, mailListRoot_,
                          mailList_),
                   OPERATIONS(OnClickGiftTab, OnClickFriendTab));

void suMail::OnCreate() {
  instance_ = this;
  // Kept from before IgnoreHudTween can set the duration to zero; OnClosed restores it from here.
  originTweenerDuration = tweener_->duration;
}

// Mail may have expired while another screen covered this one.
void suMail::OnActivate() {
  // Before the first tab has been selected there is nothing to redraw.
  if (curSelectedMailType_ != MailType::None) ShowCurrentTab();
}

void suMail::OnOpened(UIOption option) {
  option_ = OptionAs<MailUIOpenOption>(option);
  Base::OnOpened(std::move(option));
  if (option_ && option_->isIgnoreTween_) IgnoreHudTween();
  Init(option_ ? option_->selectTap_ : MailType::Gift);
}

// Stops the opening animation and jumps to its final position. The tweens stay switched off until
// OnClosed turns the starter on again, so the next opening can animate.
void suMail::IgnoreHudTween() {
  tweenStarter_->StopAllRoutines();
  tweenStarter_->SetEnabled(false);
  tweener_->duration = 0;
  // The start of a reverse play is the end of a forward one.
  tweener_->PlayReverse();
  tweener_->ResetToBeginning();
  tweener_->SetEnabled(false);
}

void suMail::OnClosed(UIOption option) {
  tweenStarter_->SetEnabled(true);
  tweener_->duration = originTweenerDuration;
  Base::OnClosed(std::move(option));
}

// None refreshes the badges and leaves the selected tab as it is.
void suMail::Init(MailType tab) { tab == MailType::None ? ShowCounts() : SelectTab(tab); }

void suMail::SelectTab(MailType tab) {
  const bool gifts = tab == MailType::Gift;
  // Set before ShowCounts, which compares against it to decide whose empty mark to show.
  curSelectedMailType_ = tab;
  tabSelector_->SelectTab(gifts ? 0 : 1);
  tip_->text = StringLocalUtil::GetStrTable(gifts ? "mailbox_04" : "mailbox_05");
  // An empty tab hides the list and skips its Init, leaving the empty mark from ShowCounts.
  mailListRoot_->SetActive(!uMailList::MailOf(tab).empty());
  if (mailListRoot_->IsActiveSelf()) mailList_->Init(tab);
  ShowCounts();
}

void suMail::ShowCounts() {
  const auto show = [this](MailType kind, Object& badge, Label& label, Object& emptyMark) {
    const size_t count = uMailList::MailOf(kind).size();
    badge.SetActive(count > 0);
    label.text = std::to_string(count);
    emptyMark.SetActive(count == 0 && kind == curSelectedMailType_);
  };
  show(MailType::Gift, *giftMailCountRoot_, *giftMailCountLabel_, *noGiftMailObj_);
  show(MailType::Friend, *friendMailCountRoot_, *friendMailCountLabel_, *noFriendMailObj_);
}

bool suMail::CheckWillOvverbalanceAndShowPopup(const MailInfo& mail) {
  const eGoodsType type = GoodsTypeOf(mail);
  // Unlimited hearts are a time, not an amount that is held.
  if (type == eGoodsType::InfiniteHeart) return false;
  // Plain hearts are refused while stages cost none, even if the count has room for them.
  const bool fits = CurrentUser().goodsInfo.IsCanGetMore(type, mail.recievedInfo_.goods_vol) &&
                    !(type == eGoodsType::Heart && WhyHeartsAreFree());
  if (!fits) NoticePopups::Show("reward_max");
  return !fits;
}

// Announcements are ignored without a message. An unlimited heart mail passes the check for room,
// but is refused here while hearts are free already, with the reason on screen.
void suMail::OnClickRecieveItemButton(const MailInfo& mail) {
  const int message = mail.recievedInfo_.msg_idx;
  if (std::ranges::count(kReadOnlyMessages, message) > 0 || CheckWillOvverbalanceAndShowPopup(mail)) return;
  if (const char* reason = WhyHeartsAreFree(); reason && GoodsTypeOf(mail) == eGoodsType::InfiniteHeart) {
    return NoticePopups::Show(reason);
  }
  // The message number is copied into the callback, as the reference to the mail need not outlast
  // this call.
  auto callbacks = DelegateSet<cs_mailbox_acquire_c>::OnlyDataDel(
      Guarded([this, message](const cs_mailbox_acquire_c& reply) { OnTaken(reply, message == kHeartRequestMessage); }));
  callbacks.AddErrorClassDel(Guarded([this](const cs_mailbox_acquire_c* reply) { OnRefused(reply); }));
  WWWRequest::Requestmailbox_acquire(callbacks, mail.recievedInfo_.seq);
}

void suMail::OnTaken(const cs_mailbox_acquire_c& reply, bool wasHeartRequest) {
  // Has to come first: the list and the badges below read the mail that this updates.
  UserInfoManager::Instance()->SetRecieveMailItem(reply);
  mailList_->RefreshData(curSelectedMailType_);
  ShowCounts();
  if (wasHeartRequest) return NoticePopups::Show("heart_request_send01");

  // A character or a puzzle piece is presented by a sub screen, in the mailbox's place.
  const auto comeBack = [this] {
    // If the mailbox is still the open sub screen there is nothing to reopen. Otherwise it returns
    // on the same tab and without its opening animation.
    if (Screens().SubKind() == GetUIType()) return;
    const auto option = std::make_shared<MailUIOpenOption>();
    option->selectTap_ = curSelectedMailType_;
    option->isIgnoreTween_ = true;
    Screens().OpenSubUI(GetUIType(), option);
  };
  Screens().CheckAllTypesRewardAndShowGetPopup(reply.get_goods_info, {}, reply.char_info, Guarded(comeBack),
                                               /*isSpecialCharacter=*/true);
}

void suMail::OnRefused(const cs_mailbox_acquire_c* reply) {
  // The reply can be null, which counts as not taken already and goes to the default handling;
  // past that return it is known to be set.
  const bool takenAlready = reply && reply->error == static_cast<int>(WWWDefine::ErrorType::ERROR_MAILBOX_SEQ);
  if (!takenAlready) return WWWResponse::DefaultErrorParsing(reply);
  UserInfoManager::Instance()->SetRecieveMailItem(*reply);
  // Rebuilds the tab from the updated mail, which also hides the list if that was the last one.
  ShowCurrentTab();
}

}  // namespace Tumbleroo::OutGame
