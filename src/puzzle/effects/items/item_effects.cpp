/*
 * Runs the effects that ready items, failure help and a bought continue have on the board. Init
 * starts a banner, the banner's animation event calls ProcessItem, and ProcessItem sends blocks or
 * turns flying. RunStep then polls HasDelivered, which reads the live count of those flights, and
 * finishes the effect at zero. Effects that run side by side share targetCellList, so that they
 * don't choose the same block. The failure help differs: it opens a dialog first and then spawns
 * other effects as its gifts.
 */
#include "puzzle/effects/items/item_effects.h"

#include "engine/scene/register.h"
#include "foundation/corvane/scene_object_manager.h"
#include "foundation/corvane/util.h"
#include "masterdata/data_manager.h"
#include "puzzle/board/game_stage_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/board/flights.h"
#include "puzzle/effects/dialogs/play_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "puzzle/effects/hud/number_texts.h"
#include "puzzle/effects/items/item_window.h"

namespace Tumbleroo::Game {
namespace {

using Corvane::Util;

// A chosen cell may still hold its old plain block while the gift is in flight, so the last test
// looks it up in targetCellList.
bool CanTakeGift(const Cell& cell) {
  return cell.HoldsFreePlainBlock() && cell.matchType == MatchType::NONE &&
         cell.linkBlock->state != BlockBase::State::SELECT &&
         !GameStageManager::I()->animalBoxDic.contains(cell.linkBlock->blockInfo.type) &&
         std::ranges::none_of(*ItemEffectBase::targetCellList, [&cell](const Cell* taken) { return taken == &cell; });
}

}  // namespace

REGISTER_COMPONENT(ItemEffectBase);
REGISTER_COMPONENT(ItemEffect_ReadyRainbowEffect, OPERATIONS(ProcessItem));

void ItemEffectBase::Init() {
  object().SetActive(true);
  animator->Play("Item");
  targetCell = nullptr;
  PlayFx("item-use");
  SetStep(Start);
}

void ItemEffectBase::RunStep() {
  // Start lasts 0.1 s and Banner until the animation ends. Flights have to leave during Banner,
  // since Await takes a count of zero as the end.
  if (_step == Start && _stepTime >= 0.1f) {
    SetStep(Banner);
  } else if (_step == Banner && animator->HasEnded()) {
    SetStep(Await);
  } else if (_step == Await && HasDelivered()) {
    Finish();
  }
}

bool ItemEffectBase::HasDelivered() const { return *CreateBlockEffect::totalCount == 0; }

void ItemEffectBase::SendBlock(const BlockInfo& block_info) {
  std::vector<Cell*> candidates;
  for (Cell* cell : GameStageManager::I()->cellList.list) {
    if (cell && CanTakeGift(*cell)) candidates.push_back(cell);
  }
  // With nothing to change no flight leaves, the count is not raised, and the effect still ends
  // after its banner. Drawing from an empty list would ask for an index between 0 and -1.
  if (candidates.empty()) return;
  targetCell = candidates[Util::RandomMinMax(0, static_cast<int>(candidates.size()) - 1)];
  SpawnEffect<CreateBlockEffect>("CreateBlockEffect", position())
      .Init(targetCell, block_info, position(), targetCell->position());
  targetCellList->push_back(targetCell);
}

REGISTER_COMPONENT(ItemEffect_Ready3TurnPlus, OPERATIONS(ProcessItem));

void ItemEffect_Ready3TurnPlus::ProcessItem() { UITurnBonusEffect::Send(3, position(), /*extra_move=*/false); }

bool ItemEffect_Ready3TurnPlus::HasDelivered() const { return *UITurnBonusEffect::totalCount == 0; }

REGISTER_COMPONENT(ItemEffect_ReadyMysteryEffect, OPERATIONS(ProcessItem));

void ItemEffect_ReadyMysteryEffect::ProcessItem() {
  using enum BlockInfo::Special;
  SendBlock(BlockInfo(BlockInfo::Type::NONE, Util::GetPercent() < 50 ? VERTICAL : HORIZONTAL));
}

REGISTER_COMPONENT(ItemEffect_SmartBalanceEffect);

void ItemEffect_SmartBalanceEffect::Init(int stage_fail_count) {
  object().SetActive(true);
  stageFailCount = stage_fail_count;
  SetStep(OpenDialog);
}

void ItemEffect_SmartBalanceEffect::RunStep() {
  UISmartBalanceDialog& dialog = *GameUIManager::I()->smartBalanceDialog;
  if (_step == OpenDialog) {
    dialog.Enable(true);
    SetStep(ReadDialog);
  } else if (_step == ReadDialog && !dialog.isEnable) {
    // The dialog's own flag tells when the player has closed it; the gifts follow 0.2 s later.
    SetStep(Give);
  } else if (_step == Give && _stepTime >= 0.2f) {
    CreateItemEffect();
    SetStep(AwaitGifts);
  } else if (_step == AwaitGifts && HasDelivered()) {
    Finish();
  }
}

void ItemEffect_SmartBalanceEffect::CreateItemEffect() {
  constexpr float kSpacing = 200;
  // Without a row for the stage, just the turns can be given, because the bans on the other two
  // gifts can't be read.
  const auto rows = DataManager::Getmst_stage_stage_index(GameManager::I()->stageId);
  std::vector<std::string_view> gifts;
  if (stageFailCount >= kFailsForTurns) gifts.emplace_back("ItemEffect_Ready3TurnPlus");
  if (!rows.empty()) {
    if (stageFailCount >= kFailsForRainbow && rows[0].Lion_Item == 0)
      gifts.emplace_back("ItemEffect_ReadyRainbowEffect");
    if (stageFailCount >= kFailsForMystery && rows[0].Bomb_Item == 0)
      gifts.emplace_back("ItemEffect_ReadyMysteryEffect");
  }
  // Centres the row on this effect. Three gifts start at (3 - 1) * 200 / 2 = 200 to the left and
  // stand at -200, 0 and 200; two stand at -100 and 100.
  Vec2 place = position() - Vec2((static_cast<float>(gifts.size()) - 1) * kSpacing / 2, 0);
  for (const std::string_view gift : gifts) {
    SpawnEffect<ItemEffectBase>(gift, place).Init();
    place.x += kSpacing;
  }
}

REGISTER_COMPONENT(ItemEffect_GameContinue, OPERATIONS(ProcessItem));

void ItemEffect_GameContinue::Init(const std::vector<int>& add_item_id_array) {
  ItemEffectBase::Init();
  _addItemIdList.assign(add_item_id_array.begin(), add_item_id_array.end());
}

void ItemEffect_GameContinue::ProcessItem() {
  UITurnBonusEffect::Send(5, position(), /*extra_move=*/false);
  // While ids are left in the list HasDelivered stays false, which keeps the effect running
  // between these timed calls.
  CallAfter(0.2, [this] { AddItem(); });
}

void ItemEffect_GameContinue::AddItem() {
  if (_addItemIdList.empty()) return;
  UIItemWindow& window = *GameUIManager::I()->itemWindow;
  if (UIItemButton* button = window.GetItemButton(_addItemIdList.front())) {
    button->UpdateButton();
    Corvane::SceneObjectManager::Spawn("UI", "UIAddItemText", &window.object(), button->object().WorldPosition())
        .Require<UIAddItemText>()
        .Init(1);
  }
  // Removed even when no button was found, so the chain always gets shorter. Two ids are handled
  // 0.2 s and 0.3 s after ProcessItem, and the call at 0.4 s finds the list empty and stops.
  _addItemIdList.pop_front();
  CallAfter(0.1, [this] { AddItem(); });
}

bool ItemEffect_GameContinue::HasDelivered() const {
  return *UITurnBonusEffect::totalCount == 0 && _addItemIdList.empty();
}

}  // namespace Tumbleroo::Game
