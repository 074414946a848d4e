// The player's turn: from the touch to the swap, and the pairs of specials.
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "protocol/www_manager.h"
#include "puzzle/blocks/block_kinds.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/match_effects.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "puzzle/effects/characters/game_character.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/objects/enemy_effects/enemy_effects.h"
#include "puzzle/pooled.h"

namespace Tumbleroo::Game {
namespace {

using enum BlockInfo::Special;

/// A touch becomes a drag beyond this distance.
constexpr float kDragThreshold = 20;

/// What two specials make, in either order.
struct SpecialPair {
  BlockInfo::Special first, second;
  // Completes the name "BlockSpecialEffect-", so it must match an effect that can be spawned.
  const char* effect;
  /// The effect, or the first of several, aims at what the mission needs.
  bool missionPriority = false;
  int copies = 1;
  // When set, Fire also strikes the back objects under both cells.
  bool hitsBacks = false;
};

// Each pair is listed once, because CheckSpecialMatch ignores the order. Rainbows are missing here
// since FireRainbow deals with them first.
constexpr SpecialPair kSpecialPairs[] = {
    {BIG, BIG, "BigBig"},
    {BIG, VERTICAL, "BigCross"},
    {BIG, HORIZONTAL, "BigCross"},
    {.first = BIG, .second = BUTTERFLY, .effect = "BigFly", .missionPriority = true, .hitsBacks = true},
    {VERTICAL, VERTICAL, "Cross"},
    {VERTICAL, HORIZONTAL, "Cross"},
    {HORIZONTAL, HORIZONTAL, "Cross"},
    {.first = VERTICAL, .second = BUTTERFLY, .effect = "VerticalFly", .missionPriority = true},
    {.first = HORIZONTAL, .second = BUTTERFLY, .effect = "HorizontalFly", .missionPriority = true},
    {.first = BUTTERFLY, .second = BUTTERFLY, .effect = "Butterfly", .missionPriority = true, .copies = 3},
};
// FireRainbow names this entry and the next directly, so their two kinds play no part.
constexpr SpecialPair kTwoRainbows{.effect = "RainbowParty"};
constexpr SpecialPair kRainbowAndSpecial{.effect = "Rainbow_Special", .missionPriority = true};

// Both cells must hold a block. The effects are made first because Init reads the partner's block,
// which the second loop destroys.
void Fire(const SpecialPair& pair, Cell& benchmark, Cell& partner) {
  for (int copy = 0; copy < pair.copies; ++copy) {
    auto& effect =
        SpawnEffect<BlockSpecialEffectBase>(std::string("BlockSpecialEffect-") + pair.effect, benchmark.position());
    effect.Init(&benchmark, &partner, partner.linkBlock->blockInfo);
    // Of three butterflies only the first aims at the mission.
    if (pair.missionPriority && copy == 0) effect.SetMissionPriorityFlag(true);
  }
  for (const Cell* cell : {&benchmark, &partner}) {
    if (pair.hitsBacks) cell->linkBlock->RemoveBackObject(ObjectBase::DestroyType::NORMAL);
    cell->linkBlock->Destroy();
  }
}

/// True when the first cell holds a rainbow that goes with the other's block.
bool FireRainbow(Cell& cell, Cell& other) {
  auto* rainbow = dynamic_cast<BlockRainbow*>(cell.linkBlock.get());
  if (!rainbow) return false;
  const BlockInfo& partner = other.linkBlock->blockInfo;
  if (partner.IsPlain()) {
    // A plain partner tells the rainbow which type to remove.
    rainbow->Remove(partner.type, &other);
  } else if (partner.IsSpecial()) {
    // A special that is itself a match block makes Rainbow_Special; one that is not makes
    // RainbowParty.
    Fire(partner.IsMatchBlock() ? kRainbowAndSpecial : kTwoRainbows, cell, other);
  } else {
    return false;
  }
  return true;
}

// Accepts null, so the missing neighbor of a cell at the edge is refused without a check of its
// own.
bool CanSwap(const Cell* cell) { return cell && cell->linkBlock && !cell->IsLock(); }

// An empty cell has nothing to wait for and counts as arrived.
bool HasArrived(const Cell* cell) { return !cell->linkBlock || cell->linkBlock->state == BlockBase::State::WAIT; }

// The longer axis wins, and a tie goes to the vertical: (30, -20) gives the right cell, (-25, 25)
// the top one.
Cell* NeighborToward(const Cell& cell, Vec2 drag) {
  if (std::abs(drag.x) > std::abs(drag.y)) return drag.x < 0 ? cell.leftCell() : cell.rightCell();
  return drag.y < 0 ? cell.bottomCell() : cell.topCell();
}

// Without a manager there is no request to wait for.
bool IsServerBusy() { return OutGame::WWWManager::Instance() && !OutGame::WWWManager::Instance()->IsIdle(); }

/// The board's own colliders let the pointer through, so whatever it hits is a widget.
bool IsOverWidget() { return Pointer::HitTest(Input::PointerScreenPosition()) != nullptr; }

/// Once it is back in the pool, the object may be somebody else's.
void PutAway(Ref<Object>& mark) {
  if (mark) mark->SetActive(false);
  mark = nullptr;
}

}  // namespace

bool GameManager::IsWaitingForTouch() const { return state == State::USER && _step == AwaitTouch && !IsServerBusy(); }

// Runs one step per call. FindMove checks the resting board, the hint is shown, a touch is
// awaited, the hint is hidden and the touch is followed. A swap then ends in MATCH, or goes
// through SwapBack to the hint again.
void GameManager::Update_User() {
  UIHintObject& hint = *GameUIManager::I()->hintObject;
  switch (_step) {
    case FindMove:
      if (*BlockEffectBase::totalCount == 0 && *EnemyEffectBase::totalCount == 0 && IsAllGameObjectStop()) BeginTurn();
      return;
    case ShowHint: hint.Enable(true); return SetStep(AwaitTouch);
    case AwaitTouch: return ProcessMouseDown();
    case HideHint: hint.Enable(false); return SetStep(FollowTouch);
    case FollowTouch: return ProcessMouse();
    case Swap:
      if (std::ranges::all_of(_swapCells, HasArrived)) JudgeSwap();
      return;
    case SwapBack:
      if (std::ranges::all_of(_swapCells, HasArrived)) CancelTouch();
      return;
    default: break;
  }
}

// Tries the outcomes in turn: matches still to resolve, a possible move, a shuffle, and at last
// failure for want of a move.
void GameManager::BeginTurn() {
  GameStageManager& board = *GameStageManager::I();
  InitMatch();
  comboCount = _announcedComboCount = 0;
  // Reading the flag also clears it. After a shuffle that failed, this turn does not try another,
  // so a board that still has no move is lost instead of being shuffled forever.
  const bool shuffledInVain = std::exchange(board.shuffleFailed, false);
  if (NeedsResolving()) {
    SetState(State::MATCH);
  } else if (board.CheckEnableMatch(hintInfo)) {
    GameUIManager::I()->hintObject->SetHintInfo(hintInfo);
    SetStep(ShowHint);
  } else if (!shuffledInVain && board.CheckEnableShuffleBlock()) {
    CreateShuffleEffect(/*fake=*/false);
  } else {
    _failType = FailNoMove;
    SetState(State::FAIL);
  }
}

// Leaves the step as it is until a press lands on something usable. The shuffle item is aimed at
// the whole board, so it uses its own layer mask and selects no cell.
void GameManager::ProcessMouseDown() {
  if (!Input::PointerPressed() || IsServerBusy() || IsOverWidget()) return;
  const TouchInfo touch{.fingerId = 0, .position = Input::PointerPosition()};
  const bool wholeBoard = selectItemId == kItemShuffle;
  const std::vector<Collider*> hits = Physics::HitsAt(touch.position, wholeBoard ? useItemLayerMask : cellLayerMask);
  if (hits.empty()) return;
  _tourchInfo = touch;
  if (wholeBoard) return SetStep(HideHint);

  Cell& cell = hits.front()->object().Require<Cell>();
  // A new plain touch replaces the mark that an earlier tap left behind.
  if (selectItemId == 0) PutAway(selectEffectObject);
  const bool swaps = selectItemId == 0 || selectItemId == kItemChange;
  // A swap needs a block that can move, while the other items need only a cell that is not empty.
  if (swaps ? !CanSwap(&cell) : cell.IsEmptyObject()) return;
  selectCells[0] = &cell;
  if (selectItemId == kItemChange) changeItemEffectObject = &SpawnEffect("ItemEffect_ChangeEffect", cell.position());
  SetStep(HideHint);
}

void GameManager::ProcessMouse() {
  // The touch is held as it is while an item is being paid for or a request is open.
  if (_payingForItem || IsServerBusy()) return;
  // The release itself may have gone by unseen, and a new press is not the touch that is being followed.
  if (!Input::PointerHeld() || Input::PointerPressed()) return ProcessRelease();
  const Vec2 drag = Input::PointerPosition() - _tourchInfo.position;
  if (Length(drag) > kDragThreshold && !IsOverWidget()) ProcessDrag(drag);
}

// Called once the finger has moved beyond kDragThreshold. Items other than the change item ignore
// the drag and wait for the release.
void GameManager::ProcessDrag(Vec2 drag) {
  PutAway(changeItemEffectObject);
  if (!CanSwap(selectCells[0])) return CancelTouch();
  selectCells[1] = NeighborToward(*selectCells[0], drag);
  if (!CanSwap(selectCells[1])) return CancelTouch();
  if (selectItemId == kItemChange) return UseItem_Change();
  if (selectItemId != 0) return;

  // Kept apart from selectCells because ResetTouch clears those, while Swap and SwapBack still
  // need the pair.
  _swapCells = selectCells;
  // The blocks trade cells before the move is judged, so CheckMatch sees the board as it would be.
  _swapCells[0]->ChangeLinkBlock(_swapCells[1]);
  PlayFx("gem-switch");
  SetStep(Swap);
}

void GameManager::ProcessRelease() {
  PutAway(changeItemEffectObject);
  if (IsOverWidget()) return CancelTouch();
  // Must come before the test for a selected cell, since the shuffle item never selects one.
  if (selectItemId == kItemShuffle && _tourchInfo.fingerId != TouchInfo::kNoFinger) return UseItem_Shuffle();
  if (!selectCells[0]) return CancelTouch();
  if (selectItemId > 0 && selectItemId <= kRainbowTestItem) return UseTestItem(selectItemId);
  if (selectItemId == kItemBreak) return UseItem_Break();
  if (selectItemId == kItemCross) return UseItem_CrossEffect();
  // A tap without an item only marks the cell. The touch ends as if cancelled, but the mark stays
  // until the next one.
  if (selectItemId == 0) selectEffectObject = &SpawnEffect("BlockEffect-Select", selectCells[0]->position());
  CancelTouch();
}

void GameManager::ResetTouch() {
  _tourchInfo.Init();
  selectCells = {};
}

// Goes back to ShowHint and not to FindMove: the board is unchanged, so the hint that was found
// still holds.
void GameManager::CancelTouch() {
  ResetTouch();
  SetStep(ShowHint);
}

// A pair of specials is tried before an ordinary match. The call passes to first because the
// dragged block now sits there, which makes that cell the center of the effect.
void GameManager::JudgeSwap() {
  const auto [from, to] = _swapCells;
  if (CheckSpecialMatch(to, from)) {
    PlayAnimation("joy", false);
    CommitSwap();
  } else if (GameStageManager::I()->CheckMatch()) {
    // Commits first, so the turn is counted and new blocks are held back before the effects
    // appear.
    CommitSwap();
    CreateMatchEffects(/*swapped=*/true);
  } else {
    // A second exchange undoes the first. No turn is taken, because CommitSwap is not called.
    from->ChangeLinkBlock(to);
    PlayFx("gem-no_match");
    SetStep(SwapBack);
  }
}

// The counters of the board, the boss and the character advance here, so a swap that is taken back
// moves none of them.
void GameManager::CommitSwap() {
  *Cell::enableCreateBlock = false;
  // Must come before ProcessFiveTurnBelowEffect, which reads the new number.
  SetTurn(turn - 1);
  AddComboCount();
  AddCreateDropBlockCursor();
  AddMysteryEffectCursor();
  AddInfectionHypnosisCursor();
  AddBlockRocksCursor();
  AddTurretCreateObstockCursor();
  AddBossActionCursor();
  SubCreateCharacterPieceBlockCursor();
  character->AddRepeatSkillCursor();
  ProcessFiveTurnBelowEffect();
  ResetTouch();
  SetState(State::MATCH);
}

// Returns 1 after firing the effect and 0 when the blocks do not go together. The rainbow is tried
// from both sides, as either cell may hold it.
int GameManager::CheckSpecialMatch(Cell* cell1_, Cell* cell2_) {
  if (!cell1_->linkBlock || !cell2_->linkBlock) return 0;
  if (FireRainbow(*cell1_, *cell2_) || FireRainbow(*cell2_, *cell1_)) return 1;

  const BlockInfo::Special one = cell1_->linkBlock->blockInfo.special, other = cell2_->linkBlock->blockInfo.special;
  for (const SpecialPair& pair : kSpecialPairs) {
    // Sorting both pairs makes the order irrelevant: butterfly with big finds the same row as big
    // with butterfly. A special next to a plain block finds none, and JudgeSwap goes on to the
    // ordinary match.
    if (std::minmax(pair.first, pair.second) != std::minmax(one, other)) continue;
    Fire(pair, *cell1_, *cell2_);
    return 1;
  }
  return 0;
}

}  // namespace Tumbleroo::Game
