/*
 * Fills and drives two character screens: a details popup, and a celebration of a character that
 * was won or has gained a level. The popup first copies its options into cachedTableData and
 * cachedCharData, then derives the button, the gauge and the harvest timer from them. The button's
 * meaning is settled at that point and later decides what a confirm does. While the popup is open,
 * OnFrame ends the talk bubble and renews the timer. The celebration runs its level-up as a
 * coroutine of tweens, which are killed when the screen is deactivated, and it can open the popup
 * on top of itself.
 */
#include "features/characters/pop_char_info.h"

#include <algorithm>

#include "engine/animation/tween.h"
#include "engine/base/saturating.h"
#include "engine/scene/register.h"
#include "foundation/sound/sound_manager.h"
#include "foundation/storage/save_local_util.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "protocol/www_request.h"
#include "puzzle/effects/characters/game_character.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::OutGame {
namespace {

constexpr int kInfoModelOrder = 209;
constexpr float kTalkDelaySeconds = 1, kTalkSeconds = 2;

constexpr int kGetModelOrder = 120;
constexpr float kLevelUpDelaySeconds = 0.5f, kFillSeconds = 1, kRefillSeconds = 0.5f;
constexpr float kLevelSwellScale = 1.3f, kLevelSwellSeconds = 0.2f;

// Goods other than hearts and items, whatever their type, get the gold background.
const char* ProductionTagOf(eGoodsType goods) {
  if (goods == eGoodsType::Heart) return "bg_production_heart";
  return goods == eGoodsType::Item ? "bg_production_item" : "bg_production_gold";
}

}  // namespace

REGISTER_COMPONENT(popCharInfo,
                   FIELDS(descScrollBar, btnData, confirmBG, confirmLB, starControl, lvLB, exp, expLB, bonusLB, skillLB,
                          nameLB, talkGO, talkLB, skillInfoRoot, skillSP, skillCountLB, skillTimerLB, selectCharRoot),
                   OPERATIONS(OnClickConfirm, OnClickChar));

void popCharInfo::OpenForChosenCharacter(ConfirmBtnType button) {
  const UserInfoManager& user = *UserInfoManager::Instance();
  Screens().OpenSubUI(
      eOutGameSubUIType::SU_CharInfo,
      std::make_shared<popCharInfoData>(CharacterOrStandIn(user.SelectCharMIDX),
                                        CopyOf(user.SearchCharInfoFromIDX(user.SelectCharIDX)), nullptr, button));
}

// Without options of the right type the popup closes itself before anything reads cachedPopupData,
// which the methods below use unchecked. The talk state is reset here because the same screen
// object may still hold it from an earlier opening.
void popCharInfo::OnOpened(UIOption option) {
  Base::OnOpened(option);
  cachedPopupData = OptionAs<popCharInfoData>(option);
  if (!cachedPopupData) {
    Log::Info("pop char info Popupdata is null");
    return OnClickClose();
  }
  isShowTalk = false;
  talkEndTime = 0;
  talkGO->SetActive(false);
  InitPopup(cachedPopupData->tableData, cachedPopupData->charData);
}

// The two cached records must be set before ChooseButton and ShowProgress, which read them instead
// of the arguments. The harvest part starts hidden with its timer off, and ShowProgress turns both
// on again just for an owned character with a harvest skill.
void popCharInfo::InitPopup(const mst_character& row, const std::optional<char_info>& owned) {
  object().SetActive(true);
  cachedTableData = row;
  cachedCharData = owned;
  IsCalcSkillTime = false;
  skillInfoRoot->SetActive(false);

  cachedBtnType = ChooseButton();
  // The enum's value is the index, so btnData needs an entry for every meaning that ChooseButton
  // can return, in the enum's order. A list that is too short throws here.
  const BtnData& look = btnData.at(static_cast<size_t>(cachedBtnType));
  confirmBG->sprite = look.spriteName;
  confirmLB->text = look.btnNameKey.Text();
  confirmLB->outlineColor = look.outColor;

  starControl->SetGrade(row.grade);
  nameLB->text = StringLocalUtil::MIDXToName(row.id);
  talkLB->text = StringLocalUtil::GetStrTable(row.char_talk_id);
  CallAfter(kTalkDelaySeconds, [this] { ShowTalk(); });
  instanceCharBase = ShowCharacterModel(row.id, kInfoModelOrder, *selectCharRoot);

  // The fill's parent is the whole gauge, so a character that is not owned shows no gauge at all,
  // and its level label gives the highest level instead.
  exp->object().parent()->SetActive(owned.has_value());
  if (owned) {
    ShowProgress(*owned);
  } else {
    lvLB->text = StringLocalUtil::MaxLevelToString(row.lv_max);
  }
  bonusLB->text = TitledBonus(row, OrNull(owned));
  skillLB->text = StringLocalUtil::SkillInfo(row, OrNull(owned));
  ShowDescriptionFromStart(*descScrollBar);
}

