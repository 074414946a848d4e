#pragma once

#include "engine/text/label.h"
#include "foundation/util.h"
#include "foundation/widgets/infinite_list.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/icons.h"
#include "startup/userdata/mail_info.h"

namespace Tumbleroo::OutGame {

/// The recycled lists of the two kinds of mail, of which one shows at a time.
class uMailList : public Component {
  COMPONENT(uMailList, Component)
  using MailType = OutGame::MailType;

  static const UserMailInfo::MailList& MailOf(MailType type);

  /// Shows that kind from its top.
  void Init(MailType type);
  /// Refills the rows where they are.
  void RefreshData(MailType type);
  void OnUpdateScrollView(Object& row, int index);
  void OnMailTimeEnd(const MailInfo& mail);

 protected:
  void OnCreate() override;

 private:
  InfiniteScrollViewControl& ViewOf(MailType type) const;

  Ref<InfiniteScrollViewControl> giftMailScrollView_, friendMailScrollView_;
  Ref<Object> giftMailListRoot_, friendMailListRoot_;
  MailType curMailType_ = MailType::None;
  int mailCount_ = 0;
};

/// One mail: its icon, text, amount and the time that it has left.
class uMailScrollViewElementBase : public Component {
  COMPONENT(uMailScrollViewElementBase, Component)

  virtual void SetInfo(MailType mailType, int index);
  /// The two largest units.
  virtual std::string GetRemainTimeText(TimeSpan remaining) const;
  void OnClickRecieveItemButton();

 protected:
  void OnFrame() override;

 private:
  Ref<uIcon> icon_;
  Ref<Label> message_, countLabel_, remainTime_;
  std::shared_ptr<MailInfo> curMailInfo_;
};

class uGiftMailScrollViewElement : public uMailScrollViewElementBase {
  COMPONENT(uGiftMailScrollViewElement, uMailScrollViewElementBase)
};

class uFriendMailScrollViewElement : public uMailScrollViewElementBase {
  COMPONENT(uFriendMailScrollViewElement, uMailScrollViewElementBase)
};

/// A badge with the number of mails. Template "features/mail_count".
class uMailCount : public Component {
  COMPONENT(uMailCount, Component)

  void UpdateCount();

 protected:
  void OnBegin() override;

 private:
  Ref<Object> countRoot_;
  Ref<Label> countLabel_;
};

/// The parts of a receipt for a mail; nothing fills them.
class uMailItemRecieveResult : public Component {
  COMPONENT(uMailItemRecieveResult, Component)

  Ref<Label> title_, message_;
  Ref<Sprite> itemIcon_;
};

}  // namespace Tumbleroo::OutGame
