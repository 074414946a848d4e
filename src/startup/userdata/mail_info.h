#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "protocol/packets/elements.h"

namespace Tumbleroo::OutGame {

/// One mail, with its expiry on the `UserClock`.
struct MailInfo {
  explicit MailInfo(const mail_box_info& mail) { UpdateInfo(mail); }

  /// Under a Lumio login, mail from someone who is no longer a friend is shown as sent by the default character.
  void UpdateInfo(const mail_box_info& mail);
  int fuidx() const { return recievedInfo_.f_uidx; }

  mail_box_info recievedInfo_;
  double endTime_ = 0;
  /// The sender's platform id; empty when unknown.
  std::string idpid;
};

/// The two mailboxes, each ordered by mail id, highest first. Mail is shared, so a screen may keep one that has left.
class UserMailInfo {
 public:
  using MailList = std::vector<std::shared_ptr<MailInfo>>;
  using Listener = std::function<void(const MailInfo&)>;

  const MailList& giftMailList() const { return giftMailList_; }
  const MailList& friendMailList() const { return friendMailList_; }
  /// The ids of the mail, position by position.
  std::vector<int> giftMailKeyList() const;
  std::vector<int> friendMailKeyList() const;

  void InitMailInfo(const std::vector<mail_box_info>& list);
  /// A mail that is held already keeps its first expiry.
  void AddOrUpdateMailInfo(const std::vector<mail_box_info>& list);
  void AddOrUpdateMailInfo(const mail_box_info& mail);
  void RemoveMailInfo(int seq);

  /// Removes expired mail and tells the listeners, of which each owner has one at most.
  void CheckTimeEnd();
  void RegisterListener_MailTimeEnd(const Entity* owner, Listener listener);
  void RemoveListener_MailTimeEnd(const Entity* owner) { onMailTimeEnd_.Remove(owner); }

 private:
  MailList giftMailList_;
  MailList friendMailList_;
  Event<const MailInfo&> onMailTimeEnd_;
};

}  // namespace Tumbleroo::OutGame
