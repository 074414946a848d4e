/*
 * Shows numbers that pop up over the board, either as a row of digit sprites or as a label that
 * rises and fades. A row is built invisible, revealed digit by digit, and then leaves with one
 * clip for the whole. Row and digits are separate pooled objects, so the row has to hand its
 * digits back before it finishes itself.
 */
#include "puzzle/effects/hud/number_texts.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/effects/hud/game_ui_manager.h"

namespace Tumbleroo::Game {

using Corvane::Util;

REGISTER_COMPONENT(UINumberText, FIELDS(widget2DSprite));

void UINumberText::SetNumber(Type type_, int number_) {
  type = type_;
  number = number_;
  // A colour is the base of its sprite ids: base 300 with digit 7 picks sprite 307.
  widget2DSprite->SetSprite(static_cast<int>(type) + number);
  picture().MakePixelPerfect();
}

REGISTER_COMPONENT(DigitRevealText, FIELDS(pivot));

void DigitRevealText::ShowNumber(UINumberText::Type color, int number, float xGap, bool withPlus) {
  object().SetActive(true);
  const int digits = Util::GetCipher(number), count = digits + withPlus;
  const float half = static_cast<float>(count - 1) * xGap / 2;
  // Kept on screen at the board's edge.
  const float room = Screen::Bounds().max.x - half - xGap / 2;
  const Vec2 place = object().WorldPosition();
  // The number has to be narrower than the screen, as std::clamp needs its lower limit not to
  // exceed the upper.
  object().SetWorldPosition({std::clamp(place.x, -room, room), place.y});
  for (int i = 0; i < count; ++i) {
    auto& digit = Corvane::SceneObjectManager::Spawn<UINumberText>("UI", "UINumberText", pivot, {});
    // Digits are laid from the right end to the left, which is also the order of their reveal,
    // with the plus last. Four signs with a gap of 20 stand at 30, 10, -10 and -30.
    digit.object().position = {half - static_cast<float>(i) * xGap, 0};
    digit.SetNumber(color, i < digits ? Util::GetCipherNum(number, i + 1) : UINumberText::kPlus);
    digit.picture().color = Color::White().WithAlpha(0);
    numberTextList.emplace_back(&digit);
  }
  _listIndex = 0;
  SetStep(Reveal);
}

void DigitRevealText::RunStep() {
  constexpr float kSecondsPerDigit = 0.06f;
  if (_step == Reveal) {
    if (_stepTime < kSecondsPerDigit) return;
    UINumberText& digit = *numberTextList.at(_listIndex++);
    digit.picture().color = Color::White();
    Tween::PunchScale(digit.object(), {0, 0.5f}, 0.3f, 6, 0.3f);
    // Setting Reveal again restarts the timer for the next digit, so three digits take at least
    // 0.18 s.
    SetStep(_listIndex < numberTextList.size() ? Reveal : Leave);
    // Played only on entering Leave, so that the HasEnded below speaks of this clip.
    if (_step == Leave) animator->Play("ScoreText");
  } else if (animator->HasEnded()) {
    // The list is emptied because ShowNumber appends to it. The digits leave the pivot, or they
    // would remain children of this row when the pool hands them out again.
    for (UINumberText* digit : std::exchange(numberTextList, {})) {
      digit->object().SetActive(false);
      digit->object().SetParent(GameUIManager::I()->uiNumberTextRoot);
    }
    Finish();
  }
}

REGISTER_COMPONENT(UIScoreText);

void UIScoreText::SetScore(BlockInfo::Type block_type, int score) {
  constexpr int kIdsPerColor = 100;
  const bool colored = std::ranges::count(BlockInfo::kColors, block_type) > 0;
  // A block type of value 3 gives base 300; types that are not colours fall back to white.
  ShowNumber(colored ? UINumberText::Type{static_cast<int>(block_type) * kIdsPerColor} : UINumberText::Type::WHITE,
             score, xGap, false);
}

REGISTER_COMPONENT(UIBonusScoreText);

void UIBonusScoreText::SetScore(int score) {
  ShowNumber(UINumberText::Type::BONUS, score, xGap, true);
  PlayFx("congratulation");
}

REGISTER_COMPONENT(RisingCountText, FIELDS(label));
REGISTER_COMPONENT(UIAddTurnText);
REGISTER_COMPONENT(UIAddItemText);

void RisingCountText::Init(int count) {
  object().SetActive(true);
  _startPos = object().position;
  label->text = Format("+{0}", count);
  SetStep(0);
  // Applies time 0 at once, so a reused label does not show the faded alpha of its last run.
  RunStep();
}

void RisingCountText::RunStep() {
  constexpr Vec2 kRisePerSecond{0, 45};
  object().position = _startPos + kRisePerSecond * _stepTime;
  // The fade starts gently: after half a second the text has risen 22.5 and is still at 0.75.
  label->color.a = 1 - _stepTime * _stepTime;
  if (_stepTime >= 1) Finish();
}

}  // namespace Tumbleroo::Game
