#pragma once

#include <map>

#include "engine/animation/curve.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/layout.h"
#include "foundation/widgets/sprite_switch.h"
#include "screens/framework/input_hold.h"
#include "screens/framework/open_options.h"
#include "screens/widgets/tween_starter.h"

namespace Tumbleroo::OutGame {

/// One of a building's stages: its material, its gold medal and a button to play it.
class uBuildingRestoreStateElement : public Component {
  COMPONENT(uBuildingRestoreStateElement, Component)

  /// A picture that is stamped into its place.
  struct EffectInfo {
    Ref<Object> effectRoot_;
    Ref<Sprite> img_;
    Ref<WidgetSpriteAnimation> starEffect_;
    float imageGoalScaleRate_ = 1;
    RECORD(EffectInfo, effectRoot_, img_, starEffect_, imageGoalScaleRate_);
  };

  void Init(const std::string& resourceImgName, int stageId, bool isGotResource, bool isGotGoldMedal,
            bool enable_stage_btn);
  void StartRestoreEffect(bool isShowGoldMedalGetEffect, bool isShowResourceGetEffect,
                          std::function<void()> eventRestoreEffectEnd);
  void OnClickGoStageButton();

 private:
  Routine Co_StartRestoreEffect(bool medal, bool resource, std::function<void()> onEnd);
  Routine Stamp(EffectInfo effect);

  Ref<Label> stageNumLabel_;
  Ref<Sprite> resourceImg_, medalImg_, stageBtnImg_;
  Ref<Object> buttonBlocker_;
  EffectInfo resourceEffectInfo_, goldMedalEffectInfo_;
  float fadeInEffectDuration_ = 0.5f, scaleDonwEffectDuration_ = 0.5f;
  Curve scaleDonwEffectCurve_;
  int stageId_ = 0;
};

/// One building: what its stages have brought, and its reward.
class suBuildingRestoreInfoPopup : public uOutGameSubUIBase {
  COMPONENT(suBuildingRestoreInfoPopup, uOutGameSubUIBase)

  eOutGameSubUIType GetUIType() const override { return eOutGameSubUIType::SU_BuildingRestoreInfoPopup; }
  void OnOpened(UIOption option) override;
  void OnClosed(UIOption option) override;

  void OnClickClose() override;
  void OnClickConfirmButton();
  void OnClickLeftButton() { Step(-1); }
  void OnClickRightButton() { Step(1); }
  void OnClickRewardGetButton();
  void OnClickRewardIcon();

  /// For developers: replays the gain of the stage just cleared.
  bool testRestoreEffect_ = false;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override { openingHold_.Release(); }

 private:
  using Action = std::function<void()>;

  void Init(const BuildingRestoreInfoPopupUIOpenOption& option, const mst_village_restore& row);
  void InitButton(bool isInitForEffect);
  void InitScrollView(bool enablePlayBtn);
  /// Sizes the well of stages to the rows that it holds.
  void FitStageRows();
  void PaintBuilding(bool finished);
  Routine StartBuildCompleteEffect();
  void StartRestoreEffect();
  void Step(int direction);
  /// Runs `onEnd` once the chapter's stage records are held: at once, or after fetching them.
  void CheckAndRequestNoRecievedChapterInfo(int curChapterId, Action onEnd, Action onError = nullptr);
  void OnRewardClaimed(const mst_village_restore& row, const cs_village_reward_req_c& reply);
  void CheckAndShowVillageRestoreRewardPopup(const cs_village_reward_req_c& reply, Action onCloseAll);
  Routine FinishClosing();

  Ref<uTweenStarter> tweenStarter_;
  /// All that depends on the building.
  Ref<Object> content_;
  Ref<Object> buildingObjRoot_, buildingObj_;
  Ref<Label> locationLabel_;
  Ref<Grid> elementRootGrid_;
  Ref<Sprite> rewardIcon_;
  Ref<Object> rewardCompleteBtn_, rewardGetBtn_, rewardGetBtnBlocker_, confirmBtn_;
  /// The burst that completes the building, what follows it, and the lasting shine of a finished building.
  Ref<WidgetSpriteAnimation> buildingRestoreEffect_;
  Ref<Object> buildCompleteEffect_, buildEffect_;

  mst_village_restore tableInfo_;
  std::map<int, Ref<uBuildingRestoreStateElement>> createdElementTable_;
  /// The heights of the well and the dialog, and the places of what lies around the well, as the template has them.
  float designedWellHeight_ = 0, designedDialogHeight_ = 0;
  std::vector<std::pair<Ref<Object>, Vec2>> designedPlaces_;
  /// The `onEndDel` of its openings. They run once, whichever way it ends.
  Event<> endActions_;
  InputHold openingHold_;
  bool closing_ = false;
};

/// Says what a building's reward is, when that is not a puzzle piece.
class popBuildingRewardDesc : public uOutGamePopUpUIAnimationBase {
  COMPONENT(popBuildingRewardDesc, uOutGamePopUpUIAnimationBase)

  eOutGamePopUpUIType GetUIType() const override { return eOutGamePopUpUIType::POP_BuildingRewardDesc; }
};

}  // namespace Tumbleroo::OutGame
