/*
 * Plays a figure's animations and runs the character's three skills. A one-shot animation falls
 * back to the waiting one through the skeleton's completion callback, while OnFrame adds fidgets
 * and, for the character, the particles of a mood. InitSkillData has to fill the skill slots
 * first. IsSkillInvoke then tests cool-down, board and chance; ProcessSkill spawns the effect
 * without repeating those tests, so a caller that wants them asks beforehand. Both reset the
 * slot's cursor, which AddRepeatSkillCursor advances.
 */
#include "puzzle/effects/characters/game_character.h"

#include "engine/animation/particles.h"
#include "engine/scene/register.h"
#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/util.h"
#include "masterdata/data_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;
using SkillType = GameCharacterBase::SkillData::Type;

constexpr int kStartCreateBlock = 2101, kRepeatCreateBlock = 3001, kAddBlockScore = 2501;

/// By skill code; each name follows "CharacterSkillEffect_".
const std::map<int, std::string_view> kSkillEffects = {
    {kStartCreateBlock, "ActiveStart_CreateBlock"},
    {2102, "ActiveStart_AddTurn"},
    {2103, "ActiveStart_AddScore"},
    {2104, "ActiveStart_AttackBoss"},
    {kAddBlockScore, "Active_AddBlockScore"},
    {2601, "ActiveEnd_AddScore"},
    {kRepeatCreateBlock, "Repeat_CreateBlock"},
    {3101, "Repeat_RemoveObject"},
    {3201, "Repeat_AddTurn"},
    {3202, "Repeat_AddScore"},
    {3301, "Repeat_AttackBoss"},
};

// The digits of the code choose the moment: 2501 has 2 and 5, so it is ACTIVE, 2601 is ACTIVE_END,
// and 3101 is REPEAT whatever its hundreds digit. Anything else gives NONE, such as 2301.
SkillType TypeOfCode(int code) {
  const int thousands = Util::GetCipherNum(code, 4), hundreds = Util::GetCipherNum(code, 3);
  if (thousands != 2) return thousands == 3 ? SkillType::REPEAT : SkillType::NONE;
  return hundreds == 6   ? SkillType::ACTIVE_END
         : hundreds == 5 ? SkillType::ACTIVE
         : hundreds == 1 ? SkillType::ACTIVE_START
                         : SkillType::NONE;
}

// One animal box or animal lock on the board is enough to refuse. Otherwise ten unlocked cells
// with match blocks are needed: nine fail, ten pass.
bool HasRoomForNewBlocks() {
  constexpr size_t kFewestFreeBlocks = 10;
  const GameStageManager& board = *GameStageManager::I();
  const auto collects = [](const Cell& cell) {
    using enum DeviceInfo::Type;
    return cell.linkDevice &&
           (cell.linkDevice->deviceInfo.type == ANIMAL_BOX || cell.linkDevice->deviceInfo.type == ANIMAL_LOCK);
  };
  const auto isFree = [](const Cell& cell) {
    return !cell.IsLock() && cell.linkBlock && cell.linkBlock->blockInfo.IsMatchBlock();
  };
  return board.FindCells(collects).empty() && board.FindCells(isFree).size() >= kFewestFreeBlocks;
}

}  // namespace

REGISTER_COMPONENT(IdleFigure, FIELDS(shadow));
REGISTER_COMPONENT(GameAnimalBase);

void IdleFigure::OnCreate() {
  meshRenderer = skeletonAnimation = &object().Require<Skeleton>();
  // A looping animation with a count of 0 is left to go on at the end of a cycle. The waiting
  // animation is started that way, so its own completion doesn't restart it.
  skeletonAnimation->onComplete.Add(this, [this](const std::string&) {
    if (!looping_ || _loopCount > 0) PlayWaitAnimation();
  });
  ArmIdleTimer();
}

void IdleFigure::ArmIdleTimer() {
  _currentActionTime = 0;
  _actionTime = static_cast<float>(CosmeticChance().Range(50, 100)) * 0.1f;
}

void IdleFigure::PlayAnimation(const std::string& animation_name, bool loop, int loop_count) {
  skeletonAnimation->SetAnimation(0, animation_name, loop);
  looping_ = loop;
  _loopCount = loop_count;
}

void IdleFigure::OnFrame() {
  if (CurrentAnimation() != "stand") return;
  _currentActionTime += Time::Delta() * skeletonAnimation->timeScale;
  if (_currentActionTime < _actionTime) return;
  PlayAnimation("action", false);
  ArmIdleTimer();
}

GameCharacterBase::SkillData::SkillData(int skill_id, float bonus_percent) : id(skill_id), bonusPercent(bonus_percent) {
  if (const auto row = GetMstCharacterSkill()) type = TypeOfCode(row->skill_type);
}

std::optional<mst_character_skill> GameCharacterBase::SkillData::GetMstCharacterSkill() const {
  return id > 0 ? DataManager::Getmst_character_skill(id) : std::nullopt;
}

bool GameCharacterBase::SkillData::IsSkillInvoke() {
  const auto row = GetMstCharacterSkill();
  if (!row) return false;
  if (type == Type::REPEAT) {
    if (cursor < row->cool_time) return false;
    // Restarted before the board and chance tests, so a failed try costs a whole cool-down: with a
    // cool_time of 3, the next try needs three more counts.
    cursor = 0;
  }
  if ((row->skill_type == kStartCreateBlock || row->skill_type == kRepeatCreateBlock) && !HasRoomForNewBlocks())
    return false;
  // Strictly below: a percent of 20 with a bonus of 5 passes on a draw of 24 and fails on 25.
  return Util::GetPercent() < row->percent + bonusPercent;
}

