/*
 * Flies the picture of a collected thing along a four-point path to its counter, which changes on
 * landing and not at launch. `Init` fixes the path and activates the object. `RunStep` then uses
 * up the delay, passes the elapsed share of the flight to `Fly`, and at the end calls the virtual
 * `MoveEnd` once before it waits for the particles to die. The derived effects choose the picture
 * in their own `Init` and the counting rule in `MoveEnd`.
 */
#include "puzzle/effects/board/mission_effects.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/hud/displays.h"
#include "puzzle/objects/devices/collectors.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;

constexpr Vec2 kShadowAtRest{0, -5};

/// The pictures of the things that fly with a trail.
const std::map<eStageKind, int> kTrailingPictures = {{eStageKind::Television, 909},     {eStageKind::Amp, 910},
                                                     {eStageKind::HeartBank, 911},      {eStageKind::NosheeBag, 905},
                                                     {eStageKind::RemoveRiceCake, 907}, {eStageKind::Random_Dice, 912}};

MissionBoard::MissionBoardInfo& Mission() { return GameManager::I()->missionBoard->missionBoardInfo; }

}  // namespace

REGISTER_COMPONENT(MissionEffectBase, FIELDS(iconSprite, shadow, particleEffect, maxScaleRatio, moveTime));

// The outer two points are offset at random, so flights between the same places differ. A start
// left of the camera and above the end gives offsets of 0 to 2000 in x and -2000 to -1000 in y.
void MissionEffectBase::Init(Vec2 start_pos, Vec2 end_pos, Vec2 scale_, float delay) {
  constexpr float kLean = 2000;
  const float sideways = start_pos.x < CameraX() ? kLean : -kLean, upward = start_pos.y > end_pos.y ? -kLean : kLean;
  const auto lean = [&] { return Vec2{Util::RandomMinMax(sideways, 0.0f), Util::RandomMinMax(upward / 2, upward)}; };
  path_ = {start_pos + lean(), start_pos, end_pos, end_pos + lean()};
  object().scale = scale = scale_;
  delayTime = delay;
  SetStep(Flying);
  object().SetWorldPosition(start_pos);
  if (shadow) shadow->object().position = kShadowAtRest;
  object().SetActive(true);
  PlayFx("mission-collect");
}

void MissionEffectBase::ShowPicture(int id) {
  iconSprite->SetSprite(id);
  if (shadow) shadow->sprite = iconSprite->spriteRenderer->sprite;
}

// The position starts slowly: at t = 0.5 it is only (0.25 + 0.125) / 2 = 0.19 of the way. With a
// `maxScaleRatio` of 1.3 the picture grows to 1.3 by t = 0.7, holds until 0.9 and then shrinks to
// 0.5. The shadow's offset follows, from 20 at growth 1 to 24.5 at 1.3.
void MissionEffectBase::Fly(float t) {
  constexpr float kGrownAt = 0.7f, kShrinkFrom = 0.9f, kShadowPerGrowth = 15;
  object().SetWorldPosition(path_.At((t * t + t * t * t) / 2));
  const float growth = t < kShrinkFrom ? Lerp(1.0f, maxScaleRatio, Clamp01(t / kGrownAt))
                                       : Lerp(maxScaleRatio, 0.5f, (t - kShrinkFrom) / (1 - kShrinkFrom));
  object().scale = scale * growth;
  if (shadow) shadow->object().position = Vec2(1, -1) * (growth * kShadowPerGrowth + 5);
}

void MissionEffectBase::RunStep() {
  if (_step == Fading) {
    if (!particleEffect || !particleEffect->IsAlive()) Finish();
  } else if (delayTime > 0) {
    // Waiting time is taken out of `_stepTime`, so the flight still begins near t = 0 once the
    // delay is used up.
    delayTime -= std::exchange(_stepTime, 0);
  } else if (_stepTime < moveTime) {
    Fly(_stepTime / moveTime);
  } else {
    // `Fly` never gets t = 1, so the end is set exactly here. Zero scale hides the picture while
    // its particles fade, and the new step keeps `MoveEnd` from running twice.
    object().SetWorldPosition(path_.end);
    object().scale = {};
    if (particleEffect) particleEffect->Stop();
    SetStep(Fading);
    PlayParticle("Particle_MissionEffect", path_.end);
    MoveEnd();
  }
}

void MissionEffectBase::MoveEnd() {
  Object& icon = GameManager::I()->missionBoard->missionIcon->iconSprite->object();
  // A tween that is already running is left alone, so quick landings don't pile up on the icon's
  // scale.
  if (!Tween::IsRunning(icon)) Tween::PunchScale(icon, Vec2(0.2f), 0.5f, 6, 0.5f).SetEase(Ease::OutCubic);
  PlayFx("mission-countup");
}

