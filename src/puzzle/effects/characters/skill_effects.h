#pragma once

#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// What one of the character's skills does.
class CharacterSkillEffectBase : public LiveCounted<CharacterSkillEffectBase> {
  COMPONENT(CharacterSkillEffectBase, StepEffect)

  virtual void Init(const GameCharacterBase::SkillData& skill_data) = 0;
};

/// Shows the skills that last for the whole stage.
class UISkillInfo : public Component {
  COMPONENT(UISkillInfo, Component)
};

}  // namespace Tumbleroo::Game