// Ownership outranks the caller's wish. Without a record, or with a negative index, the answer is
// Puzzle if that was asked for and Gacha otherwise. An owned character that is not the chosen one
// gives Use, whatever was asked. The chosen one gives Character on request and Ing otherwise, so
// Max is never returned.
ConfirmBtnType popCharInfo::ChooseButton() const {
  const ConfirmBtnType asked = cachedPopupData->confirmBtnType;
  if (!cachedCharData || cachedCharData->char_idx < 0)
    return asked == ConfirmBtnType::Puzzle ? asked : ConfirmBtnType::Gacha;
  if (cachedCharData->char_idx != UserInfoManager::Instance()->SelectCharIDX) return ConfirmBtnType::Use;
  return asked == ConfirmBtnType::Character ? asked : ConfirmBtnType::Ing;
}

// Looking at the details counts as having seen the character, so its mark as new is confirmed
// here. A character without a harvest skill returns early and leaves the harvest part hidden.
void popCharInfo::ShowProgress(const char_info& owned) {
  CharacterInfo& characters = CurrentUser().characterInfo;
  if (characters.CheckNewCharInfo(owned.char_idx)) characters.ConfirmNewCharInfo(owned.char_idx);
  lvLB->text = StringLocalUtil::LevelNMaxToString(owned.lv, cachedTableData.lv_max);
  ShowExperience(*exp, *expLB, ExperienceGauge(cachedTableData, owned));

  const std::optional<mst_character_skill> harvest = HarvestSkillOf(cachedTableData);
  if (!harvest) return;
  IsCalcSkillTime = true;
  skillInfoRoot->SetActive(true);
  skillSP->sprite = ProductionTagOf(harvest->goods_type);
  skillCountLB->text = Format("+{0}", harvest->goods_vol);
  // Fills the label at once, so that it shows no old text until the next frame.
  ShowHarvestTimer();
}

void popCharInfo::ShowHarvestTimer() {
  if (!cachedCharData) return;
  // The time left turns negative once the harvest is ready, so the label is held at zero.
  const int left = UserClock::GameSecondsLeft(cachedCharData->skill1_endtime);
  skillTimerLB->text = SaveLocalUtil::SecondToTimeStr(std::max(left, 0));
}

void popCharInfo::OnFrame() {
  if (isShowTalk && Time::Now() > talkEndTime) {
    isShowTalk = false;
    talkGO->SetActive(false);
  }
  if (IsCalcSkillTime) ShowHarvestTimer();
}

void popCharInfo::ShowTalk() {
  // A call while the bubble is up changes nothing, not even its end. Shown at second 10, it ends
  // after second 12, and a click at 11 does not extend that.
  if (std::exchange(isShowTalk, true)) return;
  talkEndTime = Time::Now() + kTalkSeconds;
  talkGO->SetActive(true);
}

void popCharInfo::OnClickChar() {
  ShowTalk();
  if (!instanceCharBase) return;
  Util::SkeletonRandomSoundPlay(*instanceCharBase);
  Util::SkeletonRandomAnimationPlay(*instanceCharBase);
}

void popCharInfo::OnClickConfirm() {
  // Holds its own share of the options, so that the callbacks read after the screen calls below
  // stay valid even if cachedPopupData is replaced meanwhile.
  const std::shared_ptr<popCharInfoData> data = cachedPopupData;
  switch (cachedBtnType) {
    case ConfirmBtnType::Gacha:
      OnClickClose();
      Screens().OpenMainUI(eOutGameMainUIType::MU_CharGacha);
      break;
    case ConfirmBtnType::Use: RequestChange(); break;
    case ConfirmBtnType::Puzzle:
      // The opener's callback moves to the puzzle screen and runs when that one closes, not when
      // this popup does.
      Screens()
          .OpenSubUI(eOutGameSubUIType::SU_CharacterPuzzle, std::make_shared<CharacterPuzzleUIData>(cachedTableData.id))
          ->onClosed_ = data->onClosedPuzzlePopup;
      break;
    case ConfirmBtnType::Character:
      Screens().OpenMainUI(eOutGameMainUIType::MU_Character);
      if (data->clickDel) data->clickDel();
      break;
    case ConfirmBtnType::Ing:
    case ConfirmBtnType::Max: OnClickClose(); break;
  }
}

void popCharInfo::RequestChange() {
  if (!cachedCharData) return;
  auto callbacks = DelegateSet<cs_char_change_c>::ErrorNDataDel(&UserInfoManager::UpdateCharacterChange);
  // The callback is copied into the closure, so it does not depend on cachedPopupData when the
  // reply arrives. It runs before the popup closes.
  callbacks.SetCompleteDel(Guarded([this, onChosen = cachedPopupData->clickDel] {
    if (onChosen) onChosen();
    OnClickClose();
  }));
  WWWRequest::Requestchar_change(callbacks, cachedCharData->char_idx);
}

void popCharInfo::OnClickClose() { Screens().CloseSubUI(this); }

void popCharInfo::OnClosed(UIOption option) {
  // The talk is started by a delayed call, which is still pending if the popup is closed within
  // its first second.
  CancelCalls();
  Base::OnClosed(std::move(option));
}

