/*
 * Shows hit points as a boss's gauge, as a number that floats up from a boss, and as a turret's
 * segmented bar. Both bars are filled by `ShareOf` against a maximum that `Init` stores, so `Init`
 * has to come first: until then they stay empty. The boss's gauge keeps a target and a shown
 * value, which `OnFrame` brings together.
 */
#include "puzzle/objects/bosses/hp_displays.h"

#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"

namespace Tumbleroo::Game {
namespace {

float ShareOf(int hp, int maxHp) { return maxHp > 0 ? Clamp01(static_cast<float>(hp) / static_cast<float>(maxHp)) : 0; }

}  // namespace

int AngryHpOf(int maxHp) {
  constexpr float kAngryShare = 0.4f;
  // The fraction is cut off: a maximum of 7 gives 2.8, so anger starts at 2.
  return static_cast<int>(static_cast<float>(maxHp) * kAngryShare);
}

REGISTER_COMPONENT(BossHpObject, FIELDS(iconSprite, hpGauge, hpText));

// Fills the bar at once, but leaves the number and the icon to the next `SetHp`.
void BossHpObject::Init(BossAbility boss_ability, int max_hp) {
  bossAbility = boss_ability;
  _maxHp = _targetHp = _currentHp = max_hp;
  _angryHp = AngryHpOf(max_hp);
  UpdateHpGauge();
}

void BossHpObject::SetHp(int hp) {
  _targetHp = hp;
  hpText->text = std::to_string(hp);
  // Goes by the bar, not by the new value. With a maximum of 10 the limit is 4: `SetHp(3)` while
  // the bar is at 6 keeps the plain icon, and a call after the bar has come down to 4 shows the
  // ability.
  iconSprite->SetSprite(static_cast<int>(_currentHp <= _angryHp ? bossAbility : BossAbility::NONE));
}

void BossHpObject::SetHpDirect(int hp) {
  SetHp(hp);
  _currentHp = hp;
  UpdateHpGauge();
}

void BossHpObject::UpdateHpGauge() { hpGauge->fillAmount = ShareOf(_currentHp, _maxHp); }

void BossHpObject::OnFrame() {
  if (_currentHp == _targetHp) return;
  // The pace is per frame, not per second: a loss of 60 points takes 60 frames.
  _currentHp += _currentHp < _targetHp ? 1 : -1;
  UpdateHpGauge();
}

REGISTER_COMPONENT(UIBossHpEffectText, FIELDS(pivot));

void UIBossHpEffectText::SetHpEffect(int hp, bool damage) {
  constexpr float kGap = 30;
  constexpr int kMinus = 11;
  object().SetActive(true);
  const int digits = Corvane::Util::GetCipher(hp);
  const int sign = damage ? kMinus : UINumberText::kPlus;
  // Runs from the right, one place past the digits for the sign, and centres the row on the pivot.
  // For 125 the digits 5, 2 and 1 stand at 45, 15 and -15, and the sign at -45.
  for (int place = 0; place <= digits; ++place) {
    auto& text = Corvane::SceneObjectManager::Spawn<UINumberText>("UI", "UINumberText", pivot, {});
    text.object().position = {(static_cast<float>(digits) / 2 - static_cast<float>(place)) * kGap, 0};
    text.object().scale = Vec2(1);
    text.picture().color = Color::White();
    text.SetNumber(damage ? UINumberText::Type::DAMAGE : UINumberText::Type::HEAL,
                   place < digits ? Corvane::Util::GetCipherNum(hp, place + 1) : sign);
    numberTextList.push_back(&text);
  }
  SetStep(0);
}

void UIBossHpEffectText::RunStep() {
  if (!animator->HasEnded()) return;
  // The numbers hang under this effect's pivot, so they move back to the shared root before it
  // finishes. The list is emptied with them, so that a later `SetHpEffect` starts afresh.
  for (UINumberText* text : std::exchange(numberTextList, {})) {
    text->object().SetParent(GameUIManager::I()->uiNumberTextRoot);
    text->object().SetActive(false);
  }
  Finish();
}

REGISTER_COMPONENT(ObstockBlockHpObject, FIELDS(hpGauge));

void ObstockBlockHpObject::Init(SortingLayer sorting_layer, int max_hp) {
  _maxHp = max_hp;
  // The lines must exist before the sorting layer is set, or they would miss it.
  CreateLine();
  SetSortingLayerRecursively(object(), sorting_layer);
  SetHp(max_hp);
}

void ObstockBlockHpObject::SetHp(int hp) { hpGauge->fillAmount = ShareOf(hp, _maxHp); }

void ObstockBlockHpObject::CreateLine() {
  Object& bar = hpGauge->object();
  bar.DestroyChildren();
  const Rect bounds = hpGauge->LocalBounds();
  // Lines stand only between segments: a maximum of 4 puts them at a quarter, a half and three
  // quarters, and a maximum of 1 has none.
  for (int i = 1; i < _maxHp; ++i) {
    Templates::Instantiate("WQD/Object/ObstockBlockHpLine", &bar).position.x =
        Lerp(bounds.min.x, bounds.max.x, ShareOf(i, _maxHp));
  }
}

}  // namespace Tumbleroo::Game
