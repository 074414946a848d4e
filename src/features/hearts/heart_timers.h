#pragma once

#include "engine/text/label.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The time to the next heart, or why there is nothing to wait for. Template "features/heart_timer".
class uHeartRechargeTimer : public Component {
  COMPONENT(uHeartRechargeTimer, Component)

  void UpdateTimer();

 protected:
  void OnActivate() override;

 private:
  Ref<Label> rechargeTimer_;
};

/// Counts down while stages cost no hearts, and hides otherwise. Template "features/unlimited_heart_mark".
class uUnlimiteHeartTimeMark : public Component {
  COMPONENT(uUnlimiteHeartTimeMark, Component)

  void UpdateMark();

 protected:
  void OnActivate() override;

 private:
  Ref<Object> markObj_;
  Ref<Label> unlimitHeartRemainTime_;
};

}  // namespace Tumbleroo::OutGame
