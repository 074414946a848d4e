// The four items of a turn. Each is paid for on the server before it acts, and uses no turn.
#include "engine/ui/button.h"
#include "foundation/corvane/util.h"
#include "protocol/www_request.h"
#include "puzzle/blocks/block_match.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/special_effect_base.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/items/item_window.h"
#include "puzzle/objects/bosses/boss_base.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using enum ObjectBase::DestroyType;

// Carries an armed item from the touched cells to the next state. An entry method checks its cells
// where it needs to, then hands `UseItem` a closure that touches the board only after the server
// has accepted the payment. The closures and the refused payment all end in `FinishItem`, which
// disarms the item and names the state to go on in. The test items bypass the payment and end in
// `CancelTouch`.
bool CanBreak(const Cell& cell) {
  if (!cell.CheckDirectRemoveLinkObject(SPECIAL)) return false;
  // A covered cell or one with a `linkDummy` passes without its block being asked; otherwise the
  // block's own destroy kind decides.
  return cell.IsCovered() || cell.linkDummy ||
         cell.linkBlock->GetNormalDestroyKind() != ObjectBase::DestroyKind::DISABLE;
}

void Break(Cell& cell) {
  constexpr int kBossDamage = 3;
  // When the direct removal succeeds, the hit is used up by it and the block is left alone.
  if (cell.DirectRemoveLinkObject(SPECIAL) || !cell.linkBlock) return;
  auto* block = dynamic_cast<BlockMatch*>(cell.linkBlock.get());
  if (!block) return cell.linkBlock->Remove();

  // The points and the boss check read the block's data and place, so they come before `Remove`.
  AwardPoints(block->blockInfo.type, PointsForBlock(block->blockInfo), cell.position());
  if (BossBase* boss = GameStageManager::I()->boss; boss && block->CheckNearBoss()) {
    boss->Damage(kBossDamage, /*special_=*/false);
  }
  block->Remove(NORMAL, /*remove_near_object=*/true, /*enable_effect=*/true, /*enable_mission_effect=*/true, false);
  cell.DisableDrop(0.3f);
  PlayFx(Format("gem-match-{0:00}", Corvane::Util::RandomMinMax(1, 3)));
}

}  // namespace

void GameManager::UseItem(int item_id, std::function<void()> action_) {
  using OutGame::cs_game_use_item_c;
  GameUIManager::I()->itemWindow->DeselectItem();
  GameUIManager::I()->hintObject->Pause(false);
  _payingForItem = true;

  auto callbacks =
      OutGame::DelegateSet<cs_game_use_item_c>::ErrorNDataDel(&OutGame::UserInfoManager::UpdateGameUseItem);
  callbacks.SetCompleteDel(Guarded([this, action = std::move(action_)] {
    // A reply that comes after the play is over is dropped, since `FinishItem` would set a new
    // state on a machine that has stopped.
    if (!_over) action();
  }));
  callbacks.SetErrorDel(Guarded([this] {
    if (!_over) FinishItem(State::USER);
  }));
  OutGame::WWWRequest::Requestgame_use_item(callbacks, {{.item_midx = item_id, .vol = 1}});
}

void GameManager::FinishItem(State next) {
  // The button is looked up by `selectItemId`, so this has to come before the id is zeroed.
  if (UIItemButton* button = GameUIManager::I()->itemWindow->GetItemButton(selectItemId)) button->UpdateButton();
  _payingForItem = false;
  selectItemId = 0;
  if (selectEffectObject) std::exchange(selectEffectObject, nullptr)->SetActive(false);
  ResetTouch();
  SetState(next);
}

void GameManager::UseTestItem(int item_id) {
  using enum BlockInfo::Special;
  // Indexed by `item_id - 1`: item 1 gives BUTTERFLY and item 4 gives BIG. Item 5 is the rainbow
  // and never reaches this table.
  constexpr std::array kSpecials{BUTTERFLY, HORIZONTAL, VERTICAL, BIG};
  Cell& cell = *selectCells[0];
  auto* colorBlock = dynamic_cast<BlockMatch*>(cell.linkBlock.get());
  if (item_id == kRainbowTestItem) {
    if (cell.linkBlock) cell.linkBlock->Destroy();
    cell.CreateBlock(BlockInfo(BlockInfo::Type::RAINBOW))->SetAdvent(false);
  } else if (colorBlock) {
    colorBlock->SetSpecial(kSpecials.at(item_id - 1));
  }
  if (item_id == kRainbowTestItem || colorBlock) GameUIManager::I()->testItemToggle.at(item_id - 1)->SetValue(false);
  if (selectEffectObject) std::exchange(selectEffectObject, nullptr)->SetActive(false);
  CancelTouch();
}

void GameManager::UseItem_Shuffle() {
  UseItem(kItemShuffle, [this] {
    GameStageManager::I()->ShuffleBlock(/*fake_=*/false);
    // The shuffle returns to `USER`, while the other three items go on in `MATCH`.
    FinishItem(State::USER);
  });
}

void GameManager::UseItem_Break() {
  // Tested before the request goes out, so a cell that cannot be broken costs no item.
  if (!CanBreak(*selectCells[0])) return CancelTouch();
  // The cell is captured by value because a cancel can empty `selectCells` while the reply is
  // under way.
  UseItem(kItemBreak, [this, cell = selectCells[0]] {
    Break(*cell);
    FinishItem(State::MATCH);
  });
}

void GameManager::UseItem_Change() {
  // Two different cells are needed; a touch without a neighbour ends here unpaid.
  if (!selectCells[1] || selectCells[1] == selectCells[0]) return CancelTouch();
  UseItem(kItemChange, [this, cells = selectCells] {
    cells[0]->ChangeLinkBlock(cells[1]);
    // The exchange is not judged: `MATCH` follows even when it lines nothing up, and nothing here
    // swaps the cells back.
    FinishItem(State::MATCH);
    PlayFx("gem-switch");
  });
}

void GameManager::UseItem_CrossEffect() {
  UseItem(kItemCross, [this, cell = selectCells[0]] {
    SpawnEffect<BlockSpecialEffectBase>("BlockSpecialEffect-Cross", cell->position()).Init(cell, nullptr, BlockInfo());
    FinishItem(State::MATCH);
  });
}

}  // namespace Tumbleroo::Game