REGISTER_COMPONENT(MaterialMissionEffect);

void MaterialMissionEffect::Init(eStageKind stage_kind, int type_index, Vec2 start_pos, Vec2 end_pos, Vec2 scale_) {
  constexpr int kFirstColorPicture = 900;
  Init(start_pos, end_pos, scale_, 0);
  if (const auto trailing = kTrailingPictures.find(stage_kind); trailing != kTrailingPictures.end()) {
    ShowPicture(trailing->second);
    animator->Play("FindMaterial");
    return particleEffect->Play();
  }
  if (stage_kind == eStageKind::Collection) {
    ShowPicture(kFirstColorPicture + type_index);
  } else if (stage_kind == eStageKind::Find || stage_kind == eStageKind::RescueEggWorker) {
    ShowPicture(*MissionPictureId(stage_kind, MaterialType::NONE));
  } else {
    ShowPicture(type_index);
  }
  if (stage_kind == eStageKind::RescueEggWorker) {
    animator->Play("EggWorker");
    PlayFx("penguin-out");
  }
  SpawnEffect("FindMaterialEffect", start_pos);
}

void MaterialMissionEffect::MoveEnd() {
  // The check keeps surplus flights from driving the count below zero.
  if (Mission().remainCount > 0) --Mission().remainCount;
  MissionEffectBase::MoveEnd();
}

REGISTER_COMPONENT(MaterialRicecakeMissionEffect);

void MaterialRicecakeMissionEffect::Init(eStageKind /*stage_kind*/, int /*type_index*/, Vec2 start_pos, Vec2 end_pos,
                                         Vec2 scale_) {
  Init(start_pos, end_pos, scale_, 0);
  PlayFx("penguin-out");
}

void MaterialRicecakeMissionEffect::MoveEnd() {
  using enum GameManager::State;
  // Taken from the size of the list and not counted down, so several landings in any order end on
  // the same number.
  if (Mission().stageKind == eStageKind::RemoveRiceCake)
    Mission().remainCount = static_cast<int>(GameStageManager::I()->lRiceCakes.size());
  PlayFx("heart-get");
  // A stage that is already won or lost must not be put back into play.
  if (GameManager& director = *GameManager::I(); director.state != SUCCESS && director.state != FAIL)
    director.SetState(MATCH);
  MissionEffectBase::MoveEnd();
}

REGISTER_COMPONENT(CollectionMissionEffect);

void CollectionMissionEffect::Init(BlockInfo::Type block_type, Vec2 start_pos, Vec2 end_pos, Vec2 scale_,
                                   int nShowEffect) {
  Init(start_pos, end_pos, scale_, 0);
  blockType = block_type;
  nTelevisionIndex = -1;
  const Cell* cell = GameStageManager::I()->GetCell(end_pos);
  device_ = cell ? dynamic_cast<DeviceCollector*>(cell->linkDevice.get()) : nullptr;
  ShowPicture(static_cast<int>(block_type));
  // Only the parts are switched off. The object stays active, so an unseen flight takes its usual
  // time and still counts on landing.
  for (Object* part : {&iconSprite->object(), &shadow->object(), &particleEffect->object()})
    part->SetActive(nShowEffect == 1);
}

void CollectionMissionEffect::CountAtTelevision() const {
  for (DeviceTelevision* television : std::vector(GameStageManager::I()->lTelevision)) {
    if (!television || television->nIndex != nTelevisionIndex) continue;
    const DeviceInfo& info = television->deviceInfo;
    // The index in `deviceInfo` picks the colour that is wanted now. A flight of another colour,
    // or one that lands after the list is used up, changes nothing.
    if (info.nTelevisionIndex >= std::ssize(info.lBlockType) || info.lBlockType[info.nTelevisionIndex] != blockType)
      return;
    if (television->remainCount > 0) television->AddRemainCount(-1);
    if (!television->bIsTVEnd) television->object().Require<Animator>().Play("TV_Off_ani");
    return;
  }
}

// The base version isn't called, so the mission icon doesn't react. A television index takes
// precedence over the device found at `end_pos`; with neither, just the sound plays.
void CollectionMissionEffect::MoveEnd() {
  if (nTelevisionIndex >= 0) {
    CountAtTelevision();
  } else if (device_) {
    if (device_->remainCount > 0) device_->AddRemainCount(-1);
    if (!Tween::IsRunning(device_->object())) Tween::PunchScale(device_->object(), {0, 0.5f}, 0.3f, 6, 0.3f);
  }
  PlayFx("animal-collect");
}

}  // namespace Tumbleroo::Game
