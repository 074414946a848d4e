/*
 * Carries out a skill in timed steps. Init loads the amount and block kind from the master row, a
 * short announcement follows, Perform acts once, and the effect finishes when IsDone agrees. The
 * subclasses differ in those last two. Most of them send out flying effects or texts and wait for
 * the counter of that type to reach zero; the counter is shared, so they also wait for ones sent
 * from elsewhere. The skill icon runs steps of its own and outlasts the effect that spawned it.
 */
#include "puzzle/effects/characters/skill_effects.h"

#include "engine/animation/tween.h"
#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/objects/bosses/boss_base.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::SceneObjectManager;
using Corvane::Util;

/// Up to `count` different cells, drawn at random from those that qualify.
std::vector<Cell*> DrawCells(int count, const std::function<bool(const Cell&)>& qualifies) {
  std::vector<Cell*> candidates, drawn;
  for (Cell* cell : GameStageManager::I()->cellList.list) {
    if (cell && qualifies(*cell)) candidates.push_back(cell);
  }
  // Each pick leaves the candidates, so no candidate is drawn twice. Asked for 5 with 3
  // candidates, this returns 3.
  while (std::ssize(drawn) < count && !candidates.empty()) {
    const auto pick = candidates.begin() + Util::RandomMinMax(0, static_cast<int>(candidates.size()) - 1);
    drawn.push_back(*pick);
    candidates.erase(pick);
  }
  return drawn;
}

std::pair<ObjectType, int> LayerAndTypeOf(eBlockKind kind) {
  // For these kinds the number of the kind is also the number of the block type; the others need
  // the table. A kind in neither gives NONE, for which IsTarget accepts no cell.
  if (kind >= eBlockKind::Bear_Watson && kind <= eBlockKind::Owl_Bobo)
    return {ObjectType::BLOCK, static_cast<int>(kind)};
  switch (kind) {
    case eBlockKind::PoisonMushroom: return {ObjectType::BLOCK, static_cast<int>(BlockInfo::Type::POISON_MUSHROOM)};
    case eBlockKind::Hay: return {ObjectType::DUMMY, static_cast<int>(DummyInfo::Type::HAY)};
    case eBlockKind::Rocks: return {ObjectType::DUMMY, static_cast<int>(DummyInfo::Type::ROCKS)};
    case eBlockKind::Locked: return {ObjectType::FRONT, static_cast<int>(FrontInfo::Type::LOCKED)};
    case eBlockKind::Ice: return {ObjectType::FRONT, static_cast<int>(FrontInfo::Type::ICE)};
    case eBlockKind::Hypnosis: return {ObjectType::SKIN, static_cast<int>(SkinInfo::Type::HYPNOSIS)};
    default: return {ObjectType::NONE, 0};
  }
}

// An absent cover counts as open, and so does one whose destroy kind is DIRECT; any other shields
// what lies beneath.
bool LetsHitThrough(const ObjectBase* cover) {
  return !cover || cover->GetNormalDestroyKind() == ObjectBase::DestroyKind::DIRECT;
}

}  // namespace

REGISTER_COMPONENT(CharacterSkillEffectBase);

void CharacterSkillEffectBase::Init(const GameCharacterBase::SkillData& skill_data) {
  constexpr Vec2 kTextOffset{50, 100};
  skillData = skill_data;
  const auto row = skillData.GetMstCharacterSkill();
  if (!row) return Log::Error("The character skill {0} is not in the master data", skillData.id);
  value = row->value;
  blockKind = row->block_kind;
  object().SetActive(true);
  animator->Play("Skill");
  SpawnEffect("CharacterSkillTextEffect", position() + kTextOffset);
  SetStep(Announce);
}

void CharacterSkillEffectBase::RunStep() {
  if (_step == Announce && _stepTime >= 0.1f) {
    SetStep(Act);
  } else if (_step == Act) {
    // The step moves on in the same call, so this runs once. IsDone is first asked on a later
    // call, after everything has been sent.
    Perform();
    SetStep(Await);
  } else if (_step == Await && IsDone()) {
    Finish();
  }
}

