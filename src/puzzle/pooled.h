#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "foundation/prelude.h"

// Short cuts for what the board does all the time. Positions are in the world.
namespace Tumbleroo::Game {

/// Puts an active object of the pool's group "Effect" under the director's root.
Object& SpawnEffect(std::string_view name, Vec2 position);
template <class T>
T& SpawnEffect(std::string_view name, Vec2 position) {
  return SpawnEffect(name, position).Require<T>();
}

/// Plays a burst of the group "Particle" under the director's root.
Object& PlayParticle(std::string_view name, Vec2 position);
/// Plays a clip of the sound group "FX".
void PlayFx(std::string_view clip);

}  // namespace Tumbleroo::Game
