#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::Game {

/// The bar of in-game items.
class UIItemWindow : public Component {
  COMPONENT(UIItemWindow, Component)
};

}  // namespace Tumbleroo::Game
