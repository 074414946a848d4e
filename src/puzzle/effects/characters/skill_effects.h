#pragma once

#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// What one of the character's skills does.
class CharacterSkillEffectBase : public LiveCounted<CharacterSkillEffectBase> {
  COMPONENT(CharacterSkillEffectBase, StepEffect)
};

}  // namespace Tumbleroo::Game
