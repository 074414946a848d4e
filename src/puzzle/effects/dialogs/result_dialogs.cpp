/*
 * Plays the two endings of a stage. Both dialogs take their data in Enable and wait in step 0
 * until the opening clip calls EnableEnd. From then on OnFrame adds to _stepTime and acts on
 * _step, and each SetStep restarts that time. The clear dialog counts the score alongside a chain
 * of medals, orb and experience. Rewards and gifts come from a queue, one popup at a time: the
 * step rests at kIdle while a popup is open, and the popup's callback sets the step that moves on.
 */
#include "puzzle/effects/dialogs/result_dialogs.h"

#include <algorithm>

#include "engine/animation/tween.h"
#include "engine/base/saturating.h"
#include "engine/scene/register.h"
#include "features/stage_ready/ranking_list.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/items/item_window.h"
#include "screens/outgame_ui_manager.h"
#include "startup/stage_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {

using namespace OutGame;

namespace {

constexpr float kSecondsBetweenPopups = 0.5f;

std::string Text(std::string_view key) { return StringLocalUtil::GetStrTable(key); }

/// `closed` also runs when the popup cannot be shown.
void ShowGoods(const auto& record, std::string title, std::string message, const std::function<void()>& closed) {
  // Works for mail and for failure gifts alike, because both records carry goods_type, goods_price
  // and goods_vol.
  const auto gift = std::make_shared<popItemGetData>(
      GoodsData(static_cast<eGoodsType>(record.goods_type), record.goods_price, record.goods_vol));
  gift->title_ = std::move(title);
  gift->message_ = std::move(message);
  const auto popup = Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_ItemGet, gift);
  // The callers wait at kIdle for `closed`. If it did not run for a missing popup, their chain
  // would stop and the buttons would stay off.
  popup ? void(popup->onClosed_ = closed) : closed();
}

}  // namespace

REGISTER_COMPONENT(UIAddExpEffect, FIELDS(ui2DSprite, effect));

void UIAddExpEffect::Init(Vec2 start_pos, Vec2 end_pos) {
  constexpr float kBend = 1000;
  path_ = {start_pos + Vec2(kBend, -kBend), start_pos, end_pos, end_pos - kBend};
  SetStep(Flying);
  object().SetActive(true);
  // Runs the first step by hand, so that the orb has its starting place, size and opacity at once
  // instead of those left from an earlier flight.
  RunStep();
  PlayFx("xp-collect");
}

void UIAddExpEffect::RunStep() {
  constexpr float kShrinkFrom = 0.8f, kSpin = -720, kLingerSeconds = 0.5f;
  // The orb has already shrunk to nothing here; the object lingers for half a second before it
  // finishes.
  if (_step == Fading) {
    if (_stepTime >= kLingerSeconds) Finish();
    return;
  }
  // The square makes the orb start slowly. At half the time t * t is 0.25: the path is read at
  // 0.25, the rotation is -180 and the opacity 0.75. The size stays full until t reaches 0.8, is
  // half at 0.9 and zero at 1.
  const float t = Clamp01(_stepTime / activeTime);
  object().SetWorldPosition(path_.At(t * t));
  ui2DSprite->object().rotation = kSpin * t * t;
  ui2DSprite->object().scale = Vec2(Clamp01((1 - t) / (1 - kShrinkFrom)));
  effect->color.a = 1 - t * t;
  if (t == 1) SetStep(Fading);
}

REGISTER_COMPONENT(ResultDialog, FIELDS(characterRoot, titleLabel, rankingList));

void ResultDialog::Open(const std::string& animation) {
  constexpr int kFigureOrder = 13;
  constexpr Vec2 kMirrored{-0.85f, 0.85f};
  Enable(true);
  titleLabel->text = Format("STAGE {0}", GameManager::I()->stageId);
  Object* figure = ResourceManager::Instance->InstantiateSpin(GameManager::I()->characterMIDX, kFigureOrder, "UI");
  // Without a figure the dialog still opens, but `_character` is not set; CountExperience
  // therefore tests it before the cheer.
  if (!figure) return;
  figure->SetParent(characterRoot);
  figure->position = {};
  figure->scale = kMirrored;
  _character = figure->Get<GameCharacterBase>();
  _character->PlayAnimation(animation, true);
}

void ResultDialog::EnableStart() {
  UIDialogBase::EnableStart();
  rankingList->Init(GameManager::I()->stageId);
}

REGISTER_COMPONENT(UIStageClearDialog,
                   FIELDS(medalSpinEffectObject, expGaugeEffectObject, characterPieceIconObject, medalEffect,
                          addExpObject, restartButtonObject, nextButtonObject, okButtonObject, backEffect, starEffect,
                          medalIcon, addExpEffect, expGaugeSprite, scoreLabel, bonusLabel, levelLabel, expLabel,
                          addExpLabel),
                   OPERATIONS(OnCloseButtonDown, OnNextButtonDown, OnRestartButtonDown, ChangeMedal));

