/*
 * Drives the item buttons, the message for an armed item and the tooltip over the ready items. In
 * play, a press on UIItemButton stores the item's id in GameManager::selectItemId, and
 * UIItemWindow then lights the button, opens the message and pauses the hint. Cancelling goes the
 * other way and needs that id to find the button, so the id is cleared last. Ready items keep
 * their choice in a toggle instead. Both kinds of button take their stock from the user's item
 * info and open the purchase pop-up when it is empty.
 */
#include "puzzle/effects/items/item_window.h"

#include "engine/scene/register.h"
#include "features/stage_ready/pop_ready_item_buy.h"
#include "foundation/text/string_local_util.h"
#include "masterdata/data_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/dialogs/result_dialogs.h"
#include "puzzle/effects/hud/game_ui_manager.h"
#include "screens/outgame_ui_manager.h"
#include "startup/userdata/user_info_manager.h"

namespace Tumbleroo::Game {
namespace {

using OutGame::StringLocalUtil;

std::string DescriptionOf(int itemId) { return StringLocalUtil::GetStrTable(Format("desc_item_{0}", itemId)); }

}  // namespace

REGISTER_COMPONENT(ItemStockButton, FIELDS(itemId, countBg, plusIcon, countLabel));

// An item the user has no entry for counts as zero.
int ItemStockButton::GetItemCount() const {
  const OutGame::item_info* owned = OutGame::CurrentUser().itemInfo.GetItemInfo(itemId);
  return owned ? owned->vol : 0;
}

void ItemStockButton::ShowCount(int shown) {
  // The choice between count and plus follows the real stock, not the number shown. A player who
  // owns one and has selected it sees a 0, not a plus.
  const bool inStock = GetItemCount() > 0;
  countBg->SetActive(inStock);
  plusIcon->SetActive(!inStock);
  if (inStock) countLabel->text = std::to_string(shown);
}

void ItemStockButton::OfferPurchase() const {
  OutGame::Screens().OpenPopUpUI(OutGame::eOutGamePopUpUIType::POP_BuyItem,
                                 std::make_shared<OutGame::PopItemBuyData>(itemId));
}

REGISTER_COMPONENT(UIItemButton, FIELDS(selectEffect), OPERATIONS(OnButtonDown));

void UIItemButton::OnButtonDown() {
  GameManager& director = *GameManager::I();
  UIItemWindow& window = *GameUIManager::I()->itemWindow;
  if (director.state != GameManager::State::USER) return;
  // A second press on the armed item disarms it. While a different item is armed the press is
  // ignored, so that one has to be cancelled first.
  if (director.selectItemId == itemId) return window.CancelItem();
  if (director.selectItemId != 0) return;
  if (GetItemCount() <= 0) return OfferPurchase();
  director.selectItemId = itemId;
  window.SelectItem(itemId);
}

void UIItemButton::Select(bool select_) {
  select = select_;
  // An empty optional takes away the raised order again, so the button falls back under the
  // message's shade.
  object().Require<Panel>().sortingOrder = select ? std::optional(selectDepth) : std::nullopt;
  selectEffect->SetActive(select);
  if (select) object().Require<Animator>().Play("Effect-ItemButton");
}

REGISTER_COMPONENT(UISelectItemMessage, FIELDS(back, pivot, iconEffect, itemIcon, titleLabel, messageLable),
                   OPERATIONS(EnableStart, EnableEnd, DisableStart, DisableEnd));

void UISelectItemMessage::Enable(bool enable, int item_id) {
  itemId = item_id;
  isEnable = enable;
  // Icon and texts are filled in on opening alone. On closing they stay as they are while the
  // animation plays, and DisableEnd switches the object off.
  if (enable) {
    object().SetActive(true);
    itemIcon->SetSprite(itemId);
    titleLabel->text = StringLocalUtil::GetStrTable(Format("item_{0}", itemId));
    messageLable->text = DescriptionOf(itemId);
  }
  object().Require<Animator>().Play(enable ? "SelectItemMessage-Enable" : "SelectItemMessage-Disable");
}

void UISelectItemMessage::OnEscapeClick() { GameUIManager::I()->itemWindow->CancelItem(); }

void UISelectItemMessage::EnableStart() {
  back->SetActive(true);
  pivot->SetActive(true);
}

void UISelectItemMessage::OnFrame() {
  constexpr float kDegreesPerSecond = 20;
  // This override replaces the base's OnFrame, so the base has to be called here for its own frame
  // work to go on.
  EscapeKeyProcess::OnFrame();
  iconEffect->rotation += kDegreesPerSecond * Time::Delta();
}

REGISTER_COMPONENT(UIItemWindow, FIELDS(itemButtonArray, selectItemMessage));

UIItemButton* UIItemWindow::GetItemButton(int item_id) const {
  const auto found = std::ranges::find(itemButtonArray, item_id, [](const UIItemButton* each) { return each->itemId; });
  return found != itemButtonArray.end() ? found->get() : nullptr;
}

void UIItemWindow::SelectItem(int item_id) {
  UIItemButton* button = GetItemButton(item_id);
  if (!button) return;
  button->Select(true);
  selectItemMessage->Enable(true, item_id);
  GameUIManager::I()->hintObject->Pause(true);
}

void UIItemWindow::DeselectItem() {
  // Looks the button up by the director's id, so it must run before that id is set to 0. An id
  // without a button changes nothing.
  UIItemButton* button = GetItemButton(GameManager::I()->selectItemId);
  if (!button) return;
  button->Select(false);
  selectItemMessage->Enable(false);
  GameUIManager::I()->hintObject->Pause(false);
}

void UIItemWindow::CancelItem() {
  GameManager& director = *GameManager::I();
  // Once payment is under way the item stays armed, and both the button and the back key have no
  // effect.
  if (director.IsPayingForItem()) return;
  DeselectItem();
  director.selectItemId = 0;
  director.selectCells = {};
}

// An item can be armed while the last swap is still sliding, and must not stay so over the result.
void UIItemWindow::OnFrame() {
  using enum GameManager::State;
  const GameManager& director = *GameManager::I();
  if (director.selectItemId != 0 && (director.state == SUCCESS || director.state == FAIL)) CancelItem();
}

REGISTER_COMPONENT(UIReadyItemButton, FIELDS(buttonBg, toggle), OPERATIONS(OnButtonDown));

void UIReadyItemButton::Init(int stage_id) {
  toggle->SetValueSilently(false);
  const auto rows = DataManager::Getmst_stage_stage_index(stage_id);
  // Lion_Item bans the rainbow item and Bomb_Item the mystery item. A stage without a row bans
  // neither.
  isDisable = !rows.empty() && ((itemId == GameManager::kItemRainbow && rows[0].Lion_Item == 1) ||
                                (itemId == GameManager::kItemMystery && rows[0].Bomb_Item == 1));
  UpdateButton();
}

void UIReadyItemButton::UpdateButton() {
  buttonBg->color = isDisable ? Color{0.5f, 0.5f, 0.5f, 1} : Color{1, 1, 1, 1};
  if (isDisable) {
    countBg->SetActive(false);
    plusIcon->SetActive(false);
  } else {
    // Takes the selected item off the count at once: 3 owned show as 2 while the toggle is on.
    ShowCount(GetItemCount() - (select() ? 1 : 0));
  }
}

void UIReadyItemButton::OnButtonDown() {
  using enum UIReadyItemTooltip::Alignment;
  UIReadyItemTooltip& tooltip = *GameUIManager::I()->stageFailDialog->itemTooltip;
  const float x = object().position.x;
  const auto alignment = x < 0 ? LEFT : x > 0 ? RIGHT : CENTER;
  // The press has already flipped the toggle, so a banned item has to be switched back off before
  // the reason is shown. The same goes for an item that is out of stock. Switching an item off
  // matches no branch.
  if (isDisable) {
    toggle->SetValueSilently(false);
    tooltip.Enable(true, StringLocalUtil::GetStrTable("start_item_explain"), alignment);
  } else if (select() && GetItemCount() <= 0) {
    toggle->SetValueSilently(false);
    OfferPurchase();
  } else if (select()) {
    tooltip.Enable(true, DescriptionOf(itemId), alignment);
  }
}

REGISTER_COMPONENT(UIReadyItemTooltip, FIELDS(tailSprite, tooltipLabel));

void UIReadyItemTooltip::Enable(bool enable, const std::string& tooltip, Alignment alignment) {
  constexpr float kTailOffset = 110;
  object().SetActive(enable);
  if (!enable) return;
  tailSprite->position.x = alignment == Alignment::LEFT    ? -kTailOffset
                           : alignment == Alignment::RIGHT ? kTailOffset
                                                           : 0;
  tooltipLabel->text = tooltip;
  // Restarts the clock, so a tooltip opened again while still showing gets its full 2 seconds.
  _currentActiveTime = 0;
}

void UIReadyItemTooltip::OnFrame() {
  _currentActiveTime += Time::Delta();
  if (_currentActiveTime >= activeTime) Enable(false);
}

}  // namespace Tumbleroo::Game
