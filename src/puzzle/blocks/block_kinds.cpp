/*
 * Runs the removal of blocks without a colour, which mostly takes several frames. A rainbow hands
 * the clearing to an effect and stands still until DirectRemove() ends it. Cargo is taken by
 * Update_Wait() once it rests on an exit. A one-hit obstacle goes from SubLevel() through OnHit()
 * and Destroy(bool) into the REMOVE state, and Update_Remove() later returns it to the pool. A
 * protected cell holds these steps back. Blocks are reused, so OnActivate() clears the flags that
 * stop a second removal.
 */
#include "puzzle/blocks/block_kinds.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/mission_effects.h"
#include "puzzle/effects/board/rainbow_effects.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

constexpr int kMaterialLongestIdleTenths = 100;
/// The exit stays free for this long after a material has left.
constexpr float kExitPauseSeconds = 0.5f;
constexpr float kShortestRemoveSeconds = 0.2f;
constexpr int kNoteIconId = 910;
constexpr int kScatteredNotes = 2;
constexpr float kScatterDelaySeconds = 0.3f;
constexpr Vec2 kScatterOffset{-20, 20};

void FlyToMissionIcon(const BlockBase& block, int iconId) {
  const MissionBoard& board = *GameManager::I()->missionBoard;
  SpawnEffect<MaterialMissionEffect>("MaterialMissionEffect", block.position())
      .Init(board.missionBoardInfo.stageKind, iconId, block.position(), board.IconPosition(),
            block.sprite->object().scale);
}

/// `NONE` when the board has no colour left that a rainbow could take.
BlockInfo::Type PickFreeColor() {
  const auto& cells = GameStageManager::I()->cellList.list;
  const auto& taken = *BlockSpecialEffect_Rainbow_Normal::targetBlockTypetList;
  const int count = static_cast<int>(cells.size());
  // A random start with a wrap visits each cell once without favouring the front of the list: with
  // 5 cells and start 3 the order is 3, 4, 0, 1, 2.
  const int start = Random::Range(0, count);
  for (int i = 0; i < count; ++i) {
    const Cell& cell = *cells[(start + i) % count];
    const BlockBase* block = cell.linkBlock;
    // A covered block, or one that a rainbow has already picked, does not put its colour forward.
    if (!block || cell.IsEmpty() || cell.IsCovered() || block->state == BlockBase::State::SELECT) continue;
    if (block->blockInfo.IsMatchBlock() && std::ranges::count(taken, block->blockInfo.type) == 0) {
      return block->blockInfo.type;
    }
  }
  return BlockInfo::Type::NONE;
}

}  // namespace

REGISTER_COMPONENT(BlockRainbow);

void BlockRainbow::OnActivate() {
  Base::OnActivate();
  _removeFlag = _directRemovePending = false;
}

void BlockRainbow::OnFrame() {
  // Tested before _removeFlag, because that flag is normally still set when the effect ends on a
  // protected cell, and the retry must run although the block otherwise stands still.
  if (_directRemovePending) {
    DirectRemove();
  } else if (!_removeFlag) {
    Base::OnFrame();
  }
}

void BlockRainbow::Remove(BlockInfo::Type match_block_type, Cell* partner_cell) {
  if (IsCellProtected() || _removeFlag) return;
  // Set only after the protection test, so that a call refused there can be made again later.
  _removeFlag = true;
  auto& effect = SpawnEffect<BlockSpecialEffect_Rainbow_Normal>("BlockSpecialEffect-Rainbow_Normal", position());
  effect.Init(linkCell, partner_cell, BlockInfo(match_block_type));
  // The effect decides about the antidote tile, but it is DirectRemove() that calls
  // CreateAntidotesObject(), so the flag is carried over to the block.
  createAntidotesFlag = effect.createAntidotesFlag;
}

void BlockRainbow::Remove() { Remove(PickFreeColor(), nullptr); }

void BlockRainbow::DirectRemove() {
  _directRemovePending = IsCellProtected();
  if (_directRemovePending) return;
  CreateAntidotesObject();
  RemoveBackObject(DestroyType::NORMAL);
  RemoveNearObject(DestroyType::NORMAL, false);
  Base::DirectRemove();
}

REGISTER_COMPONENT(BlockCargo);

bool BlockCargo::IsOnExit() const { return linkCell && linkCell->cellInfo.type == CellInfo::Type::OUT && !IsCovered(); }

// Cargo that is due to leave counts as moving, so the director waits for it, even while protection
// delays the departure.
bool BlockCargo::IsStop() const { return !(IsOnExit() && MayLeave()) && Base::IsStop(); }

void BlockCargo::Update_Wait() {
  if (!IsOnExit() || IsCellProtected() || !MayLeave()) return Base::Update_Wait();
  // Leave() needs the block's cell and position, so it has to run before the removal.
  Leave();
  Remove();
}

REGISTER_COMPONENT(BlockMaterial);

void BlockMaterial::OnActivate() {
  Base::OnActivate();
  ++*totalCount;
}

void BlockMaterial::OnDeactivate() {
  Base::OnDeactivate();
  --*totalCount;
  // The manager may be gone by the time a block is switched off, hence the test.
  if (GameManager* game = GameManager::I()) game->EnableCreateDropBlock(false);
}

void BlockMaterial::SetBlock(const BlockInfo& block_info) {
  Base::SetBlock(block_info);
  // The picture follows the stage's mission and not block_info. Its id is the value of the
  // MaterialType; an id without a picture leaves the sprite as it was.
  materialType = GameStageManager::I()->stageInfo.missionInfo.materialType;
  if (const int id = static_cast<int>(materialType); sprite->spriteList.contains(id)) sprite->SetSprite(id);
}

