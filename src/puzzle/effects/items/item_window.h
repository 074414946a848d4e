#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/scene/layering.h"
#include "engine/text/label.h"
#include "engine/ui/button.h"
#include "foundation/prelude.h"
#include "foundation/widgets/sprite_switch.h"
#include "puzzle/effects/hud/escape_key_process.h"

namespace Tumbleroo::Game {

/// A button that shows how many of an item the player has, or a plus when there is none.
class ItemStockButton : public Component {
  COMPONENT(ItemStockButton, Component)

  int itemId = 0;
  Ref<Object> countBg, plusIcon;
  Ref<Label> countLabel;

  int GetItemCount() const;
  virtual void UpdateButton() { ShowCount(GetItemCount()); }

 protected:
  void OnBegin() override { UpdateButton(); }
  void OnFrame() override { UpdateButton(); }

  void ShowCount(int shown);
  void OfferPurchase() const;
};

/// Arms an in-game item.
class UIItemButton : public ItemStockButton {
  COMPONENT(UIItemButton, ItemStockButton)

  /// Lifts an armed button over the shade of the item's message.
  static constexpr int selectDepth = 30;

  void OnButtonDown();
  void Select(bool select_);

  Ref<Object> selectEffect;
  bool select = false;
};

/// Names and explains the armed item. The back key disarms it.
class UISelectItemMessage : public EscapeKeyProcess {
  COMPONENT(UISelectItemMessage, EscapeKeyProcess)

  void Enable(bool enable, int item_id = 0);
  void OnEscapeClick() override;

  // Called by its animations.
  virtual void EnableStart();
  virtual void EnableEnd() {}
  virtual void DisableStart() {}
  virtual void DisableEnd() { object().SetActive(false); }

  int itemId = 0;
  bool isEnable = false;

 protected:
  void OnFrame() override;

 private:
  Ref<Object> back, pivot, iconEffect;
  Ref<MultipleWidgetSprite> itemIcon;
  Ref<Label> titleLabel, messageLable;
};

/// The bar of in-game items.
class UIItemWindow : public Component {
  COMPONENT(UIItemWindow, Component)

  /// Null when the bar does not hold that item.
  UIItemButton* GetItemButton(int item_id) const;
  void SelectItem(int item_id);
  /// Drops the armed look; the director still knows the item.
  void DeselectItem();
  /// Disarms, unless the item is already being paid for.
  void CancelItem();

  std::vector<Ref<UIItemButton>> itemButtonArray;
  Ref<UISelectItemMessage> selectItemMessage;

 protected:
  void OnFrame() override;
};

/// Chooses a ready item for a retry.
class UIReadyItemButton : public ItemStockButton {
  COMPONENT(UIReadyItemButton, ItemStockButton)

  void Init(int stage_id);
  void UpdateButton() override;
  /// The toggle has already changed.
  void OnButtonDown();
  bool select() const { return toggle->IsOn(); }

  Ref<Sprite> buttonBg;
  Ref<Toggle> toggle;
  /// The stage bans the item.
  bool isDisable = false;
};

/// A bubble over the ready items that closes by itself.
class UIReadyItemTooltip : public Component {
  COMPONENT(UIReadyItemTooltip, Component)
  NESTED_ENUM(Alignment, LEFT, CENTER, RIGHT);

  static constexpr float activeTime = 2;

  void Enable(bool enable, const std::string& tooltip = "", Alignment alignment = Alignment::CENTER);

  Ref<Object> tailSprite;
  Ref<Label> tooltipLabel;

 protected:
  void OnFrame() override;

 private:
  float _currentActiveTime = 0;
};

}  // namespace Tumbleroo::Game