void UIStageClearDialog::Enable(bool enable, const GameManager::StageClearInfo& stage_clear_info,
                                const char_info& info) {
  if (!enable) return Enable(false);
  // Opening resets the step to 0, for which RunStep has no case, so nothing counts until EnableEnd
  // even though OnFrame already runs.
  Open("joy");
  const GameManager& director = *GameManager::I();
  _score = director.score;
  _bonusScore = director.bonusScore;
  _medalGrade = stage_clear_info.medalGrade;
  _oldMedalGrade = stage_clear_info.oldMedalGrade;
  _level = info.lv;
  _exp = info.exp;
  _currentScore = _currentMedalGrade = 0;
  _currentLevel = stage_clear_info.oldLevel;
  _currentExp = stage_clear_info.oldExp;
  // When the character is not found, the maximum level and experience keep their earlier values, 1
  // and 1 on a first opening.
  if (const auto character = DataManager::Getmst_character(director.characterMIDX)) {
    _maxLevel = character->lv_max;
    // At least 1, because SetExp divides by it. The same maximum is used for every level that the
    // gauge passes.
    if (const auto row = DataManager::Getmst_character_exp(character->grade)) _maxExp = std::max(row->exp, 1);
  }
  // The levels and the experience come from the server: any numbers are safe here.
  _addExp = SubtractSaturated(AddSaturated(_exp, MultiplySaturated(_maxExp, SubtractSaturated(_level, _currentLevel))),
                              _currentExp);
  _mailBoxInfoList.assign(stage_clear_info.mailBoxInfoArray.begin(), stage_clear_info.mailBoxInfoArray.end());

  const UserStageInfo& progress = CurrentUser().stageInfo_;
  // A next stage needs both: one opened beyond the character's standing place, and a current stage
  // below the last row of the table. The list must have a row, and its last one must hold the
  // final index.
  const bool hasNext = progress.CharStandingStageID() < progress.lastOpenedStageID_ &&
                       director.stageId < DataManager::Getmst_stages().back().stage_index;
  nextButtonObject->SetActive(hasNext);
  okButtonObject->SetActive(!hasNext);
  scoreLabel->text = "0";
  bonusLabel->text = Format("BONUS({0:0.0}%)   +{1:#,##0}", director.bonusPercent, _bonusScore);
  SetExp();
  // These stay hidden until their moment: the score at Begin, the bonus after the score count, the
  // gain once the orb has arrived.
  for (Object* later : {addExpObject.get(), &scoreLabel->object(), &bonusLabel->object()}) later->SetActive(false);
}

void UIStageClearDialog::EnableEnd() {
  // Replaces the base version, which would always enable the buttons. With no level to gain and no
  // reward to announce, the player may leave during the count-up; otherwise OfferWayOn enables
  // them at the end.
  if (_currentLevel == _level && _mailBoxInfoList.empty()) EnableSelectable(true);
  SetStep(Begin);
}

void UIStageClearDialog::OnFrame() {
  UIDialogBase::OnFrame();
  // The score counts beside the steps, not as one of them, so it can go on while the medals spin.
  if (_enableScoreCounting) CountScore();
  _stepTime += Time::Delta();
  RunStep();
}

void UIStageClearDialog::RunStep() {
  constexpr float kCountSecondsForOneMedal = 1.2f, kAfterSpinSeconds = 0.3f, kBeforeOrbSeconds = 0.2f;
  switch (_step) {
    case Begin:
      characterPieceIconObject->SetActive(GameManager::I()->characterPieceFindFlag == 1);
      scoreLabel->object().SetActive(true);
      _enableScoreCounting = true;
      // The count lasts longer for better medals: 1.2 seconds for grade 1 and 3.2 for grade 3.
      _scoreCountingTime = static_cast<float>(_medalGrade - 1) + kCountSecondsForOneMedal;
      _currentScoreCountingTime = 0;
      backEffect->SetActive(true);
      return SetStep(Spin);
    // Spin, AwaitSpin and AfterSpin repeat once for each grade. The clip has to call ChangeMedal
    // in every round, since that alone raises _currentMedalGrade and so ends the loop.
    case Spin:
      medalIcon->object().SetActive(false);
      medalSpinEffectObject->SetActive(true);
      medalSpinEffectObject->Require<Animator>().Play("Effect-MedalSpin");
      return SetStep(AwaitSpin);
    case AwaitSpin:
      // The spin counts as over when its object has become inactive.
      if (medalSpinEffectObject->IsActiveSelf()) return;
      medalEffect->SetActive(true);
      return SetStep(AfterSpin);
    case AfterSpin:
      if (_stepTime >= kAfterSpinSeconds) SetStep(_currentMedalGrade < _medalGrade ? Spin : SendOrb);
      return;
    case SendOrb:
      if (_stepTime < kBeforeOrbSeconds) return;
      addExpEffect->Init(addExpEffect->object().WorldPosition(), expGaugeSprite->object().WorldPosition());
      PlayFx("sweet");
      return SetStep(AwaitOrb);
    case AwaitOrb:
      // Waits for the flight time of the orb, so the gain appears as the orb reaches the gauge.
      if (_stepTime < UIAddExpEffect::activeTime) return;
      // The gain spans the levels: from level 3 with 40 to level 5 with 10, at 100 a level, it is
      // 10 + 200 - 40 = 170.
      addExpLabel->text = Format("+{0}", _addExp);
      for (Object* gain : {addExpObject, expGaugeEffectObject}) gain->SetActive(_addExp > 0);
      return SetStep(CountExp);
    case CountExp: return CountExperience();
    case Reward:
      if (_stepTime >= kSecondsBetweenPopups) AnnounceReward();
      return;
    case AfterReward: return OfferWayOn();
    default: break;
  }
}

