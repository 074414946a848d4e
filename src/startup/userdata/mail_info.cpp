/*
 * Files the server's mail into a gift box and a friend box, both sorted by seq from high to low,
 * and drops mail whose time has run out. Lists from a reply go through one insert path, which
 * either refreshes the entry with the same seq or adds a new one at its sorted place. Expiry is
 * checked on demand, and listeners hear of a mail after it has left its box.
 */
#include "startup/userdata/mail_info.h"

#include "foundation/text/string_local_util.h"
#include "protocol/packets/server_define.h"
#include "startup/platform_manager.h"
#include "startup/userdata/user_clock.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

using LumioPlatform::PlatformManager;

constexpr int kDefaultCharacter = 201101;

int SeqOf(const std::shared_ptr<MailInfo>& mail) { return mail->recievedInfo_.seq; }

std::vector<int> KeysOf(const UserMailInfo::MailList& box) {
  std::vector<int> keys;
  std::ranges::transform(box, std::back_inserter(keys), SeqOf);
  return keys;
}

}  // namespace

void MailInfo::UpdateInfo(const mail_box_info& mail) {
  recievedInfo_ = mail;
  endTime_ = UserClock::EndTimeAfter(mail.end_date);
  // Without a sender id, or under another login, the mail stays as the server sent it and idpid is
  // left alone.
  if (mail.f_uidx <= 0 || PlatformManager::Instance().LoginType != PlatformManager::eLoginType::Lumio) return;

  if (const auto sender = CurrentUser().GameFriendInfo.SearchFriend(mail.f_uidx)) {
    idpid = sender->f_idpid;
  } else {
    idpid.clear();
    recievedInfo_.f_uidx = 0;
    recievedInfo_.nick = StringLocalUtil::MIDXToName(kDefaultCharacter);
  }
}

std::vector<int> UserMailInfo::giftMailKeyList() const { return KeysOf(giftMailList_); }
std::vector<int> UserMailInfo::friendMailKeyList() const { return KeysOf(friendMailList_); }

void UserMailInfo::InitMailInfo(const std::vector<mail_box_info>& list) {
  giftMailList_.clear();
  friendMailList_.clear();
  AddOrUpdateMailInfo(list);
}

void UserMailInfo::AddOrUpdateMailInfo(const std::vector<mail_box_info>& list) {
  for (const mail_box_info& mail : list) AddOrUpdateMailInfo(mail);
}

void UserMailInfo::AddOrUpdateMailInfo(const mail_box_info& mail) {
  MailList& box = mail.tab == ServerDefine::kFriendMailTab ? friendMailList_ : giftMailList_;
  // std::greater makes this search fit the descending order. In a box with 9, 7 and 4, a seq of 5
  // lands before 4, while 7 finds the entry that is there.
  const auto place = std::ranges::lower_bound(box, mail.seq, std::greater(), SeqOf);
  if (place != box.end() && SeqOf(*place) == mail.seq) {
    (*place)->recievedInfo_ = mail;
  } else {
    box.insert(place, std::make_shared<MailInfo>(mail));
  }
}

void UserMailInfo::RemoveMailInfo(int seq) {
  for (MailList* box : {&giftMailList_, &friendMailList_}) {
    std::erase_if(*box, [seq](const auto& mail) { return SeqOf(mail) == seq; });
  }
}

// The mail that moves into a freed position waits for the next check.
void UserMailInfo::CheckTimeEnd() {
  for (const MailList* box : {&giftMailList_, &friendMailList_}) {
    for (size_t position = 0; position < box->size(); ++position) {
      // This copy of the pointer keeps the mail alive for the listeners after RemoveMailInfo has
      // erased it from the box. Positions are used because that erase would invalidate iterators.
      const std::shared_ptr<MailInfo> mail = (*box)[position];
      // An end_date of 0 marks mail that does not expire.
      if (mail->recievedInfo_.end_date == 0 || !UserClock::IsReached(mail->endTime_)) continue;
      RemoveMailInfo(SeqOf(mail));
      onMailTimeEnd_(*mail);
    }
  }
}

void UserMailInfo::RegisterListener_MailTimeEnd(const Entity* owner, Listener listener) {
  onMailTimeEnd_.Remove(owner);
  onMailTimeEnd_.Add(owner, std::move(listener));
}

}  // namespace Tumbleroo::OutGame
