#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "foundation/widgets/sprite_switch.h"
#include "masterdata/records/records.h"

namespace Tumbleroo::OutGame {

/// The sign of what a building lacks.
class uRestoreStateIcon : public Component {
  COMPONENT(uRestoreStateIcon, Component)
  NESTED_ENUM(State, LACK_MATERIAL, LACK_GOLD_MEDAL, BUILD_COMPLETE);

  void SetState(State state);

 private:
  Ref<Object> lackMaterial, lackGoldMedal, buildComplete;
};

/// What is laid over every building: its site, its builders, its count and its reward mark.
class uRestorableMapBuildingUI : public Component {
  COMPONENT(uRestorableMapBuildingUI, Component)

  struct UISetting {
    Ref<Sprite> buildProgressImg_;
    Ref<Label> resourceCountLabel_;
    std::vector<Ref<Widget>> builderObjList_;
    /// The dust of a building step.
    Ref<WidgetSpriteAnimation> buildEffect_;
    Ref<uRestoreStateIcon> restoreStateIcon_;
    Ref<Object> noCompleteUIRoot_, getRewardIcon_;
    RECORD(UISetting, buildProgressImg_, resourceCountLabel_, builderObjList_, buildEffect_, restoreStateIcon_,
           noCompleteUIRoot_, getRewardIcon_);
  };

  UISetting uiSetting_;
};

/// A village building on the map. Its object's name, "Build_03-b", says which: the second of chapter 3.
class uRestorableMapBuilding : public Component {
  COMPONENT(uRestorableMapBuilding, Component)

  /// The id of its row of mst_village_restore; 0 when there is none.
  int TableId_() const;
  Ref<Object> BuildingRoot_() const { return buildingRoot_; }

  /// For the map piece, once it has placed the building.
  void InitInfo();
  /// Counts and draws anew; if asked, without the gain of the stage just played, which its effect will then add.
  void UpdateInfo(bool beforeMapBuildEffect);
  void UpdateBuildingState(bool beforeBuildEffect) { UpdateInfo(beforeBuildEffect); }
  /// `buildingGrade` is the number of materials.
  void SetBuildingImage(int buildingGrade, int goldMedalCount);
  static Image LoadBulidProgressTexture(int gotResourceCOunt);

  /// Plays the gain of the stage just played, and closes the restoration effect's screen.
  void ProgressBuildingEffect(std::function<void()> onEffectEnd);
  void OnGetRewardComplete();
  void OnClickBuilding();
  void InitBuildingCompleteParticleTime();

  /// The finished building's picture.
  Ref<Object> buildingRoot_;
  /// It has been shown complete on the main menu.
  bool isBuildingComplete = false;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void CreateUIObject();
  void CreateBuildingCompleteParticle();
  bool IsComplete(int materials, int medals) const;
  /// Shows the count of what is lacking: materials first, then medals.
  void ShowLack(int materials, int medals);
  void ShowComplete();
  Routine Co_ProgressBuildingEffect(std::function<void()> onEffectEnd);
  Routine BuildStep(int materials, int medals);
  Routine BringInBuilders();

  mutable int tableId_ = 0;
  mst_village_restore tableInfo_;
  /// What was earned before the stage just played, and by it.
  int alreadyGotResourceCount_ = 0, alreadyGotMedal_ = 0;
  int newGotResourceCount_ = 0, newGotGoldMedal_ = 0;
  uRestorableMapBuildingUI::UISetting uiSetting_;
  Ref<uRestorableMapBuildingUI> ui_;
  Ref<Object> _buildingCompletedParticle;
  float _buildingCompletedParticleTime = 0;
  Vec2 ColliderPos_{0, -10}, ColliderSize_{280, 250};
};

/// Puts a still copy of the finished building's picture under `parent`. Null when the building has no template.
Object* MakeBuildingPicture(const mst_village_restore& row, Object& parent);

}  // namespace Tumbleroo::OutGame
