/*
 * Runs the objects that lie under poison or ice by polling their cover every frame. A hidden group
 * waits until none of its cells has poison; then the benchmark object collects the find and clears
 * the hiding objects, fronts and skins of the group. The frozen dummies check just their own cell
 * and remove themselves once it is uncovered.
 */
#include "puzzle/objects/obstacles/hidden_objects.h"

#include "engine/scene/register.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {

REGISTER_COMPONENT(HidingUnderPoison);

void HidingUnderPoison::OnFrame() {
  if (!hidingInfo.IsBenchmark()) return;
  std::vector<Cell*> group;
  for (const Point at : hidingInfo.groupCoordList) {
    Cell* cell = TheBoard().CellAt(at);
    if (!cell) continue;
    // One poisoned cell holds back the whole group. Nothing has been changed by then, so the next
    // frame can simply check again.
    if (HasBack(*cell, BackInfo::Type::POISON)) return;
    group.push_back(cell);
  }

  // Collect comes before any removal because it may still read the position and scale of the
  // picture.
  Collect();
  for (const Cell* cell : group) {
    if (cell->linkHiding) cell->linkHiding->Destroy();
    if (cell->linkFront) RemoveCover(*cell->linkFront);
    if (cell->linkSkin) RemoveCover(*cell->linkSkin);
  }
  Destroy();  // A group need not list its own benchmark.
}

REGISTER_COMPONENT(HidingMaterial);

void HidingMaterial::Collect() {
  const Object& picture = sprite->object();
  // The flight depends on the mission, but the quest report below is made either way.
  if (TheMission().Wants(eStageKind::Find)) FlyToMission(0, picture.WorldPosition(), picture.scale);
  TheDirector().AddQuestBlock(hidingInfo.type == HidingInfo::Type::BLUEPRINT ? eBlockKind::HidingMaterial
                                                                             : eBlockKind::None);
}

REGISTER_COMPONENT(HidingCharacterPiece);

void HidingCharacterPiece::SetHiding(const HidingInfo& hiding_info) {
  hidingInfo = hiding_info;
  object().SetActive(true);
}

REGISTER_COMPONENT(DummyMaterial);

void DummyMaterial::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  materialType = TheBoard().stageInfo.missionInfo.materialType;
  // With no material in the mission, the picture is left as it is.
  if (materialType != MaterialType::NONE) sprite->SetSprite(static_cast<int>(materialType));
}

void DummyMaterial::OnFrame() {
  // A dummy without a cell counts as uncovered and is removed too.
  if (linkCell && linkCell->IsCovered()) return;
  if (TheMission().Wants(eStageKind::FindIce)) {
    FlyToMission(static_cast<int>(materialType), position(), sprite->object().scale);
  }
  Destroy();
}

REGISTER_COMPONENT(DummyCharacterPiece);

void DummyCharacterPiece::OnFrame() {
  if (!linkCell || !linkCell->IsCovered()) Destroy();
}

}  // namespace Tumbleroo::Game
