#pragma once

#include "engine/animation/curve.h"
#include "engine/render/sprite.h"
#include "foundation/widgets/sprite_switch.h"
#include "screens/figures/draw_figures.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/open_options.h"

// The village's full-screen effects. Each starts when it is opened, and closes itself.
namespace Tumbleroo::OutGame {

/// Flies the material and the gold medal just won into their building, or lets the building play its progress.
class suBuildingRestoreEffect : public uOutGameSubUIBase {
  COMPONENT(suBuildingRestoreEffect, uOutGameSubUIBase)

  /// One flight.
  struct RestoreEffectInfo {
    Ref<Object> positionRoot_, scaleRoot_, imgRoot_;
    Ref<WidgetSpriteAnimation> completeEffect_;
    RECORD(RestoreEffectInfo, positionRoot_, scaleRoot_, imgRoot_, completeEffect_);
  };

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_BuildingRestoreEffect; }
  void OnOpened(UIOption option) override;

  /// For developers: starts it again.
  bool testEffect_ = false;

 protected:
  void OnFrame() override;
  void OnDeactivate() override { hold_.Release(); }

 private:
  void Init();
  void Park(const RestoreEffectInfo& flight, bool used);
  void ShowMaterial(const uRestorableMapBuilding& building);
  Routine Co_StartEffect(Vec2 building, bool material, bool medal);
  Routine Co_StartGetEffect(RestoreEffectInfo info, Vec2 building);
  void OnAllEffectEnd();

  Ref<Sprite> resourceImg_;
  RestoreEffectInfo resourceEffect_, goldMedalEffect_;
  Ref<Object> notUseForEffectRoot_, useForEffectRoot_;
  Curve moveCurve_;
  InputHold hold_;
};

/// A flash over a finished building.
class suBuildingRestoreCompleteEffect : public uOutGameSubUIBase {
  COMPONENT(suBuildingRestoreCompleteEffect, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_BuildingRestoreCompleteEffect; }
  void OnOpened(UIOption option) override;

 private:
  Routine Play(std::shared_ptr<BuildingRestoreCompleteEffectUIOpenOption> option);
  Routine Flash(mst_village_restore row);

  Ref<Object> buildingObjRoot_;
  Ref<Panel> fadeInOutRoot_;
  float fadeInDuration_ = 0.2f;
};

/// A chest opens, and under a white flash the caller shows what was in it.
class suChestOpenEffect : public uOutGameSubUIBase {
  COMPONENT(suChestOpenEffect, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_ChestOpenEffect; }
  void OnOpened(UIOption option) override;

  /// For developers: starts it with an action that only logs.
  bool test_ = false;

 protected:
  void OnFrame() override;

 private:
  Routine StartEffect();
  Routine Flash();
  Routine FadeWhite(float from, float to);

  Ref<UITreasureBox> chest_;
  Ref<Sprite> whiteBlinder_;
  Ref<Object> chestEffectRoot_, confettiEffect_;
  Curve whiteBlinderFadeInOutEffectCurve_;
  float whiteBlinderEffectDelay_ = 0.25f, whiteBlinderFadeInOutDuration_ = 0.25f;
};

}  // namespace Tumbleroo::OutGame
