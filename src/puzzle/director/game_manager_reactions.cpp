// What the board does between two turns, and the counts that decide it.
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/characters/skill_effects.h"
#include "puzzle/effects/items/item_effects.h"
#include "puzzle/effects/scenery.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/objects/obstacles/hypnosis.h"
#include "puzzle/objects/obstacles/spider_web.h"
#include "puzzle/objects/obstacles/turret.h"

namespace Tumbleroo::Game {
namespace {

// Polls in `READY` until the board is still, then runs one routine that plays the reactions
// strictly one after another and ends in `USER`. The boss and the character's skills can leave
// something to resolve, so after each of them the routine may leave for `MATCH` instead. Reactions
// it did not reach keep their counts and get their turn in a later `READY`. The `Add...Cursor`
// methods raise those counts between passes, and each counted reaction zeroes its own when it
// runs.
enum ReadyStep { Settle = 0, Reacting = 99 };

/// A repeating skill in a later slot never fires.
constexpr int kRepeatingSkillSlots = 2;
/// Moves and cascades from one material to the next.
constexpr int kMaterialInterval = 3;
constexpr float kMysteryPauseSeconds = 0.5f;

bool IsDropMission() {
  return GameStageManager::I()->stageInfo.missionInfo.missioinType == MissionInfo::MissionType::DROP;
}

// A limit of 0 means no spiders in this stage; it blocks both the counting and the effect.
bool HasSpiders() { return GameStageManager::I()->stageInfo.frontSpiderWebInfo.limitCount != 0; }

}  // namespace

void GameManager::Update_Ready() {
  if (_step != Settle || !IsAllGameObjectStop()) return;
  if (NeedsResolving()) return SetState(State::MATCH);
  // With the step at `Reacting`, later frames return at the top, so no second routine starts. It
  // is set before the start because the routine ends in `SetState`, whose result a later `SetStep`
  // could overwrite.
  SetStep(Reacting);
  _reactions = StartRoutine(Update_Ready_Process());
}

bool GameManager::NeedsResolving() const {
  GameStageManager& board = *GameStageManager::I();
  // Only a boss stage leaves on a cleared mission here; without a boss, a standing match is
  // needed.
  return board.CheckMatch() || (board.boss && IsMissionClear());
}

Routine GameManager::Update_Ready_Process() {
  if (GameStageManager::I()->boss) {
    co_await Update_Ready_ProcessBoss();
    if (NeedsResolving()) co_return SetState(State::MATCH);
  }
  if (IsMysteryEffectDue()) co_await Update_Ready_ProcessItem();
  for (int slot = 0; slot < kRepeatingSkillSlots; ++slot) {
    GameCharacterBase::SkillData& skill = character->skillData[slot];
    // Only slots 0 and 1 are looked at. If slot 0's skill leaves a match, the routine ends and
    // slot 1 waits for a later pass.
    if (skill.type != GameCharacterBase::SkillData::Type::REPEAT || !skill.IsSkillInvoke()) continue;
    co_await Update_Ready_ProcessSkill(slot);
    if (NeedsResolving()) co_return SetState(State::MATCH);
  }
  if (_spiderEffectCursor > 0) co_await Update_Ready_ProcessSpider();
  if (_infectionHypnosisCursor > 0) co_await Update_Ready_ProcessHypnosis();
  if (_blockRocksCursor > 0) co_await Update_Ready_ProcessBlockRocks();
  // Called without a condition, since it also waits for enemy effects that are still alive when
  // there are no turrets.
  co_await Update_Ready_ProcessTurret();
  SetState(State::USER);
}

Routine GameManager::Update_Ready_ProcessBoss() {
  const Ref<BossBase> boss = GameStageManager::I()->boss;
  co_await NextFrame();
  boss->ProcessAction();
  co_await Until(IsBossAtRest);
  if (boss->ProcessStartAbility()) co_await Until(IsBossAtRest);
  // The caller looks for matches next, and that needs a board that has come to rest after the
  // boss's actions.
  co_await Until([this] { return IsAllGameObjectStop(); });
}

Routine GameManager::Update_Ready_ProcessItem() {
  co_await Seconds(kMysteryPauseSeconds);
  StartItemEffect("ItemEffect_ReadyMysteryEffect");
  _mysteryEffectCursor = 0;
  co_await Until([] { return *ItemEffectBase::totalCount == 0; });
  // The list is shared by the item effects, so it is emptied only after the last of them has gone.
  ItemEffectBase::targetCellList->clear();
}

Routine GameManager::Update_Ready_ProcessSkill(int skill_index) {
  SpotlightCharacter(true);
  character->ProcessRepeatSkill(skill_index);
  co_await Until([] { return *CharacterSkillEffectBase::totalCount == 0; });
  bgMask->SetEnable(false);  // The character steps back when the next move ends.
}

Routine GameManager::Update_Ready_ProcessSpider() {
  if (HasSpiders()) FrontSpiderWeb::CreateSpiderEffect();
  // The count starts at 1, so the first pass to get this far comes here even in a stage without
  // spiders. There it only drops to 0 and stays there, because `AddSpiderEffectCursor` then adds
  // 0.
  _spiderEffectCursor = 0;
  co_await Until([] { return *SpiderEffect::totalCount == 0; });
}

Routine GameManager::Update_Ready_ProcessHypnosis() {
  SkinHypnosis::CreateHypnosis();
  _infectionHypnosisCursor = 0;
  co_await Until([] { return !*DeviceHypnotics::createFlag; });
}

Routine GameManager::Update_Ready_ProcessBlockRocks() {
  const auto isHardening = [](const Cell& cell) { return cell.linkBlock && cell.linkBlock->blockInfo.rocksFlag; };
  for (const Cell* cell : GameStageManager::I()->FindCells(isHardening)) {
    // Cells whose block is flagged but is not a `BlockMatch` are skipped.
    if (auto* block = dynamic_cast<BlockMatch*>(cell->linkBlock.get())) block->ProcessRocks();
  }
  _blockRocksCursor = 0;
  // Nothing is awaited here; this statement is what makes the function a coroutine that its caller
  // can await.
  co_return;
}

Routine GameManager::Update_Ready_ProcessTurret() {
  if (!DummyTurret::turretList->empty()) DummyTurret::ProcessTurrets();
  co_await Until([] { return *EnemyEffectBase::totalCount == 0; });
}

bool GameManager::IsMysteryEffectDue() const {
  // The cursor starts at this threshold, so the item is due at the first chance in a play, and
  // after that only when the count has climbed from 0 to the threshold again.
  return _useMysteryEffectItem && _mysteryEffectCursor >= Define::VALUE::MYSTERY_EFFECT_CURSOR;
}

// The flag adds 1 or 0, so nothing is counted unless the item was chosen.
void GameManager::AddMysteryEffectCursor() { _mysteryEffectCursor += _useMysteryEffectItem; }
void GameManager::AddSpiderEffectCursor() { _spiderEffectCursor += HasSpiders(); }

void GameManager::AddInfectionHypnosisCursor() {
  // Counted only while a hypnosis or a device is on the board, so other stages never reach that
  // reaction.
  if (!SkinHypnosis::hypnosisList->empty() || !DeviceHypnotics::hypnoticsList->empty()) ++_infectionHypnosisCursor;
}

void GameManager::AddTurretCreateObstockCursor() {
  if (!DummyTurret::turretList->empty()) DummyTurret::AddCreateObstockCursors();
}

void GameManager::AddBossActionCursor() {
  if (BossBase* boss = GameStageManager::I()->boss) boss->AddCursor();
}

void GameManager::AddCreateDropBlockCursor() {
  if (!IsDropMission() || enableCreateMaterialBlock) return;
  // From 0, the third call reaches 3, allows a material and zeroes the count. Further calls are
  // ignored until the permission is withdrawn.
  if (++_createMaterialBlockCursor >= kMaterialInterval) EnableCreateDropBlock(true);
}

void GameManager::EnableCreateDropBlock(bool enable_) {
  enableCreateMaterialBlock = enable_;
  _createMaterialBlockCursor = 0;
}

void GameManager::SubCreateCharacterPieceBlockCursor() {
  if (!IsDropMission() || characterPieceCreateFlag == 0 || enableCreateCharacterPieceBlock) return;
  // Keeps a spent countdown from granting a second piece. From 2, the first call leaves 1, the
  // second reaches 0 and allows the piece, and later calls stop here or above.
  if (createCharacterPieceBlockCursor <= 0) return;
  --createCharacterPieceBlockCursor;
  if (createCharacterPieceBlockCursor == 0) EnableCreateCharacterPieceBlock(true);
}

}  // namespace Tumbleroo::Game
