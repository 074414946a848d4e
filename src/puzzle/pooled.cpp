/*
 * Thin wrappers that fill in the pool or sound group, and for objects the director's root as
 * parent, so that callers give just a name and, for objects, a position.
 */
#include "puzzle/pooled.h"

#include "foundation/corvane/game_sound_manager.h"
#include "foundation/corvane/scene_object_manager.h"
#include "puzzle/director/game_manager.h"
#include "puzzle/effects/scenery.h"

namespace Tumbleroo::Game {

using Corvane::SceneObjectManager;

Object& SpawnEffect(std::string_view name, Vec2 position) {
  return SceneObjectManager::Spawn("Effect", name, GameManager::I()->root, position);
}

Object& PlayParticle(std::string_view name, Vec2 position) {
  auto& burst = SceneObjectManager::Spawn<ParticleEffectObject>("Particle", name, GameManager::I()->root, position);
  burst.Play();
  // Hands back the object that carries the component, as `SpawnEffect` does.
  return burst.object();
}

void PlayFx(std::string_view clip) { Corvane::GameSoundManager::I()->PlaySound("FX", clip); }

}  // namespace Tumbleroo::Game
