#pragma once

#include <vector>

#include "engine/text/label.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/effect.h"
#include "puzzle/stage/stage_info.h"

namespace Tumbleroo::Game {

class UINumberText;

/// The hit points at and below which a boss is angry.
int AngryHpOf(int maxHp);

/// A boss's gauge. The number jumps, and the bar runs after it by a point a frame.
class BossHpObject : public Component {
  COMPONENT(BossHpObject, Component)

  /// By `BossAbility`; it shows the ability once the bar has shown anger.
  Ref<Corvane::MultipleSprite> iconSprite;
  Ref<Sprite> hpGauge;
  Ref<Label> hpText;
  BossAbility bossAbility = BossAbility::NONE;

  void Init(BossAbility boss_ability, int max_hp);
  void SetHp(int hp);
  /// Without the run.
  void SetHpDirect(int hp);
  void UpdateHpGauge();

 protected:
  void OnFrame() override;

 private:
  int _maxHp = 0, _angryHp = 0, _targetHp = 0, _currentHp = 0;
};

/// The number that rises from a boss when it is hurt or heals.
class UIBossHpEffectText : public StepEffect {
  COMPONENT(UIBossHpEffectText, StepEffect)

  /// From the right: the digits, then the sign.
  std::vector<Ref<UINumberText>> numberTextList;

  void SetHpEffect(int hp, bool damage);

 protected:
  void RunStep() override;

 private:
  Ref<Object> pivot;
};

/// The bar under a turret, with one segment for each hit point.
class ObstockBlockHpObject : public Component {
  COMPONENT(ObstockBlockHpObject, Component)

  Ref<Sprite> hpGauge;

  void Init(SortingLayer sorting_layer, int max_hp);
  void SetHp(int hp);
  void CreateLine();

 private:
  int _maxHp = 0;
};

}  // namespace Tumbleroo::Game
