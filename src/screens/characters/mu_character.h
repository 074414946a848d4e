#pragma once

#include "engine/scene/component.h"
#include "foundation/prelude.h"

namespace Tumbleroo::OutGame {

/// The character screen, as far as the user data addresses it. The screen itself is not built yet.
class muCharacter : public Component {
 public:
  void UpdateNewCharInfo() {}
};

}  // namespace Tumbleroo::OutGame