REGISTER_COMPONENT(AddScoreSkillEffect);
REGISTER_COMPONENT(CharacterSkillEffect_ActiveStart_AddScore);
REGISTER_COMPONENT(CharacterSkillEffect_Repeat_AddScore);
REGISTER_COMPONENT(CharacterSkillEffect_ActiveEnd_AddScore);

// The points count at once; the text only shows them, and the effect waits for it.
void AddScoreSkillEffect::Perform() {
  GameManager::I()->AddScore(value);
  ShowBonus(value, position());
}

bool AddScoreSkillEffect::IsDone() const { return *UIBonusScoreText::totalCount == 0; }

REGISTER_COMPONENT(AddTurnSkillEffect);
REGISTER_COMPONENT(CharacterSkillEffect_ActiveStart_AddTurn);
REGISTER_COMPONENT(CharacterSkillEffect_Repeat_AddTurn);

void AddTurnSkillEffect::Perform() { UITurnBonusEffect::Send(value, position(), /*extra_move=*/false); }

bool AddTurnSkillEffect::IsDone() const { return *UITurnBonusEffect::totalCount == 0; }

REGISTER_COMPONENT(AttackBossSkillEffect);
REGISTER_COMPONENT(CharacterSkillEffect_ActiveStart_AttackBoss);
REGISTER_COMPONENT(CharacterSkillEffect_Repeat_AttackBoss);

void AttackBossSkillEffect::Perform() {
  const BossBase* boss = GameStageManager::I()->boss;
  // With nothing sent, IsDone rests on the shared count alone, so the effect ends on the next call
  // unless another boss attack is under way.
  if (!boss) return;
  SpawnEffect<BossAttackEffect>("BossAttackEffect", position())
      .Init(Util::RandomMinMax(0, 2), position(), boss->pivot->WorldPosition(), value);
}

bool AttackBossSkillEffect::IsDone() const { return *BossAttackEffect::totalCount == 0; }

REGISTER_COMPONENT(CreateBlockSkillEffect);
REGISTER_COMPONENT(CharacterSkillEffect_ActiveStart_CreateBlock);
REGISTER_COMPONENT(CharacterSkillEffect_Repeat_CreateBlock);

void CreateBlockSkillEffect::Init(const GameCharacterBase::SkillData& skill_data) {
  CharacterSkillEffectBase::Init(skill_data);
  // The base's Init fills in blockKind, so it has to run first.
  blockInfo = BlockInfo(blockKind);
}

void CreateBlockSkillEffect::Perform() {
  const auto wouldChange = [this](const Cell& cell) {
    // Blocks that already have the type are left out, so none of the `value` draws is spent
    // without a change.
    return cell.HoldsFreePlainBlock() && cell.linkBlock->blockInfo.type != blockInfo.type;
  };
  for (Cell* cell : DrawCells(value, wouldChange)) {
    SpawnEffect<CreateBlockEffect>("CreateBlockEffect", position()).Init(cell, blockInfo, position(), cell->position());
  }
}

bool CreateBlockSkillEffect::IsDone() const { return *CreateBlockEffect::totalCount == 0; }

REGISTER_COMPONENT(CharacterSkillEffect_Repeat_RemoveObject);

void CharacterSkillEffect_Repeat_RemoveObject::Init(const GameCharacterBase::SkillData& skill_data) {
  CharacterSkillEffectBase::Init(skill_data);
  std::tie(_objectType, _typeIndex) = LayerAndTypeOf(blockKind);
}

