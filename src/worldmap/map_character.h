#pragma once

#include <functional>
#include <vector>

#include "engine/animation/curve.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "foundation/prelude.h"

namespace engine {
class Image;
class Label;
class Sprite;
}  // namespace engine

namespace Tumbleroo::OutGame {

class MapStageInfo;

/// The player or a friend on the world map: a figure under its owner's picture, which now and then says a line.
class uMapCharacter : public Component {
  COMPONENT(uMapCharacter, Component)

  using EventMove = std::function<void(Vec2 previous, Vec2 current)>;
  using SlideEnd = std::function<void(uMapCharacter&)>;

  /// Does nothing for a character id below 1.
  void Init(int ownerPlayerUniqueID, int characterID, const std::string& idpid, const std::string& picurl,
            int sortingOrder);
  void RefreshCharacter(int characterID);
  void SetPicTexcture(const Image& texture);

  /// A negative `lookDir` is left, a positive one right, and 0 keeps the facing.
  void TeleporToStage(MapStageInfo& stageInfo, float lookDir);
  /// Faces the way that the path goes on. The stage's button must be shown.
  void TeleportToStage_ByStageId(int goalStageId);
  void UpdateLookDirection(float lookDir);
  /// After `delay`, walks from `start` along the dots of `pathOwner` to `end`.
  void StartMove(MapStageInfo& pathOwner, Object& start, Object& end, float delay, EventMove onMove,
                 std::function<void()> onMoveEnd);
  void MoveNow();

  // Friends who share the stage.
  Vec2 GetFriendCharExpandPos(int posIndex) const { return stageFriendSidePosList_.at(posIndex); }
  void SlideToPos(Vec2 toPos, SlideEnd onEnd = nullptr);
  void SetActiveFriendPictureRoot(bool isActive) { friendPicutreRoot_->SetActive(isActive); }
  void TurnOnOtherStageFriendPicture(int count);
  void OnClickPlayerPicture();

  void InitAndStartDialogue();
  void StartDialogue();
  const std::vector<std::string>& DialogueTexts() const { return dialogueTextList_; }

  int OwnerPlayerUniqueID() const { return ownerPlayerUniqueID_; }
  int CurCreatedCharID() const { return curCreatedCharID_; }
  bool IsInit() const { return isInit_; }

  /// What is placed on a stage and walks.
  Ref<Object> transCharPos_;
  Ref<MapStageInfo> standingStageInfo_;
  /// With whether it is shown now.
  Event<bool> enableStateChange;
  /// No picture is on its way.
  bool IsWWWImageEnd = true;

 protected:
  void OnActivate() override;
  void OnDeactivate() override { enableStateChange(false); }
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  std::vector<Vec2> MakeStagePath() const;
  void EndMove();
  Routine Co_Slide(Vec2 toPos, SlideEnd onEnd);
  void InitDialogueTextList();
  const std::string& GetRandomDialogueText();
  Routine Co_StartDialogue();

  Ref<Object> transCharDir_, charSkeletonRoot_, friendPicutreRoot_, dialogueRoot_;
  Ref<Sprite> userPic_;
  Ref<Label> dialogueLabel_;
  std::vector<Vec2> stageFriendSidePosList_;
  std::vector<Ref<Object>> otherStageFriendPictureList_;
  /// Of a walk, in seconds; and the share of the path covered at each share of that.
  float duration_ = 0.3f;
  Curve speedCurve_;

  Ref<Object> charSkeletonObj_;
  int ownerPlayerUniqueID_ = 0, curCreatedCharID_ = 0, sortingOrder_ = 0;
  std::string cachedIdpID;
  bool isInit_ = false;

  bool moving = false;
  double startTime_ = 0;
  Ref<MapStageInfo> mapStageInfoToNext_;
  Ref<Object> curPlayedStage_, lastOpenedStage_;
  EventMove onMove_;
  std::function<void()> onMoveEnd_;

  std::vector<std::string> dialogueTextList_;
  int preRandomDialogueIndex_ = -1;
  RoutineHandle co_dialogue_, slide_;
};

/// Marks the parent of the picture over a map character.
class uMapCharacterPicture : public Component {
  COMPONENT(uMapCharacterPicture, Component)
};

}  // namespace Tumbleroo::OutGame
