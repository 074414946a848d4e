#pragma once

#include <array>
#include <string>

#include "engine/animation/animator.h"
#include "puzzle/objects/object_base.h"

// The obstacles, covers and tiles that do nothing but take hits.
namespace Tumbleroo::Game {

/// What a hit looks and sounds like: a template of the pool's group "Particle", and a clip of the group "FX".
struct HitEffect {
  std::string_view burst, sound;

  void Play(Vec2 position) const;
};

/// Counts a destroyed object for the quests, and for the mission if that is of the given kind.
void CountDestroyed(eBlockKind kind, eStageKind mission = eStageKind::None);

class DummyHay : public DummyBase {
  COMPONENT(DummyHay, DummyBase)

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override { HitEffect{"Particle_HayEffect", "game-wood_break"}.Play(position()); }
};

class DummyRocks : public DummyBase {
  COMPONENT(DummyRocks, DummyBase)

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override { HitEffect{"Particle_RocksEffect", "game-rock_break"}.Play(position()); }
};

/// A crate that only matches of its own colour can hit from the side.
class DummyColorBox : public DummyBase {
  COMPONENT(DummyColorBox, DummyBase)

  void SetDummy(const DummyInfo& dummy_info) override;
  void SetLevel(int level_) override;
  void CreateDestroyEffect() override;
};

/// An egg with someone inside, who is rescued when the shell is gone.
class DummyEggWorker : public DummyBase {
  COMPONENT(DummyEggWorker, DummyBase)

  void SetDummy(const DummyInfo& dummy_info) override;
  bool SubLevel(int sub_) override;
  void SetShakeEffect(bool shake_effect) override;
  virtual void InitWaitAniTime();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<Animator> animator;
  float _waitAniTime = 0, _currentWaitAniTime = 0;
};

class DummyPhoenixEgg : public DummyBase {
  COMPONENT(DummyPhoenixEgg, DummyBase)

  void CreateDestroyEffect() override { HitEffect{"Particle_BossEggEffect-S", "penguin-crack"}.Play(position()); }
};

class FrontIce : public FrontBase {
  COMPONENT(FrontIce, FrontBase)

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override { HitEffect{"Particle_IceEffect", "game-ice_break"}.Play(position()); }
};

/// Vines that hold a block, which can still be matched.
class FrontLocked : public FrontBase {
  COMPONENT(FrontLocked, FrontBase)

  bool SubLevel(int sub_) override;
  void CreateDestroyEffect() override { HitEffect{"Particle_LockedEffect", "game-creeper_break"}.Play(position()); }
};

class FrontPudding : public FrontBase {
  COMPONENT(FrontPudding, FrontBase)

  void CreateDestroyEffect() override;
};

class BackPoison : public BackBase {
  COMPONENT(BackPoison, BackBase)

  bool SubLevel(int sub_) override;
};

/// A tile of the puddle of antidote. It has a rim on each side on which the puddle ends.
class BackAntidotes : public BackBase {
  COMPONENT(BackAntidotes, BackBase)

  /// Top, bottom, left, right.
  std::array<Ref<Sprite>, 4> edgeSprites;

  void SetBack(const BackInfo& back_info) override;
  void SetLinkCell(Cell* link_cell) override;
  void UpdateEdgeSprites(bool near_cell_update);
};

/// What a skunk's cloud leaves on a block.
class SkinSkunkStun : public SkinBase {
  COMPONENT(SkinSkunkStun, SkinBase)

  void CreateDestroyEffect() override;
};

}  // namespace Tumbleroo::Game
