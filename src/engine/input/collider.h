#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/layering.h"

namespace engine {

/// The box in which an object can be hit by the pointer or a ray.
class Collider : public Layered {
  COMPONENT(Collider, Layered)

  /// When zero, the box is that of the object's picture or label, or else of its panel's clip.
  Vec2 size;
  Vec2 offset;
  /// Off for what only rays should find: the pointer passes through it.
  bool takesPointer = true;

  Rect LocalBounds() const override;

  /// The active colliders, in order of activation.
  static const std::vector<Collider*>& AllActive();

 protected:
  void OnActivate() override;
  void OnDeactivate() override;
};

/// Queries in world space. `layer` is the `Object::layer` to look at; when empty, all count.
namespace Physics {

std::vector<Collider*> HitsAt(Vec2 point, std::string_view layer = {});
/// Every collider that a ray of unlimited length meets, nearest first.
std::vector<Collider*> RaycastAll(Vec2 origin, Vec2 direction, std::string_view layer = {});
/// The other colliders whose boxes overlap this one's.
std::vector<Collider*> Overlapping(const Collider& collider);

}  // namespace Physics
}  // namespace engine