// Covers count from the outside in: a front shields skin, block and dummy, and a skin shields
// block and dummy. Under a front that isn't DIRECT, only the front itself can be a target.
bool CharacterSkillEffect_Repeat_RemoveObject::IsTarget(const Cell& cell) const {
  const auto wanted = [this](auto type) { return static_cast<int>(type) == _typeIndex; };
  const bool pastFront = LetsHitThrough(cell.linkFront), pastCovers = pastFront && LetsHitThrough(cell.linkSkin);
  switch (_objectType) {
    case ObjectType::BLOCK: return pastCovers && cell.linkBlock && wanted(cell.linkBlock->blockInfo.type);
    case ObjectType::DUMMY: return pastCovers && cell.linkDummy && wanted(cell.linkDummy->dummyInfo.type);
    case ObjectType::SKIN: return pastFront && cell.linkSkin && wanted(cell.linkSkin->skinInfo.type);
    case ObjectType::FRONT: return cell.linkFront && wanted(cell.linkFront->frontInfo.type);
    default: return false;
  }
}

void CharacterSkillEffect_Repeat_RemoveObject::Perform() {
  for (Cell* cell : DrawCells(value, [this](const Cell& each) { return IsTarget(each); })) {
    SpawnEffect<RemoveObjectEffect>("RemoveObjectEffect", cell->position()).Init(cell, position(), cell->position());
  }
}

bool CharacterSkillEffect_Repeat_RemoveObject::IsDone() const { return *RemoveObjectEffect::totalCount == 0; }

REGISTER_COMPONENT(CharacterSkillEffect_Active_AddBlockScore);

// Changes no score: the extra points come from GetSpecialBlockBonusScore. The icon is spawned
// under the panel, so it goes on after this effect ends at 0.5 s; its own way takes 0.3 + 0.5 +
// 0.2 = 1 s.
void CharacterSkillEffect_Active_AddBlockScore::Perform() {
  Object& panel = GameUIManager::I()->skillInfo->object();
  const Vec2 start = position() + Vec2(0, 100);
  SceneObjectManager::Spawn("UI", "UISkillIcon", &panel, start)
      .Require<UISkillIcon>()
      .Init(static_cast<int>(blockKind), start, panel.WorldPosition());
}

REGISTER_COMPONENT(UISkillInfo);
REGISTER_COMPONENT(UISkillIcon, FIELDS(iconSprite));

void UISkillIcon::Init(int icon_index, Vec2 start_pos, Vec2 end_pos) {
  _startPos = start_pos;
  _endPos = end_pos;
  iconSprite->SetSprite(icon_index);
  // Starts at no size, since the object is activated before Grow has set a first scale.
  iconSprite->object().scale = Vec2();
  object().SetActive(true);
  SetStep(Grow);
  PlayFx("build-collect");
}

void UISkillIcon::RunStep() {
  constexpr float kGrowSeconds = 0.3f, kHoldSeconds = 0.5f, kFlightSeconds = 0.2f, kPinnedScale = 0.7f;
  Object& icon = iconSprite->object();
  const auto punch = [&icon](float by) { Tween::PunchScale(icon, Vec2(by), 0.2f, 10, 0.5f); };
  if (_step == Grow) {
    icon.scale = Vec2(std::min(_stepTime / kGrowSeconds, 1.f));
    if (_stepTime < kGrowSeconds) return;
    // The step after each punch leaves the scale alone, so nothing here overwrites it: Hold only
    // waits, and Pinned has no branch.
    punch(0.5f);
    SetStep(Hold);
  } else if (_step == Hold && _stepTime >= kHoldSeconds) {
    SetStep(Flying);
  } else if (_step == Flying) {
    const float t = std::min(_stepTime / kFlightSeconds, 1.f);
    // Squaring t makes the flight speed up: at 0.1 s t is 0.5, so a quarter of the way is covered,
    // while the scale, linear in t, is 0.85. The clamp on t makes it land exactly on the end
    // position.
    object().SetWorldPosition(Lerp(_startPos, _endPos, t * t));
    icon.scale = Vec2(std::lerp(1.f, kPinnedScale, t));
    if (t < 1) return;
    punch(0.3f);
    SceneObjectManager::Spawn("Particle", "Particle_Medal", GameUIManager::I()->uiEffectRoot, _endPos);
    SetStep(Pinned);
    PlayFx("congratulation");
  }
}

}  // namespace Tumbleroo::Game
