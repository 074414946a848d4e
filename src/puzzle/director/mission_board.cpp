/*
 * Copies a mission into the board's own record, which the icon is then set up from, so
 * SetMissionBoard has to come before SetMissionIcon.
 */
#include "puzzle/director/mission_board.h"

#include "engine/scene/register.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/hud/displays.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(MissionBoard, FIELDS(missionIcon, stageText));

void MissionBoard::OnBegin() { stageText->text = std::to_string(GameManager::I()->stageId); }

void MissionBoard::SetMissionBoard(const MissionInfo& mission) {
  missionBoardInfo.stageKind = mission.stageKind();
  missionBoardInfo.blockKind = MissionInfo::GetBlockKind(mission.missioinType);
  missionBoardInfo.materialType = mission.materialType;
  // Adds to what is left instead of replacing it: 5 left and a goal of 10 give 15.
  missionBoardInfo.remainCount += mission.goalValue;
}

void MissionBoard::SetMissionIcon() { missionIcon->Init(missionBoardInfo); }

Vec2 MissionBoard::IconPosition() const { return missionIcon->iconSprite->object().WorldPosition(); }

}  // namespace Tumbleroo::Game
