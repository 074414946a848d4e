#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace Tumbleroo::OutGame {

class MapPiece;
class uMapCharacter;
class uStagePathObject;
struct friend_list;

/// A stage's button on the world map, with the dots that lead on from it and the friends who stand on it.
class MapStageInfo : public Component {
  COMPONENT(MapStageInfo, Component)

  /// The button's picture and the colour of its number.
  struct Look {
    const char* sprite;
    Color number;
  };
  /// Grade 0 is not cleared; 1 to 3 are bronze, silver and gold. Any other has no picture.
  static Look GetClearedStageImage(int grade);

  void SetInfo(MapPiece& parentMapPiece, int indexInChapter);
  /// Places the friends, the first time only.
  void Init();
  int ChapterId();

  void UpdateOpenState();
  /// These change the look alone, so that the main menu can show a change at the right moment.
  void UpdateStageImage(bool isOpened);
  void UpdateStageImage_Cleared(int grade) { Show(GetClearedStageImage(grade)); }
  void OnClickBtn();

  /// Picks anew which of the friends whose furthest stage this is are shown.
  void InitStageFriendMapCharacter();
  /// The player on their last opened stage; elsewhere the first friend, or null.
  uMapCharacter* GetCenterCharacter() const;
  void ExpandStageFriend();
  void ContractStageFriend();
  /// The picked friends, by their position among the stage's friends.
  const auto& DicResultStageFriendInfo() const { return dicResultStageFriendInfo_; }
  /// Their figures, in the order of picking.
  const auto& DicCreatedStageFriendCharacter() const { return dicCreatedStageFriendCharacter_; }

  Ref<Object> stagePathRoot;
  Ref<MapPiece> parentMapPiece_;
  int stageId = 0, stageIndexInChapter = 0;
  std::vector<Ref<uStagePathObject>> stagePathObjectList;
  bool stageOpened_ = false;
  /// The main menu's record that it has spread the friends out.
  bool isStageFriendExpanded_ = false;

 private:
  void Show(const Look& look);
  bool IsLastOpenedStage() const;
  void RemoveFriends();
  void CreateFriendCharacter(const friend_list& info, bool visible);

  Ref<Label> stageNum_;
  Ref<Sprite> stageBtnImg_;
  int chapterId = 0;
  bool isInited_ = false;
  std::map<int, std::shared_ptr<friend_list>> dicResultStageFriendInfo_;
  std::vector<Ref<uMapCharacter>> dicCreatedStageFriendCharacter_;
};

/// Something on the map that belongs to a stage.
class StageAttachment : public Component {
  COMPONENT(StageAttachment, Component)

  void SetParentStage(MapStageInfo* stage) { parentStage_ = stage; }
  MapStageInfo* GetParentStage() const { return parentStage_; }

 private:
  Ref<MapStageInfo> parentStage_;
};

/// One dot of the path from a stage to the next.
class uStagePathObject : public StageAttachment {
  COMPONENT(uStagePathObject, StageAttachment)
};

// Marks and widgets for laying a map out; the game's own pieces carry none of them.

/// Where a quest's figure stands beside a stage.
class uStageQuestNPCPosition : public StageAttachment {
  COMPONENT(uStageQuestNPCPosition, StageAttachment)
};

class uStagePath : public Component {
  COMPONENT(uStagePath, Component)

  void OnStagePathObjectChanged() {}

  std::vector<Ref<uStagePathObject>> stagePathObjectList;
};

class uStageList : public Component {
  COMPONENT(uStageList, Component)
};

/// One goal of a stage: a count, hidden when it is not positive, beside an empty icon.
class uStageMissionDetailSlot : public Component {
  COMPONENT(uStageMissionDetailSlot, Component)

  void SetMissionInfo(int blockType, int count);
  static std::string GetBlockSpriteName(int /*blockType*/) { return ""; }

  Ref<Sprite> icon_;
  Ref<Label> count_;
};

}  // namespace Tumbleroo::OutGame
