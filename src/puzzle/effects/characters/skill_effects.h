#pragma once

#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/effect.h"
#include "puzzle/objects/object_base.h"

namespace Tumbleroo::Game {

/// What one of the character's skills does: it shows its banner, acts once, and lasts until what it sent has arrived.
class CharacterSkillEffectBase : public LiveCounted<CharacterSkillEffectBase> {
  COMPONENT(CharacterSkillEffectBase, StepEffect)

  virtual void Init(const GameCharacterBase::SkillData& skill_data);

  GameCharacterBase::SkillData skillData;

 protected:
  void RunStep() override;
  virtual void Perform() = 0;
  virtual bool IsDone() const = 0;

  Vec2 position() const { return object().WorldPosition(); }

  /// From the skill's master row.
  int value = 0;
  eBlockKind blockKind = eBlockKind::None;

 private:
  enum Step { Announce, Act, Await };
};

class AddScoreSkillEffect : public CharacterSkillEffectBase {
  COMPONENT(AddScoreSkillEffect, CharacterSkillEffectBase)

 protected:
  void Perform() override;
  bool IsDone() const override;
};

class AddTurnSkillEffect : public CharacterSkillEffectBase {
  COMPONENT(AddTurnSkillEffect, CharacterSkillEffectBase)

 protected:
  void Perform() override;
  bool IsDone() const override;
};

/// Does nothing on a stage without a boss.
class AttackBossSkillEffect : public CharacterSkillEffectBase {
  COMPONENT(AttackBossSkillEffect, CharacterSkillEffectBase)

 protected:
  void Perform() override;
  bool IsDone() const override;
};

/// Recolours plain blocks, or turns them into specials.
class CreateBlockSkillEffect : public CharacterSkillEffectBase {
  COMPONENT(CreateBlockSkillEffect, CharacterSkillEffectBase)

  void Init(const GameCharacterBase::SkillData& skill_data) override;

 protected:
  void Perform() override;
  bool IsDone() const override;

 private:
  BlockInfo blockInfo;
};

// The same deed comes at different times, each with a template of its own.
#define SKILL_EFFECT(Name, Deed)                    \
  class CharacterSkillEffect_##Name : public Deed { \
    COMPONENT(CharacterSkillEffect_##Name, Deed)    \
  }
SKILL_EFFECT(ActiveStart_AddScore, AddScoreSkillEffect);
SKILL_EFFECT(Repeat_AddScore, AddScoreSkillEffect);
SKILL_EFFECT(ActiveEnd_AddScore, AddScoreSkillEffect);
SKILL_EFFECT(ActiveStart_AddTurn, AddTurnSkillEffect);
SKILL_EFFECT(Repeat_AddTurn, AddTurnSkillEffect);
SKILL_EFFECT(ActiveStart_AttackBoss, AttackBossSkillEffect);
SKILL_EFFECT(Repeat_AttackBoss, AttackBossSkillEffect);
SKILL_EFFECT(ActiveStart_CreateBlock, CreateBlockSkillEffect);
SKILL_EFFECT(Repeat_CreateBlock, CreateBlockSkillEffect);
#undef SKILL_EFFECT

/// Hits blocks or obstacles of one kind.
class CharacterSkillEffect_Repeat_RemoveObject : public CharacterSkillEffectBase {
  COMPONENT(CharacterSkillEffect_Repeat_RemoveObject, CharacterSkillEffectBase)

  void Init(const GameCharacterBase::SkillData& skill_data) override;

 protected:
  void Perform() override;
  bool IsDone() const override;

 private:
  bool IsTarget(const Cell& cell) const;

  ObjectType _objectType = ObjectType::NONE;
  /// The type within that layer.
  int _typeIndex = 0;
};

/// Pins the block that scores more to the skill panel.
class CharacterSkillEffect_Active_AddBlockScore : public CharacterSkillEffectBase {
  COMPONENT(CharacterSkillEffect_Active_AddBlockScore, CharacterSkillEffectBase)

 protected:
  void Perform() override;
  bool IsDone() const override { return _stepTime >= 0.5f; }
};

/// Shows the skills that last for the whole stage.
class UISkillInfo : public Component {
  COMPONENT(UISkillInfo, Component)
};

/// Appears over the character, flies to the skill panel and stays there.
class UISkillIcon : public StepEffect {
  COMPONENT(UISkillIcon, StepEffect)

  void Init(int icon_index, Vec2 start_pos, Vec2 end_pos);

 protected:
  void RunStep() override;

 private:
  enum Step { Grow, Hold, Flying, Pinned };

  /// By `eBlockKind`.
  Ref<MultipleWidget2DSprite> iconSprite;
  Vec2 _startPos, _endPos;
};

}  // namespace Tumbleroo::Game
