#pragma once

#include <array>

#include "engine/text/label.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/director/mission_board.h"
#include "puzzle/effects/effect.h"

// The fixed displays above the board.
namespace Tumbleroo::Game {

class UITurnInfo : public Component {
  COMPONENT(UITurnInfo, Component)

  /// A red flash, for when few turns are left.
  void FiveTurnBelowEffect();

  Ref<Sprite> warningEffect;
  Ref<Label> turnLabel;
  bool enableEffect = false;

 protected:
  void OnCreate() override { _turnLabelColor = turnLabel->color; }
  void OnFrame() override;

 private:
  Color _turnLabelColor;
  float _effectTime = 0;
};

/// The score, which counts up, and the arc on which the three medals wait.
class UIMedalInfo : public Component {
  COMPONENT(UIMedalInfo, Component)

  struct MedalObject {
    Ref<Object> transform;
    Ref<Sprite> medalIcon;
    RECORD(MedalObject, transform, medalIcon);
  };
  /// The gauge's fill and a medal's angle, in radians clockwise from the top, at no score and at the gold score.
  static constexpr float gaugeMin = 0.47f, gaugeMax = 0.775f, medalAngleMin = -2.953097f, medalAngleMax = -4.8694687f;
  static constexpr float gaugeRadius = 83;

  /// After every change of the stage's score.
  void UpdateAddScore();

  std::array<MedalObject, 3> medalObjects;
  Ref<Sprite> gaugeSprite;
  Ref<Label> scoreLabel;
  int medalGrade = 0;

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  float _currentScore = 0, _addScore = 0;
};

/// A medal that pops up and flies to its place on the gauge.
class UIMedalEffect : public LiveCounted<UIMedalEffect> {
  COMPONENT(UIMedalEffect, StepEffect)

  void Init(int medal_grade, Vec2 pos);

 protected:
  void RunStep() override;

 private:
  enum Step { Grow, Rest, Flying };
  void Land();

  Ref<MultipleWidgetSprite> sprite;
  Ref<Object> effect;
  int medalGrade = 0;
  Vec2 _startPos, _endPos;
};

/// The cheer at the end of a long chain. Its bonus is paid when it has slid past.
class UIComboMessage : public Component {
  COMPONENT(UIComboMessage, Component)

  void SetMessage(int id, int bonus_score);

 protected:
  void OnFrame() override;

 private:
  Ref<MultipleWidgetSprite> sprite;
  Ref<Animator> animator;
  int _bonusScore = 0;

  void PayBonus();
};

/// Shows that the stage's character piece has been found.
class UICharacterPieceInfo : public Component {
  COMPONENT(UICharacterPieceInfo, Component)

  Ref<Sprite> characterPieceIcon;

 protected:
  void OnCreate() override { characterPieceIcon->object().SetActive(false); }
  void OnFrame() override;
};

/// The id of a mission's picture in the icons' sprite lists; none for a kind that has no picture.
std::optional<int> MissionPictureId(eStageKind kind, MaterialType material);

class MissionIconBase : public Component {
  COMPONENT(MissionIconBase, Component)
  NESTED_ENUM(Type, SINGLE, MULTI, SCORE, MATERIAL);

  Type type = Type::SINGLE;
  /// Where flights aim.
  Vec2 effectPos;
};

/// The mission's picture with what is left of it. Once it has shown 0 it keeps its check mark.
class MissionIcon : public MissionIconBase {
  COMPONENT(MissionIcon, MissionIconBase)

  /// `info` is the mission board's own record, which the icon goes on reading.
  void Init(const MissionBoard::MissionBoardInfo& info);
  void SetCount(int count);

  Ref<Corvane::MultipleSprite> iconSprite;
  Ref<Sprite> checkIconSprite;
  Ref<Label> countText;

 protected:
  void OnFrame() override;

 private:
  const MissionBoard::MissionBoardInfo* _missionBardInfo = nullptr;
  int _count = 0;
};

/// The mission's picture and goal in the opening dialog.
class UIMissionIcon : public Component {
  COMPONENT(UIMissionIcon, Component)

  void Init(const MissionInfo& mission_info);

  Ref<MultipleWidget2DSprite> iconSprite;
  Ref<Label> missionCountLabel;
};

}  // namespace Tumbleroo::Game