REGISTER_COMPONENT(suCharacterGet,
                   FIELDS(backCollider, charParent, charNameLB, starControl, charCurLvLB, charMaxLvLB, expBar, expLB,
                          descBonusLB, descSkillLB, stateNew, stateLevelUp, levelFXObj),
                   OPERATIONS(OnClickConfirm, OnClickCharInfo));

void suCharacterGet::OnOpened(UIOption option) {
  Base::OnOpened(option);
  cachedUIData = OptionAs<suCharacterGetUIData>(option);
  const char_info& owned = cachedUIData->chardata;
  Log::Info("{0}", owned.char_midx);
  backCollider->SetActive(cachedUIData->IsBackShow);

  const std::optional<mst_character> row = DataManager::Getmst_character(owned.char_midx);
  cachedTableData = row ? *row : CharacterOrStandIn(owned.char_midx);
  if (Game::GameCharacterBase* model = ShowCharacterModel(owned.char_midx, kGetModelOrder, *charParent))
    model->PlayAnimation("happy", /*loop=*/true);
  charNameLB->text = StringLocalUtil::MIDXToName(owned.char_midx);
  starControl->object().SetActive(row.has_value());
  starControl->SetGrade(cachedTableData.grade);

  // Level 1 is what tells a new character from one that has risen, and it picks the effects, the
  // sound and whether the level-up runs.
  const bool isNew = owned.lv == 1;
  levelFXObj->SetActive(!isNew);
  stateNew->SetActive(isNew);
  stateLevelUp->SetActive(!isNew);
  SoundManager::Instance()->PlayFx(isNew ? "new-character" : "level-up");
  // A level-up from an earlier opening would otherwise go on writing to the same bar and labels.
  StopAllRoutines();
  if (!isNew) StartRoutine(PlayLevelUp(owned));

  descBonusLB->text = TitledBonus(cachedTableData, &owned, " : ");
  descSkillLB->text = StringLocalUtil::SkillInfo(cachedTableData, &owned);
}

// Takes the record by value, since the coroutine outlives the call and a reference into
// cachedUIData could dangle. For level 5 with 0.3 of its experience, the label starts at 4 and the
// bar at 0.3. The bar fills to 1, the label turns to 5 and swells, and the bar restarts at 0 and
// refills to 0.3.
Routine suCharacterGet::PlayLevelUp(char_info owned) {
  const float earned = ExperienceRatio(cachedTableData, owned);
  const bool canRiseFurther = owned.lv < cachedTableData.lv_max;
  Object& level = charCurLvLB->object();
  level.scale = {1, 1};
  charCurLvLB->text = std::to_string(SubtractSaturated(owned.lv, 1));
  charMaxLvLB->text = std::to_string(cachedTableData.lv_max);
  ShowExperience(*expBar, *expLB, earned);

  co_await Seconds(kLevelUpDelaySeconds);
  co_await FillExperience(1, kFillSeconds);
  charCurLvLB->text = std::to_string(owned.lv);
  // At the highest level there is nothing more to earn, so the bar stays full and the refill at
  // the end is skipped.
  if (canRiseFurther) ShowExperience(*expBar, *expLB, 0);
  co_await Tween::Scale(level, Vec2(kLevelSwellScale), kLevelSwellSeconds);
  co_await Tween::Scale(level, {1, 1}, kLevelSwellSeconds).SetEase(Ease::OutBack);
  if (canRiseFurther && earned > 0) co_await FillExperience(earned, kRefillSeconds);
}

Routine suCharacterGet::FillExperience(float to, float seconds) {
  // The starting fill is captured once. Reading it inside the closure would take the value that
  // the last step wrote and bend the linear course.
  const auto show = [this, from = expBar->fillAmount, to](float t) {
    ShowExperience(*expBar, *expLB, Lerp(from, to, t));
  };
  co_await Tween::Custom(object(), seconds, show).SetEase(Ease::Linear);
}

// The fill tween belongs to this screen's object and the swelling to the label's, so each needs
// its own kill.
void suCharacterGet::OnDeactivate() {
  Tween::Kill(object());
  if (charCurLvLB) Tween::Kill(charCurLvLB->object());
}

void suCharacterGet::OnClickConfirm() { Screens().CloseSubUI(this); }

// The details only cover this screen for a while, so the opener's chain must not take that for its end.
void suCharacterGet::OnClickCharInfo() {
  CloseAction chain = std::exchange(onClosed_, CloseAction());
  // The player's record has the harvest's end time, which the reply's lacks.
  const char_info* stored = UserInfoManager::Instance()->SearchCharInfoFromIDX(cachedUIData->chardata.char_idx);
  // If the player has no record under that index, the reply's own record is shown.
  Screens().OpenSubUI(eOutGameSubUIType::SU_CharInfo, std::make_shared<popCharInfo::popCharInfoData>(
                                                          cachedTableData, stored ? *stored : cachedUIData->chardata));
  onClosed_ = std::move(chain);
}

}  // namespace Tumbleroo::OutGame