REGISTER_COMPONENT(GameCharacterBase, FIELDS(midx, audioClips, panicEffectTemplate, exclamationEffectTemplate,
                                             sadEffectTemplate, happyEffectTemplate));

void GameCharacterBase::OnCreate() {
  IdleFigure::OnCreate();
  mstCharacter = DataManager::Getmst_character(midx);
}

// All three slots get the same bonus: 4 levels gained at 0.5 each add 2. Rebuilding the slots also
// sets their cursors to 0. Without a character row they stay as they were.
void GameCharacterBase::InitSkillData(int idx) {
  if (!mstCharacter) return;
  const auto user = OutGame::UserInfoManager::Instance();
  const OutGame::char_info* owned = user ? user->SearchCharInfoFromIDX(idx) : nullptr;
  const float bonus =
      mstCharacter->lv_up_add_skill_percent * static_cast<float>(OutGame::LevelsGained(*mstCharacter, owned));
  skillData = {{{mstCharacter->skill1_id, bonus}, {mstCharacter->skill2_id, bonus}, {mstCharacter->skill3_id, bonus}}};
}

void GameCharacterBase::ProcessSkill(int skill_index, SkillData::Type type) {
  constexpr Vec2 kAboveHead{0, 100};
  constexpr size_t kSkillVoice = 1;
  SkillData& skill = skillData.at(skill_index);
  const auto row = skill.GetMstCharacterSkill();
  if (!row || skill.type != type) return;
  if (const auto effect = kSkillEffects.find(row->skill_type); effect != kSkillEffects.end()) {
    SpawnEffect<CharacterSkillEffectBase>(Format("CharacterSkillEffect_{0}", effect->second),
                                          object().WorldPosition() + kAboveHead)
        .Init(skill);
    Corvane::GameSoundManager::I()->PlaySound(audioClips.at(kSkillVoice), 1);
  }
  // The effect took its copy of the skill in Init, before this reset. A code without an entry in
  // the table also gets here and plays the reaction.
  skill.cursor = 0;
  PlayAnimation("happy", false);
}

void GameCharacterBase::AddRepeatSkillCursor() {
  for (SkillData& skill : skillData) skill.cursor += skill.type == SkillData::Type::REPEAT;
}

// No chance is rolled, and matching skills add up: 10 and 20 for the same kind give 30.
int GameCharacterBase::GetSpecialBlockBonusScore(eBlockKind block_kind) const {
  int bonus = 0;
  for (const SkillData& skill : skillData) {
    const auto row = skill.type == SkillData::Type::ACTIVE ? skill.GetMstCharacterSkill() : std::nullopt;
    if (row && row->skill_type == kAddBlockScore && row->block_kind == block_kind) bonus += row->value;
  }
  return bonus;
}

void GameCharacterBase::PlayAnimation(const std::string& animation_name, bool loop, int loop_count) {
  IdleFigure::PlayAnimation(animation_name, loop, loop_count);
  if (CurrentAnimation() == "surprised") CreateEffect(exclamationEffectTemplate, "eff_exclamation");
  // Zero tells IsEffectDue that a reaction has just begun, so its first particle doesn't wait for
  // the interval.
  _currentEffectTime = 0;
}

Object* GameCharacterBase::CreateEffect(const TemplateRef& effect, std::string_view bone) {
  const std::optional<Vec2> place = skeletonAnimation->BonePosition(bone);
  if (!effect || !place) return nullptr;
  Object& clone = effect.Instantiate(&object());
  clone.position = *place;
  SetEffectLayer(clone);
  return &clone;
}

void GameCharacterBase::SetEffectLayer(Object& effect) const {
  effect.SetLayerRecursively(object().layer);
  for (Visual* visual : effect.GetAllInChildren<Visual>()) {
    visual->sortingLayer = meshRenderer->sortingLayer;
    visual->sortingOrder = meshRenderer->sortingOrder + 1;
  }
}

void GameCharacterBase::SetSkeletonDataAsset(const SkeletonRef& data) {
  // PlayAnimation uses track 0, so it is emptied before the data changes and no animation of the
  // old skeleton runs on.
  skeletonAnimation->ClearTrack(0);
  skeletonAnimation->skeleton = data;
  ArmIdleTimer();
}

bool GameCharacterBase::IsEffectDue(float interval) {
  // Without the test on Delta, a frozen clock would leave the time at 0 and report a new start on
  // every frame.
  const bool first = _currentEffectTime == 0 && Time::Delta() > 0;
  _currentEffectTime += Time::Delta();
  if (first || _currentEffectTime <= interval) return first;
  // Subtracting keeps the overshoot: at 0.32 with an interval of 0.3, 0.02 carries over, so late
  // frames don't slow the rhythm.
  _currentEffectTime -= interval;
  return true;
}

void GameCharacterBase::OnFrame() {
  constexpr int kStarBones = 3;
  IdleFigure::OnFrame();
  const std::string animation = CurrentAnimation();
  if (animation == "happy" && IsEffectDue(0.3f)) {
    // Advanced before use, so a new character's first star sits at eff_star2, then come eff_star3
    // and eff_star1.
    _bonesIndex = (_bonesIndex + 1) % kStarBones;
    Object* star = CreateEffect(happyEffectTemplate, Format("eff_star{0}", _bonesIndex + 1));
    if (star && star->position.x > 0) star->scale.x = -1;
  } else if (animation == "sad" && IsEffectDue(0.35f)) {
    for (const char* bone : {"eff_sad1", "eff_sad2"}) CreateEffect(sadEffectTemplate, bone);
  } else if (animation == "uneasy" && IsEffectDue(0.3f)) {
    CreateEffect(panicEffectTemplate, "eff_panic");
  }
}

}  // namespace Tumbleroo::Game