void BlockMaterial::InitWaitAniTime() { DrawWaitAniTime(kMaterialLongestIdleTenths); }

// During the player's turn this is false, so IsStop() falls back to the base's answer and a
// material resting on its exit does not hold up the turn.
bool BlockMaterial::MayLeave() const { return GameManager::I()->state != GameManager::State::USER; }

void BlockMaterial::Leave() {
  CheckMission(true);
  linkCell->DisableDrop(kExitPauseSeconds);
}

bool BlockMaterial::CheckMission(bool enable_effect) {
  MissionBoard& board = *GameManager::I()->missionBoard;
  if (IsCovered() || !board.Wants(eStageKind::Drop)) return false;
  // Only one of the two happens here: a flight, or an immediate count. Doing both would count the
  // material twice.
  enable_effect ? FlyToMissionIcon(*this, static_cast<int>(materialType)) : board.CountDown(eStageKind::Drop);
  return true;
}

REGISTER_COMPONENT(BlockCharacterPiece);

REGISTER_COMPONENT(BlockOneHit);

void BlockOneHit::OnActivate() {
  Base::OnActivate();
  _removeFlag = false;
}

// The size of the hit is ignored. The result tells whether this call was the hit that broke the
// block; under protection, or after the first hit, it is false and nothing is counted.
bool BlockOneHit::SubLevel(int /*sub_*/) {
  if (IsCellProtected() || _removeFlag) return false;
  _removeFlag = true;
  OnHit();
  return true;
}

void BlockOneHit::OnHit() {
  Destroy(true);
  GameManager::I()->AddQuestBlock(blockInfo.blockKind());
}

void BlockOneHit::Destroy(bool /*effect_*/) {
  // A second call would otherwise restart the removal and its sound.
  if (state == State::REMOVE) return;
  SetState(State::REMOVE);
  if (BreakSound()) PlayFx(BreakSound());
}

bool BlockOneHit::HasRemoveAnimationEnded() const {
  // The name is compared as well, since an earlier clip that has run out would also report its
  // end.
  return animator->CurrentState() == blockInfo.id() + "-Remove" && animator->HasEnded();
}

void BlockOneHit::Update_Remove() {
  _stepTime += Time::Delta();
  // The minimum time also serves the notes, whose HasRemoveAnimationEnded() is true at once: they
  // stay for 0.2 seconds. Protection can stretch the wait further.
  if (_stepTime < kShortestRemoveSeconds || !HasRemoveAnimationEnded() || IsCellProtected()) return;
  OnBroken();
  Destroy();
}

REGISTER_COMPONENT(BlockPoisonMushroom);

REGISTER_COMPONENT(BlockRocks);

void BlockRocks::SetSprite(BlockInfo::Type block_type) {
  if (const int id = static_cast<int>(block_type); sprite->spriteList.contains(id)) sprite->SetSprite(id);
}

// Runs when the "Remove" clip is over, so this sound follows the one from BreakSound(), which
// starts with the hit.
void BlockRocks::OnBroken() {
  PlayParticle("Particle_RocksEffect", position());
  PlayFx("game-rock_break");
}

REGISTER_COMPONENT(BlockSingleNote);

// Replaces the base reaction entirely, so it has to count for the quests and call Destroy(true)
// itself.
void BlockSingleNote::OnHit() {
  Log::Info("Remove Note");
  GameManager& game = *GameManager::I();
  game.AddQuestBlock(blockInfo.blockKind());
  if (game.missionBoard->missionBoardInfo.stageKind == eStageKind::Amp) FlyToMissionIcon(*this, kNoteIconId);
  PlayFx("note-demage");
  Destroy(true);
}

REGISTER_COMPONENT(BlockDoubleNote);

void BlockDoubleNote::OnHit() {
  PlayParticle("03_Amp_wave", position());
  PlayFx("note-demage");
  Destroy(true);
  CallAfter(kScatterDelaySeconds, [this] { DelayedMake(); });
}

void BlockDoubleNote::DelayedMake() {
  GameStageManager& board = *GameStageManager::I();
  StringMap<Ref<Cell>>& awaited = GameManager::I()->dAmpMake;
  // Cells that already await a note are left out, so two double notes broken close together do not
  // choose the same one.
  std::vector<Cell*> candidates =
      board.FindCells([&](const Cell& cell) { return cell.HoldsFreePlainBlock() && !awaited.contains(cell.cellName); });
  if (candidates.empty()) return Log::Info("Error : target cell list is empty...");

  const DummyInfo note{.type = DummyInfo::Type::AMP, .noteType = DummyInfo::NoteType::SINGLE};
  const Vec2 start = position() + kScatterOffset;
  // Takes up to two different cells, as each pick is erased from the candidates. With a single
  // candidate only one note is made.
  for (int i = 0; i < kScatteredNotes && !candidates.empty(); ++i) {
    Cell* cell = Random::Pick(candidates);
    std::erase(candidates, cell);
    awaited[cell->cellName] = cell;
    // Not forced, so the clip is skipped while the block's current one has not yet run through
    // once.
    cell->linkBlock->object().Require<BlockMatch>().PlayBlockAnimation("Block-disappear", 0, false, false);
    board.PlaceDummy("Dummy_Note", *cell, note);
    SpawnEffect<NoteMakeEffect>("NoteMakeEffect", start).Init(note, cell, start, cell->position());
  }
}

}  // namespace Tumbleroo::Game
