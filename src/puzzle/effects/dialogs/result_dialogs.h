#pragma once

#include <deque>
#include <vector>

#include "foundation/widgets/sprite_switch.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/dialogs/dialog_base.h"
#include "puzzle/effects/effect.h"

namespace Tumbleroo::OutGame {
class uRankingList;
}

namespace Tumbleroo::Game {

class UIReadyItemButton;
class UIReadyItemTooltip;

/// The orb that carries a clear's experience into the level gauge.
class UIAddExpEffect : public LiveCounted<UIAddExpEffect> {
  COMPONENT(UIAddExpEffect, StepEffect)

  static constexpr float activeTime = 0.75f;

  void Init(Vec2 start_pos, Vec2 end_pos);

 protected:
  void RunStep() override;

 private:
  enum Step { Flying, Fading };

  Ref<Sprite> ui2DSprite, effect;
  FlightPath path_;
};

/// What the two result dialogs share: the stage's title, the character and the friends' ranking.
class ResultDialog : public UIDialogBase {
  COMPONENT(ResultDialog, UIDialogBase)

  void EnableStart() override;

 protected:
  void Open(const std::string& animation);

  Ref<GameCharacterBase> _character;

 private:
  Ref<Object> characterRoot;
  Ref<Label> titleLabel;
  Ref<OutGame::uRankingList> rankingList;
};

/// Counts the score, the medals and the experience up, announces the rewards, and offers the way on.
class UIStageClearDialog : public ResultDialog {
  COMPONENT(UIStageClearDialog, ResultDialog)

  using ResultDialog::Enable;
  void Enable(bool enable, const GameManager::StageClearInfo& stage_clear_info, const OutGame::char_info& info);
  void EnableEnd() override;
  void OnEscapeClick() override { OnCloseButtonDown(); }
  void OnCloseButtonDown();
  void OnNextButtonDown();
  void OnRestartButtonDown();
  /// An event of the medal's spin.
  void ChangeMedal();

 protected:
  void OnFrame() override;

 private:
  enum Step { Opening, Begin, Spin, AwaitSpin, AfterSpin, SendOrb, AwaitOrb, CountExp, Reward = 10, AfterReward };

  void RunStep();
  void CountScore();
  void CountExperience();
  void SetExp();
  void AnnounceReward();
  void OfferWayOn();

  Ref<Object> medalSpinEffectObject, expGaugeEffectObject, characterPieceIconObject, medalEffect, addExpObject;
  Ref<Object> restartButtonObject, nextButtonObject, okButtonObject, backEffect, starEffect;
  Ref<MultipleWidget2DSprite> medalIcon;
  Ref<UIAddExpEffect> addExpEffect;
  Ref<Sprite> expGaugeSprite;
  Ref<Label> scoreLabel, bonusLabel, levelLabel, expLabel, addExpLabel;

  // What the stage came to, and how far the count-up has got.
  int _score = 0, _bonusScore = 0, _medalGrade = 1, _level = 1, _exp = 0;
  int _currentScore = 0, _currentMedalGrade = 0, _currentLevel = 1, _currentExp = 0;
  int _oldMedalGrade = 0, _maxLevel = 1, _maxExp = 1, _addExp = 0;
  std::deque<OutGame::mail_box_info> _mailBoxInfoList;
  bool _enableScoreCounting = false;
  float _scoreCountingTime = 0, _currentScoreCountingTime = 0;
  float _addExpUnit = 100;
};

/// Announces the gifts that come with a failure, and offers a retry with ready items.
class UIStageFailDialog : public ResultDialog {
  COMPONENT(UIStageFailDialog, ResultDialog)

  using ResultDialog::Enable;
  void Enable(bool enable, const GameManager::StageFailInfo& stage_fail_info);
  void EnableEnd() override;
  void OnEscapeClick() override { OnCloseButtonDown(); }
  void OnCloseButtonDown();
  void OnRestartButtonDown();

  Ref<Label> itemInfoLabel;
  Ref<UIReadyItemTooltip> itemTooltip;

 protected:
  void OnFrame() override;

 private:
  enum Step { Opening, Gift, AfterGift };

  void OfferRetry();

  Ref<Object> heartObject;
  Ref<MultipleWidgetSprite> medalIcon, medalBonus;
  std::vector<Ref<UIReadyItemButton>> itemButton;
  std::deque<OutGame::sb_info> _sbInfoList;
};

}  // namespace Tumbleroo::Game
