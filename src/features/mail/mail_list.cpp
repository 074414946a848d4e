/*
 * Shows the player's mail in recycled rows and counts it for a badge. uMailList gives the scroll
 * view a count and a callback; the view asks for a row by index, and the row looks up its mail in
 * the user data through MailOf. Rows then refresh their remaining time every frame, and a tap is
 * passed on to suMail. When a mail's time ends, the list has the mailbox redraw its current tab.
 */
#include "features/mail/mail_list.h"

#include "engine/scene/register.h"
#include "features/mail/su_mail.h"
#include "foundation/define.h"
#include "foundation/text/string_local_util.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

/// So many rows fit the view without scrolling.
constexpr int kRowsInView = 4;
constexpr double kCountSeconds = 0.1;

}  // namespace

REGISTER_COMPONENT(uMailList,
                   FIELDS(giftMailScrollView_, friendMailScrollView_, giftMailListRoot_, friendMailListRoot_));

// Any type but Friend, None included, yields the gift list.
const UserMailInfo::MailList& uMailList::MailOf(MailType type) {
  const UserMailInfo& mail = CurrentUser().mailInfo;
  return type == MailType::Friend ? mail.friendMailList() : mail.giftMailList();
}

InfiniteScrollViewControl& uMailList::ViewOf(MailType type) const {
  return type == MailType::Friend ? *friendMailScrollView_ : *giftMailScrollView_;
}

void uMailList::OnCreate() {
  CurrentUser().mailInfo.RegisterListener_MailTimeEnd(this, [this](const MailInfo& mail) { OnMailTimeEnd(mail); });
}

void uMailList::Init(MailType type) {
  // Type and count are set before the view's Init, because OnUpdateScrollView reads both when it
  // fills a row.
  curMailType_ = type;
  mailCount_ = static_cast<int>(MailOf(type).size());
  giftMailListRoot_->SetActive(type == MailType::Gift);
  friendMailListRoot_->SetActive(type == MailType::Friend);
  ViewOf(type).Init([this](Object& row, int index) { OnUpdateScrollView(row, index); }, mailCount_);
}

// Rows are filled by curMailType_, so the type passed here has to be the one last given to Init.
void uMailList::RefreshData(MailType type) {
  mailCount_ = static_cast<int>(MailOf(type).size());
  InfiniteScrollViewControl& view = ViewOf(type);
  view.RefreshData(mailCount_);
  // A list that now fits the view is moved back to its start: with the view at y 300 and three
  // mails left, it moves by -300.
  if (mailCount_ <= kRowsInView) view.MoveScroll_TeleportWithRelativeAmount(-view.object().position.y);
}

void uMailList::OnUpdateScrollView(Object& row, int index) {
  // Rows for an index outside the list are hidden. After a mail is taken from a list of five,
  // index 4 has no mail any more.
  row.SetActive(index >= 0 && index < mailCount_);
  if (row.IsActiveSelf()) row.Require<uMailScrollViewElementBase>().SetInfo(curMailType_, index);
}

void uMailList::OnMailTimeEnd(const MailInfo&) {
  // A hidden mailbox is left alone; it redraws its tab when it is activated again.
  if (suMail* screen = object().GetInParents<suMail>(); screen && screen->object().IsActive()) screen->ShowCurrentTab();
}

REGISTER_COMPONENT(uMailScrollViewElementBase, FIELDS(icon_, message_, countLabel_, remainTime_),
                   OPERATIONS(OnClickRecieveItemButton));
REGISTER_COMPONENT(uGiftMailScrollViewElement);
REGISTER_COMPONENT(uFriendMailScrollViewElement);

void uMailScrollViewElementBase::SetInfo(MailType mailType, int index) {
  if (mailType == MailType::None) return;
  const UserMailInfo::MailList& list = uMailList::MailOf(mailType);
  object().SetActive(index >= 0 && index < std::ssize(list));
  if (!object().IsActiveSelf()) return;

  // The row shares ownership of the mail, so the countdown and a tap still have a valid object
  // after the list has dropped it.
  curMailInfo_ = list[index];
  const mail_box_info& mail = curMailInfo_->recievedInfo_;
  icon_->SetInfo(*curMailInfo_);
  message_->text = Define::GetMailMessageText(mail);
  // A volume of 1500 reads "+1,500"; zero clears the text that a reused row may still carry.
  if (mailType == MailType::Gift) countLabel_->text = mail.goods_vol > 0 ? Format("+{0:#,##0}", mail.goods_vol) : "";
  // The default for mail without an end date. OnFrame replaces it at once for mail that has one,
  // so a reused row does not show the previous mail's time.
  remainTime_->text = StringLocalUtil::GetStrTable("unlimited");
  OnFrame();
  object().name = Format("MailScrollViewElement_{0:000}", index);
}

void uMailScrollViewElementBase::OnFrame() {
  if (!curMailInfo_ || curMailInfo_->recievedInfo_.end_date <= 0) return;
  // Held at zero, since a mail may stay on screen for a moment after its end.
  remainTime_->text = GetRemainTimeText(std::max(Util::GetRemainTimeSpan(curMailInfo_->endTime_), TimeSpan()));
}

// 1 day 3 hours 20 minutes gives day 1 and hour 3, without padding. 2 hours 5 minutes gives "02"
// and "05", and 45 seconds gives minute "00" and second "45".
std::string uMailScrollViewElementBase::GetRemainTimeText(TimeSpan remaining) const {
  const auto padded = [](const char* unit, int count) {
    return StringLocalUtil::FormatText(unit, Format("{0:00}", count));
  };
  if (remaining.Days() > 0) {
    return StringLocalUtil::JoinUnits(StringLocalUtil::FormatText("day", remaining.Days()),
                                      StringLocalUtil::FormatText("hour", remaining.Hours()));
  }
  if (remaining.Hours() > 0)
    return StringLocalUtil::JoinUnits(padded("hour", remaining.Hours()), padded("minute", remaining.Minutes()));
  return StringLocalUtil::JoinUnits(padded("minute", remaining.Minutes()), padded("second", remaining.Seconds()));
}

void uMailScrollViewElementBase::OnClickRecieveItemButton() {
  if (curMailInfo_) suMail::Instance_()->OnClickRecieveItemButton(*curMailInfo_);
}

REGISTER_COMPONENT(uMailCount, FIELDS(countRoot_, countLabel_));

void uMailCount::OnBegin() {
  UpdateCount();
  CallEvery(kCountSeconds, kCountSeconds, [this] { UpdateCount(); });
}

void uMailCount::UpdateCount() {
  // The calls go on through a restart, which drops the user data first.
  if (!UserInfoManager::Instance()) return;
  // The badge adds up both kinds, and disappears at zero.
  const size_t total = uMailList::MailOf(MailType::Gift).size() + uMailList::MailOf(MailType::Friend).size();
  countRoot_->SetActive(total > 0);
  countLabel_->text = std::to_string(total);
}

REGISTER_COMPONENT(uMailItemRecieveResult, FIELDS(title_, message_, itemIcon_));

}  // namespace Tumbleroo::OutGame
