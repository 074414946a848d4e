#pragma once

#include "engine/text/label.h"
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

class MissionIcon;

/// Shows the stage's mission and holds what is left of it. The board's objects and the mission flights count it down.
class MissionBoard : public Component {
  COMPONENT(MissionBoard, Component)

  struct MissionBoardInfo {
    eStageKind stageKind = eStageKind::None;
    /// The kind of the thing that is counted.
    eBlockKind blockKind = eBlockKind::None;
    MaterialType materialType = MaterialType::NONE;
    int remainCount = 0;
  };

  Ref<MissionIcon> missionIcon;
  Ref<Label> stageText;
  MissionBoardInfo missionBoardInfo;

  void SetMissionBoard(const MissionInfo& mission);
  void SetMissionIcon();

  /// The mission is of that kind and not yet done.
  bool Wants(eStageKind kind) const { return missionBoardInfo.stageKind == kind && missionBoardInfo.remainCount > 0; }
  /// Counts one thing down, if it `Wants` it.
  void CountDown(eStageKind kind) { missionBoardInfo.remainCount -= Wants(kind); }
  /// Where the mission flights end.
  Vec2 IconPosition() const;

 protected:
  void OnBegin() override;
};

}  // namespace Tumbleroo::Game
