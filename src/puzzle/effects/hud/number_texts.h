/*
 * Declares the floating texts that show points and counts over the board. A DigitRevealText keeps
 * a row of UINumberText pieces for one number and steps through them with an index, while a
 * RisingCountText moves a single label from a stored start position. The classes built on them add
 * the entry points or a type of their own.
 */
#pragma once

#include <vector>

#include "engine/text/label.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/effect.h"

namespace Tumbleroo::Game {

/// One digit, or a plus sign.
class UINumberText : public Component {
  COMPONENT(UINumberText, Component)
  /// The id of the colour's 0.
  NESTED_ENUM(Type, BONUS = 0, BLUE = 200, YELLOW = 300, ORANGE = 400, GRAY = 500, PINK = 600, WHITE = 700, GREEN = 800,
              DAMAGE = 900, HEAL = 1000);
  // Follows the digits 0 to 9. The colour bases lie at least 100 apart, so offsets up to 10 stay
  // within one colour: blue ends at 210, yellow starts at 300.
  static constexpr int kPlus = 10;

  void SetNumber(Type type_, int number_);
  Sprite& picture() const { return *widget2DSprite->ui2DSprite; }

  Ref<MultipleWidget2DSprite> widget2DSprite;
  Type type = Type::BONUS;
  int number = 0;
};

/// A floating number whose digits pop in from the right.
class DigitRevealText : public StepEffect {
  COMPONENT(DigitRevealText, StepEffect)

 protected:
  void ShowNumber(UINumberText::Type color, int number, float xGap, bool withPlus);
  void RunStep() override;

 private:
  enum Step { Reveal, Leave };

  Ref<Object> pivot;
  std::vector<Ref<UINumberText>> numberTextList;
  size_t _listIndex = 0;
};

// Naming itself to LiveCounted gives it a base separate from that of UIBonusScoreText.
class UIScoreText : public LiveCounted<UIScoreText, DigitRevealText> {
  COMPONENT(UIScoreText, DigitRevealText)
  static constexpr float xGap = 30;

  void SetScore(BlockInfo::Type block_type, int score);
};

class UIBonusScoreText : public LiveCounted<UIBonusScoreText, DigitRevealText> {
  COMPONENT(UIBonusScoreText, DigitRevealText)
  static constexpr float xGap = 40;

  void SetScore(int score);
};

/// A "+n" that rises and fades.
class RisingCountText : public StepEffect {
  COMPONENT(RisingCountText, StepEffect)

  void Init(int count);

 protected:
  void RunStep() override;

 private:
  Ref<Label> label;
  Vec2 _startPos;
};

class UIAddTurnText : public RisingCountText {
  COMPONENT(UIAddTurnText, RisingCountText)
};

class UIAddItemText : public RisingCountText {
  COMPONENT(UIAddItemText, RisingCountText)
};

}  // namespace Tumbleroo::Game
