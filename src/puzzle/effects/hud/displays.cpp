/*
 * Keeps the displays above the board in step with the state of the game: turns, score and medals,
 * chain bonus, character piece and mission counts. Most of them poll the game manager or the
 * mission record each frame and change only when the value has moved. The score shown runs after
 * the real one, and it is the shown score that releases medals. Each medal then flies as an effect
 * of its own and switches on its icon on landing. Positions for such flights are read once, when
 * the flight or the icon is set up.
 */
#include "puzzle/effects/hud/displays.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/game_sound_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/hud/game_ui_manager.h"

namespace Tumbleroo::Game {
namespace {

const StageInfo& Stage() { return GameStageManager::I()->stageInfo; }

/// A score as a share of the gold medal's.
float ShareOfGold(float score) {
  const int gold = Stage().medalScores.at(2);
  // A gold score of 0 counts as reached, which also avoids the division. With gold at 50000, a
  // score of 20000 gives 0.4 and anything above 50000 gives 1.
  return gold > 0 ? Clamp01(score / static_cast<float>(gold)) : 1;
}

}  // namespace

REGISTER_COMPONENT(UITurnInfo, FIELDS(warningEffect, turnLabel));

void UITurnInfo::FiveTurnBelowEffect() {
  enableEffect = true;
  _effectTime = 0;
  warningEffect->object().SetActive(true);
  warningEffect->color.a = 0;
}

void UITurnInfo::OnFrame() {
  constexpr float kSeconds = 0.4f;
  constexpr Color kRed{1, 0, 0, 1};
  if (!enableEffect) return;
  // Strength rises from 0 to 1 at half time and falls back to 0. After 0.1 s, t is 0.25 and
  // strength 0.5, so the label stands at 1.5 times its size, halfway to red.
  const float t = Clamp01((_effectTime += Time::Delta()) / kSeconds), strength = 1 - std::abs(2 * t - 1);
  turnLabel->object().scale = Vec2(1 + strength);
  turnLabel->color = Lerp(_turnLabelColor, kRed, strength);
  warningEffect->color.a = strength;
  // The frame that reaches t = 1 has already applied strength 0, so the label is back at its own
  // size and colour when the flash switches itself off.
  enableEffect = t < 1;
  warningEffect->object().SetActive(enableEffect);
}

REGISTER_COMPONENT(UIMedalInfo, FIELDS(medalObjects, gaugeSprite, scoreLabel));

void UIMedalInfo::OnBegin() {
  for (size_t i = 0; i < medalObjects.size(); ++i) {
    // A medal at half the gold score gets the angle -3.911, which puts it at about (58, -60) from
    // the centre of the gauge.
    const float angle = Lerp(medalAngleMin, medalAngleMax, ShareOfGold(static_cast<float>(Stage().medalScores.at(i))));
    medalObjects[i].transform->position = Vec2(std::sin(angle), std::cos(angle)) * gaugeRadius;
    medalObjects[i].medalIcon->object().SetActive(false);
  }
  gaugeSprite->fillAmount = gaugeMin;
  scoreLabel->text = "0";
  medalGrade = 0;
}

void UIMedalInfo::UpdateAddScore() {
  constexpr float kSlowest = 100;
  // The rate is twice the gap per second, so a jump of 1000 is counted in half a second, and 100
  // is the least, so a gap of 10 takes 0.1 s. The rate then holds until the next call; before the
  // first it is 0 and the shown score stands still.
  _addScore = std::max(kSlowest, (static_cast<float>(GameManager::I()->score) - _currentScore) * 2);
}

void UIMedalInfo::OnFrame() {
  constexpr Vec2 kMedalPopsAt{0, 330};
  if (const auto score = static_cast<float>(GameManager::I()->score); _currentScore < score) {
    // The cap keeps the last step from running past the real score.
    _currentScore = std::min(score, _currentScore + _addScore * Time::Delta());
    scoreLabel->text = Format("{0:#,##0}", static_cast<int>(_currentScore));
    gaugeSprite->fillAmount = Lerp(gaugeMin, gaugeMax, ShareOfGold(_currentScore));
  }
  // medalGrade counts the medals already released and so is also the index of the next one. The
  // size test must come first, as it ends the reading of medalScores after the last medal. One
  // medal at most is released per frame; if a jump in score earns two, the second follows a frame
  // later.
  if (medalGrade < std::ssize(medalObjects) && _currentScore > 0 &&
      _currentScore >= static_cast<float>(Stage().medalScores[medalGrade])) {
    SpawnInterfaceEffect("UIMedalEffect", kMedalPopsAt).Require<UIMedalEffect>().Init(++medalGrade, kMedalPopsAt);
  }
}

REGISTER_COMPONENT(UIMedalEffect, FIELDS(sprite, effect));

void UIMedalEffect::Init(int medal_grade, Vec2 pos) {
  object().SetActive(true);
  medalGrade = medal_grade;
  _startPos = pos;
  // Grades run from 1 and the array from 0. The target is fixed here, so the flight would not
  // follow a gauge that moved later.
  _endPos = GameUIManager::I()->medalInfo->medalObjects.at(medalGrade - 1).transform->WorldPosition();
  object().SetWorldPosition(pos);
  sprite->SetSprite(medalGrade);
  // Starts at no size, so that nothing shows before the first frame of Grow scales it up.
  sprite->object().scale = {};
  effect->SetActive(false);
  SetStep(Grow);
}

void UIMedalEffect::RunStep() {
  constexpr float kGrowSeconds = 0.2f, kRestSeconds = 0.5f, kFlightSeconds = 0.5f, kLandedScale = 0.2f;
  Object& picture = sprite->object();
  if (_step == Grow) {
    picture.scale = Vec2(Clamp01(_stepTime / kGrowSeconds));
    if (_stepTime < kGrowSeconds) return;
    Tween::PunchScale(picture, Vec2(0.3f), kRestSeconds, 8, 0.5f).SetEase(Ease::OutCubic);
    effect->SetActive(true);
    SetStep(Rest);
  } else if (_step == Rest) {
    if (_stepTime >= kRestSeconds) SetStep(Flying);
  } else {
    // Land is reached only through t == 1, so Eased has to give exactly 1 once the flight time is
    // used up. The quadratic start makes it leave slowly: after 0.25 s, t is 0.25 and the scale
    // 0.8.
    const float t = Eased(Ease::InQuad, _stepTime / kFlightSeconds);
    object().SetWorldPosition(Lerp(_startPos, _endPos, t));
    picture.scale = Vec2(Lerp(1.0f, kLandedScale, t));
    if (t == 1) Land();
  }
}

void UIMedalEffect::Land() {
  Object& icon = GameUIManager::I()->medalInfo->medalObjects[medalGrade - 1].medalIcon->object();
  // OnBegin hid this icon; it appears only now, where the flying picture vanishes.
  icon.SetActive(true);
  Tween::PunchScale(icon, Vec2(0.8f), 0.3f, 6, 0.3f);
  PlayParticle("Particle_Medal", _endPos);
  Finish();
  PlayFx(Format("{0}_star", medalGrade));
}

REGISTER_COMPONENT(UIComboMessage, FIELDS(sprite, animator));

void UIComboMessage::SetMessage(int id, int bonus_score) {
  // A message that is cut short still pays.
  PayBonus();
  object().SetActive(true);
  sprite->SetSprite(id);
  _bonusScore = bonus_score;
  animator->Play("Message-Slide");
}

void UIComboMessage::PayBonus() {
  // The bonus is taken out before it is paid, so a second call, from the next message or from the
  // end of the clip, pays nothing.
  const int bonus = std::exchange(_bonusScore, 0);
  if (bonus <= 0) return;
  GameManager::I()->AddScore(bonus);
  GameUIManager::I()->comboBonusMessage->SetActive(true);
  ShowBonus(bonus, sprite->object().WorldPosition());
  Corvane::GameSoundManager::I()->PlaySound("FX-Combo", "ComboEnd5_en");
}

void UIComboMessage::OnFrame() {
  if (!animator->HasEnded()) return;
  PayBonus();
  object().SetActive(false);
}

REGISTER_COMPONENT(UICharacterPieceInfo, FIELDS(characterPieceIcon));

void UICharacterPieceInfo::OnFrame() {
  if (GameManager::I()->characterPieceFindFlag != 0) characterPieceIcon->object().SetActive(true);
}

// For Drop and FindIce the material's own value is the picture's id. A boss gets 800 plus its
// type, so type 3 gives 803, and 800 stands in when the stage has no boss. On no result the
// callers leave the sprite as it is.
std::optional<int> MissionPictureId(eStageKind kind, MaterialType material) {
  constexpr int kFirstBossPicture = 800;
  using enum eStageKind;
  switch (kind) {
    case Score: return 0;
    case Drop:
    case FindIce: return static_cast<int>(material);
    case RemoveHay: return 201;
    case RescueEggWorker: return 202;
    case RemoveIce: return 401;
    case Find: return 501;
    case RemovePoison: return 601;
    case SpreadAntidotes: return 602;
    case RemoveHypnosis: return 701;
    case Collection: return 901;
    case HitBoss: {
      const BossInfo* boss = GameStageManager::I()->GetBossInfo();
      return kFirstBossPicture + (boss ? static_cast<int>(boss->type) : 0);
    }
    default: return std::nullopt;
  }
}

REGISTER_COMPONENT(MissionIconBase);
REGISTER_COMPONENT(MissionIcon, FIELDS(iconSprite, checkIconSprite, countText));

void MissionIcon::Init(const MissionBoard::MissionBoardInfo& info) {
  _missionBardInfo = &info;
  checkIconSprite->object().SetActive(false);
  countText->object().SetActive(true);
  if (const auto picture = MissionPictureId(info.stageKind, info.materialType)) iconSprite->SetSprite(*picture);
  // These two kinds write longer texts, so they get a smaller font and a smaller picture, set
  // further to the left.
  const bool longText = info.stageKind == eStageKind::SpreadAntidotes || info.stageKind == eStageKind::Score;
  iconSprite->object().scale = Vec2(longText ? 0.7f : 0.8f);
  iconSprite->object().position = {longText ? -50 : -40, 0};
  countText->fontSize = longText ? 28 : 30;
  SetCount(info.remainCount);
  // Has to follow the move above, or flights would aim at the picture's former place.
  effectPos = iconSprite->object().WorldPosition();
}

void MissionIcon::SetCount(int count) {
  _count = count;
  const int goal = Stage().missionInfo.goalValue;
  // With a goal of 20 and 15 left, antidotes read "5/20", which counts up, while other kinds read
  // "X 15", which counts down.
  countText->text = _missionBardInfo->stageKind == eStageKind::SpreadAntidotes ? Format("{0}/{1}", goal - count, goal)
                                                                               : Format("X {0}", count);
}

void MissionIcon::OnFrame() {
  // The count is 0 until Init, so the first test also keeps the null record from being read. After
  // that, text is formatted only when the number has changed.
  if (_count == 0 || _count == _missionBardInfo->remainCount) return;
  SetCount(_missionBardInfo->remainCount);
  checkIconSprite->object().SetActive(_count == 0);
  countText->object().SetActive(_count != 0);
}

REGISTER_COMPONENT(UIMissionIcon, FIELDS(iconSprite, missionCountLabel));

void UIMissionIcon::Init(const MissionInfo& mission_info) {
  if (const auto picture = MissionPictureId(mission_info.stageKind(), mission_info.materialType))
    iconSprite->SetSprite(*picture);
  // A boss mission has no number to show, so its picture stands alone in the middle.
  const bool counted = mission_info.stageKind() != eStageKind::HitBoss;
  iconSprite->object().position = {counted ? -60 : 0, 0};
  missionCountLabel->object().SetActive(counted);
  missionCountLabel->text = Format("X {0}", mission_info.goalValue);
}

}  // namespace Tumbleroo::Game
