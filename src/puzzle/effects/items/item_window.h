#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::Game {

/// The bar of in-game items.
class UIItemWindow : public Component {
  COMPONENT(UIItemWindow, Component)
};

/// Chooses a ready item for a retry.
class UIReadyItemButton : public Component {
  COMPONENT(UIReadyItemButton, Component)

  int itemId = 0;
  void Init(int stage_id);
  bool select() const;
};

class UIReadyItemTooltip : public Component {
  COMPONENT(UIReadyItemTooltip, Component)
};

}  // namespace Tumbleroo::Game
