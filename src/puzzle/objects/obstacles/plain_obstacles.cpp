/*
 * Handles hits on the simple obstacles, covers and tiles. The SubLevel overrides let Base take the
 * levels off first and stop if it refuses the hit; at level zero or below they report the loss
 * through CountDestroyed, which feeds the quests and, where one is named, the mission. HitEffect
 * supplies most of the bursts and sounds. The egg worker adds an idle timer, and the antidote
 * tiles keep their rims in step with their neighbours.
 */
#include "puzzle/objects/obstacles/plain_obstacles.h"

#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/effects/scenery.h"
#include "puzzle/objects/object_support.h"

namespace Tumbleroo::Game {

void HitEffect::Play(Vec2 position) const {
  PlayParticle(burst, position);
  PlayFx(sound);
}

void CountDestroyed(eBlockKind kind, eStageKind mission) {
  // Kinds that belong to no mission pass None and count for quests alone.
  if (mission != eStageKind::None) TheMission().CountDown(mission);
  TheDirector().AddQuestBlock(kind);
}

REGISTER_COMPONENT(DummyHay);

bool DummyHay::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  // A hit that leaves levels standing is accepted but not counted, so an object of several levels
  // counts once, at its end.
  if (level <= 0) CountDestroyed(eBlockKind::Hay, eStageKind::RemoveHay);
  return true;
}

REGISTER_COMPONENT(DummyRocks);

bool DummyRocks::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(eBlockKind::Rocks);
  return true;
}

REGISTER_COMPONENT(DummyColorBox);

void DummyColorBox::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  // Base has to run first, as the colour is read from dummyInfo.
  conditionalIndirectBlockType = dummyInfo.blockType;
}

void DummyColorBox::SetLevel(int level_) {
  constexpr int kIdsPerColor = 10;
  level = level_;
  // The tens carry the colour and the units the level: level 2 with a block type of value 3 gives
  // picture 32. This holds while levels stay below 10.
  const int id = level + kIdsPerColor * static_cast<int>(dummyInfo.blockType);
  // A level without a picture, such as one reached on destruction, keeps the last sprite.
  if (sprite->spriteList.contains(id)) sprite->SetSprite(id);
}

void DummyColorBox::CreateDestroyEffect() {
  Corvane::SceneObjectManager::Spawn<ParticleColorBoxEffect>("Particle", "Particle_ColorBoxEffect", TheDirector().root,
                                                             position())
      .Play(static_cast<int>(dummyInfo.blockType));
  PlayFx("game-wood_break");
}

REGISTER_COMPONENT(DummyEggWorker);

void DummyEggWorker::OnCreate() {
  Base::OnCreate();
  animator = object().Get<Animator>();
}

void DummyEggWorker::SetDummy(const DummyInfo& dummy_info) {
  Base::SetDummy(dummy_info);
  InitWaitAniTime();
}

void DummyEggWorker::InitWaitAniTime() {
  constexpr int kShortestTenths = 10, kLongestTenths = 100;
  // Drawn in tenths of a second, so the wait lies between 1 and 10 seconds; a draw of 37 gives
  // 3.7.
  _waitAniTime = static_cast<float>(Corvane::Util::RandomMinMax(kShortestTenths, kLongestTenths)) / 10;
  _currentWaitAniTime = 0;
}

void DummyEggWorker::OnFrame() {
  // Under a cover both the idle timer and the shake stand still, and the timer later goes on from
  // where it stopped.
  if (linkCell && linkCell->IsCovered()) return;
  _currentWaitAniTime += Time::Delta();
  if (_currentWaitAniTime >= _waitAniTime) {
    animator->Play("Dummy_EggWorker-WaitAni");
    InitWaitAniTime();
  }
  UpdateShake();
}

void DummyEggWorker::SetShakeEffect(bool shake_effect) {
  Base::SetShakeEffect(shake_effect);
  // The animator is off during a shake, so idle animation and shake do not play over each other.
  animator->SetEnabled(!shake_effect);
}

bool DummyEggWorker::SubLevel(int sub_) {
  constexpr Vec2 kFlightScale{1.2f, 1.2f};
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) {
    // The flight brings the mission its count on arrival. That is why CountDestroyed below gets no
    // mission; naming it there would count the rescue twice.
    if (TheMission().Wants(eStageKind::RescueEggWorker)) FlyToMission(0, position(), kFlightScale);
    CountDestroyed(eBlockKind::EggWorker);
  }
  // Plays for each accepted hit, including one that merely cracks the shell.
  HitEffect{"Particle_EggWorkerEffect", "penguin-crack"}.Play(position());
  return true;
}

REGISTER_COMPONENT(DummyPhoenixEgg);
REGISTER_COMPONENT(FrontIce);

bool FrontIce::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(eBlockKind::Ice, eStageKind::RemoveIce);
  return true;
}

REGISTER_COMPONENT(FrontLocked);

bool FrontLocked::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(eBlockKind::Locked);
  return true;
}

REGISTER_COMPONENT(FrontPudding);

void FrontPudding::CreateDestroyEffect() {
  // The burst belongs to hits that leave some pudding; the last level goes without it.
  if (level > 0) HitEffect{"MatchBlockRemoveEffect_Pudding", "pudding"}.Play(position());
}

REGISTER_COMPONENT(BackPoison);

bool BackPoison::SubLevel(int sub_) {
  if (!Base::SubLevel(sub_)) return false;
  if (level <= 0) CountDestroyed(eBlockKind::BackPioson, eStageKind::RemovePoison);
  HitEffect{"Particle_PoisonEffect", "game-mud_break"}.Play(position());
  return true;
}

REGISTER_COMPONENT(BackAntidotes, FIELDS(edgeSprites));

void BackAntidotes::SetBack(const BackInfo& back_info) {
  Base::SetBack(back_info);
  // Here laying the tile is the progress, so the mission counts down on placement and not on
  // removal.
  TheMission().CountDown(eStageKind::SpreadAntidotes);
}

void BackAntidotes::SetLinkCell(Cell* link_cell) {
  Base::SetLinkCell(link_cell);
  // The neighbours are included because a new tile also ends their rims on the shared sides.
  UpdateEdgeSprites(true);
}

void BackAntidotes::UpdateEdgeSprites(bool near_cell_update) {
  if (!linkCell) return;
  // The order of nearCells must match that of edgeSprites, since one index serves both.
  const auto sides = linkCell->nearCells();
  for (size_t side = 0; side < sides.size(); ++side) {
    const Cell* near = sides[side];
    auto* tile = near && !near->IsEmpty() ? dynamic_cast<BackAntidotes*>(near->linkBack.get()) : nullptr;
    // A rim shows where no antidote tile adjoins, which includes the edge of the board and empty
    // cells.
    edgeSprites[side]->object().SetActive(!tile);
    // Passing false stops the update after one step; with true, two adjoining tiles would call
    // each other without end.
    if (tile && near_cell_update) tile->UpdateEdgeSprites(false);
  }
}

REGISTER_COMPONENT(SkinSkunkStun);

void SkinSkunkStun::CreateDestroyEffect() {
  const bool first = skinInfo.type == SkinInfo::Type::SKUNK_STUN1;
  HitEffect{first ? "Particle_SkunkStun1Effect" : "Particle_SkunkStun2Effect", "game-hypnosis_break"}.Play(position());
}

}  // namespace Tumbleroo::Game
