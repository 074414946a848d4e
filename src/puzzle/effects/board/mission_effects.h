#pragma once

#include "engine/animation/particles.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

class DeviceCollector;

/// Carries the picture of something that was collected to the counter that it feeds, which falls when it lands.
class MissionEffectBase : public LiveCounted<MissionEffectBase> {
  COMPONENT(MissionEffectBase, StepEffect)

  virtual void Init(Vec2 start_pos, Vec2 end_pos, Vec2 scale_, float delay);

 protected:
  void RunStep() override;
  /// By default the mission icon's reaction.
  virtual void MoveEnd();
  void ShowPicture(int id);

  Ref<Corvane::MultipleSprite> iconSprite;
  /// Either may be missing.
  Ref<Sprite> shadow;
  Ref<Particles> particleEffect;
  FlightPath path_;

 private:
  enum Step { Flying, Fading };
  void Fly(float t);

  float maxScaleRatio = 1.3f, moveTime = 0.8f, delayTime = 0;
  Vec2 scale;
};

/// To the mission board.
class MaterialMissionEffect : public MissionEffectBase {
  COMPONENT(MaterialMissionEffect, MissionEffectBase)

  using MissionEffectBase::Init;
  /// `type_index` is the material's or the block's type.
  void Init(eStageKind stage_kind, int type_index, Vec2 start_pos, Vec2 end_pos, Vec2 scale_);

 protected:
  void MoveEnd() override;
};

class MaterialRicecakeMissionEffect : public MissionEffectBase {
  COMPONENT(MaterialRicecakeMissionEffect, MissionEffectBase)

  using MissionEffectBase::Init;
  void Init(eStageKind stage_kind, int type_index, Vec2 start_pos, Vec2 end_pos, Vec2 scale_);

 protected:
  void MoveEnd() override;
};

/// To the animal box, animal lock or television that stands at `end_pos`.
class CollectionMissionEffect : public MissionEffectBase {
  COMPONENT(CollectionMissionEffect, MissionEffectBase)

  using MissionEffectBase::Init;
  /// Unless `nShowEffect` is 1 it counts unseen.
  void Init(BlockInfo::Type block_type, Vec2 start_pos, Vec2 end_pos, Vec2 scale_, int nShowEffect);

  /// For a flight to a television, set to its `nIndex` after `Init`.
  int nTelevisionIndex = -1;

 protected:
  void MoveEnd() override;

 private:
  void CountAtTelevision() const;

  BlockInfo::Type blockType = BlockInfo::Type::NONE;
  /// The box or lock that it was sent to.
  Ref<DeviceCollector> device_;
};

}  // namespace Tumbleroo::Game
