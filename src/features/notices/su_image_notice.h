#pragma once

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "screens/framework/screen_base.h"

namespace Tumbleroo::OutGame {

struct ImagePopupDataBase;

/// A server notice that is a picture: an event, a piece of news or an offer.
class suImageNotice : public uOutGameSubUIBase {
  COMPONENT(suImageNotice, uOutGameSubUIBase)

  static Ref<suImageNotice> Instance() { return instance_; }

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_ImageNotice; }
  void OnOpened(UIOption option) override;
  void OnClickClose() override;
  void OnClickNotShowAgainTodayButton();
  void OnClickImage();

 protected:
  void OnCreate() override { instance_ = this; }
  void OnActivate() override;

 private:
  void Init();
  Routine DownloadImage();
  /// Keeps the hot-time countdown current.
  Routine UpdateEventEndTime();

  static inline Ref<suImageNotice> instance_;

  std::shared_ptr<ImagePopupDataBase> data_;
  Ref<uTweenStarter> tweenStarter_;
  Ref<Label> title_;
  Ref<Sprite> image_;
  Ref<Object> objNotShowTodayMark_;
  Ref<Label> time_;
};

/// Shows its button while the season's special offer can be bought, and reopens that offer. Template
/// "features/special_price_button".
class uSpecialPriceNoticeBtn : public Component {
  COMPONENT(uSpecialPriceNoticeBtn, Component)

  void OnClickBtn();

 protected:
  void OnActivate() override { StartRoutine(FollowOffer()); }

 private:
  Routine FollowOffer();

  Ref<Object> btnRoot_;
};

}  // namespace Tumbleroo::OutGame