void UIStageClearDialog::CountScore() {
  const float share = Clamp01((_currentScoreCountingTime += Time::Delta()) / _scoreCountingTime);
  // The product is taken in double because a float cannot hold every whole number above
  // 16,777,216. The cast cuts off: half of 12,345 shows as 6,172, and the exact score appears when
  // the share reaches 1.
  _currentScore = static_cast<int>(static_cast<double>(share) * _score);
  scoreLabel->text = Format("{0:#,##0}", _currentScore);
  if (share < 1) return;
  _enableScoreCounting = false;
  bonusLabel->object().SetActive(true);
  Tween::PunchScale(bonusLabel->object(), {0, 0.5f}, 0.3f, 6, 0.3f);
}

void UIStageClearDialog::ChangeMedal() {
  medalIcon->SetSprite(++_currentMedalGrade);
  medalIcon->object().SetActive(true);
  PlayFx(Format("{0}_star", _currentMedalGrade));
  // The star marks only medals better than the earlier best. With an old grade of 1 and a new one
  // of 3, it shows at 2 and 3.
  if (_currentMedalGrade > _oldMedalGrade) starEffect->SetActive(true);
}

void UIStageClearDialog::CountExperience() {
  const auto canRise = [this] { return _currentLevel < _level && _currentLevel < _maxLevel; };
  // At least one point a frame, or very short frames would add nothing: 5 milliseconds at 100 a
  // second give only half a point.
  _currentExp = AddSaturated(_currentExp, std::max(1, SaturatedCast<int>(_addExpUnit * Time::Delta())));
  // One level at most is gained per frame, and the surplus is carried over: 105 of 100 leaves 5.
  if (canRise() && _currentExp >= _maxExp) {
    ++_currentLevel;
    _currentExp -= _maxExp;
    if (const char_info* owned = UserInfoManager::Instance()->SearchCharInfoFromIDX(GameManager::I()->characterIDX)) {
      Screens().OpenSubUI(eOutGameSubUIType::SU_CharacterGet, std::make_shared<suCharacterGetUIData>(*owned, true));
    }
    if (_character) _character->PlayAnimation("happy", true);
  }
  // The second test ends the count when the target level cannot be reached by counting, as when it
  // lies above the maximum or below the old level. The display then jumps to the given numbers.
  if (!canRise() && (_currentExp >= _exp || _currentLevel != _level)) {
    _currentLevel = _level;
    _currentExp = _exp;
    OfferWayOn();
  }
  SetExp();
}

void UIStageClearDialog::SetExp() {
  // At the maximum level the gauge is full whatever the experience; below it, 50 of 200 gives 25%.
  const float fill =
      _currentLevel >= _maxLevel ? 1 : Clamp01(static_cast<float>(_currentExp) / static_cast<float>(_maxExp));
  levelLabel->text = Format("LV.{0}", _currentLevel);
  expGaugeSprite->fillAmount = fill;
  expLabel->text = Format("{0}%", static_cast<int>(fill * 100));
}

// The rewards loop through here: Reward announces one, its popup sets AfterReward, and that step
// comes back until the queue is empty.
void UIStageClearDialog::OfferWayOn() {
  if (_mailBoxInfoList.empty()) EnableSelectable(true);
  SetStep(_mailBoxInfoList.empty() ? kIdle : Reward);
}

