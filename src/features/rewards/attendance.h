#pragma once

#include "engine/animation/curve.h"
#include "engine/text/label.h"
#include "masterdata/records/records.h"
#include "protocol/packets/pages.h"
#include "screens/framework/screen_base.h"
#include "screens/widgets/icons.h"

// The rewards for coming back. The server mails them; these only show them.
namespace Tumbleroo::OutGame {

struct AttendanceEventPopupData : OutGameUIOptionBase {
  explicit AttendanceEventPopupData(cs_attendance_event_info_c reply = {}) : recievedEventInfo_(std::move(reply)) {}

  cs_attendance_event_info_c recievedEventInfo_;
};

/// One day of the attendance calendar.
class LoginRewardEventRewardIcon : public Component {
  COMPONENT(LoginRewardEventRewardIcon, Component)

  /// `received` counts the days attended, today included.
  void Init(int index, const mst_attendance_event& row, int received, int eventType);
  void SetRewardCount(int count);

 protected:
  /// A popup that covers the calendar ends the effect, which must not leave the stamp in the air.
  void OnDeactivate() override;

 private:
  Routine Co_StartTodayRewardEffect();

  Ref<uGoodsIcon> rewardIcon_;
  std::vector<Ref<Label>> rewardCount_;
  Ref<Object> recievedRoot_, notRecievedRoot_, recievedMark_, todayMark_;
  Ref<Sprite> dayIcon_;
  Ref<Label> dayLabel_;
  Curve recievedMarkCurv_;
};

/// The calendar of the running event of 7, 14 or 30 days, on which today is stamped.
class popAttendanceEvent : public uOutGamePopUpUIBase {
  COMPONENT(popAttendanceEvent, uOutGamePopUpUIBase)

  static Ref<popAttendanceEvent> Instance() { return instance_; }

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_AttendanceEvent; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override { CloseAfterTween(*tweenStarter_); }
  void Init();

  /// A developer's switch: builds the calendar again on the next frame.
  bool testEffect_ = false;

 protected:
  void OnCreate() override { instance_ = this; }
  void OnFrame() override;

 private:
  static inline Ref<popAttendanceEvent> instance_;

  Ref<uTweenStarter> tweenStarter_;
  /// The page of each event, from event 1 on, with its days in order below it.
  std::vector<Ref<Object>> rewardListRoot_;
  std::shared_ptr<AttendanceEventPopupData> data_;
};

/// Presents the daily login reward.
class popLoginReward : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popLoginReward, uOutGamePopUpUIAnimationBase)

  static inline Ref<popLoginReward> instance_;

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_LoginReward; }
  void OnOpened(UIOption option) override;
  void Init();

 protected:
  void OnCreate() override;

 private:
  Ref<uGoodsIcon> rewardIcon_;
  Ref<Label> message_, itemName_;
};

/// Shows while the reward for a first login is still to be had. Template "features/first_login_badge".
class uFirstLoginRewardIcon : public Component {
  COMPONENT(uFirstLoginRewardIcon, Component)

 protected:
  void OnActivate() override;

 private:
  Routine Check();

  Ref<Object> iconRoot_;
  RoutineHandle co_;
};

}  // namespace Tumbleroo::OutGame
