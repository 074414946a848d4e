#pragma once

#include "features/mail/mail_list.h"
#include "protocol/packets/pages.h"
#include "screens/widgets/tabs.h"
#include "screens/widgets/tween_starter.h"

namespace Tumbleroo::OutGame {

/// The mailbox: gifts on one tab, friends' hearts and requests on the other. Mail is taken one at a time.
class suMail : public uOutGameSubUIBase {
  COMPONENT(suMail, uOutGameSubUIBase)

  static Ref<suMail> Instance_() { return instance_; }

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_Mail; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }

  void Init(MailType tab);
  void ShowCurrentTab() { Init(curSelectedMailType_); }
  void SelectGiftTab() { SelectTab(MailType::Gift); }
  void SelectFriendTab() { SelectTab(MailType::Friend); }
  void OnClickGiftTab() { SelectGiftTab(); }
  void OnClickFriendTab() { SelectFriendTab(); }

  void OnClickRecieveItemButton(const MailInfo& mail);
  /// True, with the refusal on screen, when the player could not hold what the mail brings.
  static bool CheckWillOvverbalanceAndShowPopup(const MailInfo& mail);

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void SelectTab(MailType tab);
  /// The tabs' badges, and the selected tab's mark for an empty mailbox.
  void ShowCounts();
  /// Puts the screen in place at once.
  void IgnoreHudTween();
  void OnTaken(const cs_mailbox_acquire_c& reply, bool wasHeartRequest);
  void OnRefused(const cs_mailbox_acquire_c* reply);

  static inline Ref<suMail> instance_;

  Ref<uTweenStarter> tweenStarter_;
  Ref<Tweener> tweener_;
  Ref<uTabSelector> tabSelector_;
  Ref<Label> tip_, giftMailCountLabel_, friendMailCountLabel_;
  Ref<Object> giftMailCountRoot_, friendMailCountRoot_, noGiftMailObj_, noFriendMailObj_, mailListRoot_;
  Ref<uMailList> mailList_;

  std::shared_ptr<MailUIOpenOption> option_;
  float originTweenerDuration = 0;
  MailType curSelectedMailType_ = MailType::None;
};

}  // namespace Tumbleroo::OutGame