void UIStageClearDialog::AnnounceReward() {
  constexpr int kGiftTab = 2, kLetterMessage = 862;
  // A copy, because pop_front destroys the element in the queue.
  const mail_box_info mail = _mailBoxInfoList.front();
  _mailBoxInfoList.pop_front();
  // Must precede the popup. ShowGoods may run `goOn` before it returns, and a later kIdle would
  // overwrite AfterReward and stop the chain.
  SetStep(kIdle);
  const std::function<void()> goOn = Guarded([this] { SetStep(AfterReward); });
  if (mail.tab == kGiftTab && mail.msg_idx == kLetterMessage) {
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_OneBtn,
                          std::make_shared<popOneBtnData>(Text("brackmoor_pop_title"), Text("brackmoor_pop"), goOn));
  } else {
    ShowGoods(mail, Text("clear_reward_pop_title"), Format("{0}\n{1}", Text("clear_reward_pop"), Text("check_maill")),
              goOn);
  }
}

void UIStageClearDialog::OnCloseButtonDown() {
  if (TakesInput()) GameManager::I()->OnStageSuccess(_medalGrade, false);
}

void UIStageClearDialog::OnNextButtonDown() {
  if (TakesInput()) GameManager::I()->OnStageSuccess(_medalGrade, true);
}

void UIStageClearDialog::OnRestartButtonDown() { StageManager::Instance()->OpenStageReadyFromCurrent(); }

REGISTER_COMPONENT(UIStageFailDialog,
                   FIELDS(itemInfoLabel, itemTooltip, heartObject, medalIcon, medalBonus, itemButton),
                   OPERATIONS(OnCloseButtonDown, OnRestartButtonDown));

void UIStageFailDialog::Enable(bool enable, const GameManager::StageFailInfo& stage_fail_info) {
  if (!enable) return Enable(false);
  Open("sad");
  const int stageId = GameManager::I()->stageId, grade = CurrentUser().stageInfo_.GetStageClearGrade(stageId);
  for (MultipleWidgetSprite* medal : {medalIcon, medalBonus}) {
    // SetSprite is called only for a grade that the list holds; for any other the medal is hidden.
    medal->object().SetActive(medal->spriteList.contains(grade));
    if (medal->object().IsActiveSelf()) medal->SetSprite(grade);
  }
  for (UIReadyItemButton* button : itemButton) button->Init(stageId);
  _sbInfoList.assign(stage_fail_info.smartBalanceInfoArray.begin(), stage_fail_info.smartBalanceInfoArray.end());
}

// Leaves out the base version, so that the buttons stay off until OfferRetry finds no gift left.
void UIStageFailDialog::EnableEnd() {
  heartObject->SetActive(true);
  OfferRetry();
}

void UIStageFailDialog::OfferRetry() {
  if (_sbInfoList.empty()) EnableSelectable(true);
  SetStep(_sbInfoList.empty() ? kIdle : Gift);
}

void UIStageFailDialog::OnFrame() {
  UIDialogBase::OnFrame();
  _stepTime += Time::Delta();
  // The popup's callback only sets this step; the next frame decides between another gift and the
  // buttons.
  if (_step == AfterGift) return OfferRetry();
  if (_step != Gift || _stepTime < kSecondsBetweenPopups) return;
  const sb_info gift = _sbInfoList.front();
  _sbInfoList.pop_front();
  // Set before ShowGoods, which may set AfterGift at once when no popup opens.
  SetStep(kIdle);
  ShowGoods(gift, Text("cheerup_pop"), Text("cheerup_heart"), Guarded([this] { SetStep(AfterGift); }));
}

void UIStageFailDialog::OnCloseButtonDown() {
  if (!TakesInput()) return;
  GameManager::I()->OnStageFail();
  // A second tap or Escape can then not report the failure again.
  EnableSelectable(false);
}

void UIStageFailDialog::OnRestartButtonDown() {
  if (!TakesInput()) return;
  UserInfo& user = CurrentUser();
  // Either a running hot time event or unlimited hearts lets the player retry without a heart.
  const bool freePlay = !user.noticeInfo_.IsHotTimeEventEnd() || !user.goodsInfo.IsUnlimitHeartTimeEnd();
  if (!freePlay && user.goodsInfo.GetGoodsCount(eGoodsType::Heart) <= 0) {
    // The buttons stay on, so the player can press restart again after this popup.
    Screens().OpenPopUpUI(eOutGamePopUpUIType::POP_HeartCharge);
    return;
  }
  std::vector<int> chosen;
  for (const UIReadyItemButton* button : itemButton) {
    if (button->select()) chosen.push_back(button->itemId);
  }
  user.itemInfo.SetReadySelectItemList(chosen);
  // Keeps a second tap from restarting twice; the callback passed to the director turns the
  // buttons back on.
  EnableSelectable(false);
  GameManager::I()->OnStageRestart(Guarded([this] { EnableSelectable(true); }));
}

}  // namespace Tumbleroo::Game
