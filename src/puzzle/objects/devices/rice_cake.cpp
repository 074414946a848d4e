/*
 * Lays a cake over a run of cells in one row and shortens it by a cell for each point of damage
 * until it is deleted. Place spawns it, clears the blocks under it and links it. Hits only add to
 * nDemage; DemageRiceCake and OnShrunk then take turns, with one tween for each point, until no
 * damage waits or nHP reaches 0. lLinckedCell, nHP and the linked length have to shrink in step.
 */
#include "puzzle/objects/devices/rice_cake.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/effects/board/mission_effects.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {
namespace {

constexpr float kShowDelaySeconds = 0.1f, kShrinkSeconds = 0.5f;
constexpr Vec2 kFlightScale{1.2f, 1.2f};

}  // namespace

REGISTER_COMPONENT(DummyRiceCake, FIELDS(objRiceCake, block2, tail));

DummyRiceCake& DummyRiceCake::Place(Cell& cell, const DummyInfo& dummy_info) {
  auto& cake = Corvane::SceneObjectManager::Spawn<DummyRiceCake>("Object", "Dummy_RiceCake", TheBoard().blockRoot,
                                                                 cell.position());
  cake.SetDummyRiceCake(dummy_info, &cell);
  for (const Cell* covered : cake.lLinckedCell) {
    if (covered->linkBlock) covered->linkBlock->Destroy();
  }
  // nHP is one less than the number of cells, so nHP + 1 is the length to link.
  cell.SetLinkDummy(&cake, true, dummy_info.eDirection, cake.nHP + 1);
  TheBoard().lRiceCakes.push_back(&cake);
  return cake;
}

void DummyRiceCake::SetDummyRiceCake(const DummyInfo& dummy_info, Cell* cell) {
  SetDummy(dummy_info);
  objRiceCake->SetActive(false);
  bIsDemage = bIsSpecial = false;
  nDemage = 0;

  // It is drawn reaching to the left.
  const int step = dummyInfo.eDirection == DummyInfo::Direction::LEFT ? -1 : 1;
  object().scale.x = static_cast<float>(-step);
  lLinckedCell = {cell};
  for (int i = 1; i < dummyInfo.nLength; ++i) {
    if (Cell* covered = cell->GetNearCell(i * step, 0)) lLinckedCell.push_back(covered);
  }
  // With nLength 4 and all cells present there are 4 cells, nHP is 3 and nScaleX is 2, which puts
  // the tail three cells away. Cells that GetNearCell doesn't find add no hit points.
  nHP = static_cast<int>(lLinckedCell.size()) - 1;
  nScaleX = nHP - 1;
  SetSize();
  CallAfter(kShowDelaySeconds, [this] { ShowRiceCake(); });
}

void DummyRiceCake::SetSize() {
  nScaleX = std::max(nScaleX, 0);
  block2->scale = Vec2(nScaleX, 1);
}

void DummyRiceCake::OnLateFrame() { tail->position.x = -(block2->scale.x + 1) * Define::VALUE::CELL_SIZE; }

void DummyRiceCake::GetDemage(int nSub, DestroyType destroy_type) {
  // Normal hits all count. Of the special ones only the first does, until bIsSpecial is cleared
  // when the waiting damage runs out.
  if (destroy_type == DestroyType::NORMAL || !std::exchange(bIsSpecial, true)) SubLevel(nSub);
}

bool DummyRiceCake::SubLevel(int sub_) {
  Log::Info("Get RiceCake Demage = {0}", sub_);
  nDemage += sub_;
  object().Require<Animator>().Play("block_35_attack");
  PlayFx("heart-demage");
  // A shrink under way picks up the added damage when it ends; starting another here would run two
  // tweens on block2 at once.
  if (!bIsDemage) DemageRiceCake();
  return false;
}

void DummyRiceCake::CreateDestroyEffect() {
  if (level > 0) PlayParticle("02_heart_zunk", position());
}

void DummyRiceCake::DemageRiceCake() {
  bIsDemage = nDemage > 0;
  if (!bIsDemage) {
    bIsSpecial = false;
    return ResumeMatching();
  }
  --nDemage;
  --nHP;
  nScaleX = std::max(nScaleX - 1, 0);
  Tween::Scale(*block2, Vec2(nScaleX, 1), kShrinkSeconds).SetEase(Ease::Linear).OnComplete([this] { OnShrunk(); });
}

void DummyRiceCake::OnShrunk() {
  if (!linkCell) return;  // A boss has crushed it meanwhile.
  ResumeMatching();
  SetSize();
  // The middle is already at 0 when nHP is 1, so the last point of damage takes away the two
  // remaining cells together.
  if (nHP <= 0) return DeleteRiceCake();
  RemoveRiceCakeLink();
  DemageRiceCake();
}

void DummyRiceCake::RemoveRiceCakeLink() {
  PreLinkCell = linkCell;
  lLinckedCell.back()->SetLinkDummy(nullptr);
  lLinckedCell.pop_back();
  PreLinkCell->SetLinkDummy(this, true, dummyInfo.eDirection, nHP + 1);
}

void DummyRiceCake::DeleteRiceCake() {
  for (Cell* cell : std::exchange(lLinckedCell, {})) cell->SetLinkDummy(nullptr);
  Unlist(TheBoard().lRiceCakes, this);
  Destroy(true);
  TheDirector().AddQuestBlock(eBlockKind::RiceCake);
  SpawnEffect<MaterialRicecakeMissionEffect>("MaterialRicecakeMissionEffect", position())
      .Init(TheMission().missionBoardInfo.stageKind, 0, position(), TheMission().IconPosition(), kFlightScale);
}

}  // namespace Tumbleroo::Game
