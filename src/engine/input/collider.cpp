/*
 * Keeps the active colliders in one run-local list and answers point, ray and overlap queries by
 * walking it. Activation appends a collider and deactivation erases it, so the list holds plain
 * pointers and owns nothing. A point query is a ray query with a zero direction, and both are
 * tested in each collider's own space against its local bounds.
 */
#include "engine/input/collider.h"

#include <limits>

#include "engine/base/run_local.h"
#include "engine/scene/register.h"

namespace engine {
namespace {

RunLocal<std::vector<Collider*>> active;

bool IsOn(const Collider& collider, std::string_view layer) {
  return layer.empty() || collider.object().layer == layer;
}

/// How far along the ray it enters the box, in lengths of `direction`.
std::optional<float> Entry(const Rect& box, Vec2 origin, Vec2 direction) {
  // Starting at 0 leaves out what lies behind the origin. For a box from 2 to 4, origin 0 and
  // direction 1, `enter` ends as 2 and `leave` as 4; with direction -1, `leave` is -2, less than
  // `enter`, so nothing is hit.
  float enter = 0, leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 2; ++axis) {
    // Nothing can be divided by a zero component, so here the origin itself must lie in the box,
    // minimum included and maximum excluded. If both are zero, the result is 0.
    if (direction[axis] == 0) {
      if (origin[axis] < box.min[axis] || origin[axis] >= box.max[axis]) return std::nullopt;
      continue;
    }
    const float a = (box.min[axis] - origin[axis]) / direction[axis];
    const float b = (box.max[axis] - origin[axis]) / direction[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

}  // namespace

REGISTER_COMPONENT(Collider, FIELDS(size, offset, takesPointer));

Rect Collider::LocalBounds() const {
  if (size != Vec2()) return Rect::Around(offset, size);
  for (const auto& component : object().components()) {
    const auto* look = dynamic_cast<const Layered*>(component.get());
    // Colliders are passed over, this one included, or a zero size would make the call recurse
    // into itself.
    if (look && !dynamic_cast<const Collider*>(look)) return look->LocalBounds();
  }
  const auto* panel = object().Get<Panel>();
  return panel ? panel->LocalClip() : Rect();
}

const std::vector<Collider*>& Collider::AllActive() { return *active; }
void Collider::OnActivate() { active->push_back(this); }
void Collider::OnDeactivate() { std::erase(*active, this); }

std::vector<Collider*> Physics::HitsAt(Vec2 point, std::string_view layer) { return RaycastAll(point, {}, layer); }

std::vector<Collider*> Physics::RaycastAll(Vec2 origin, Vec2 direction, std::string_view layer) {
  // Equal distances stay in order of activation, since a multimap adds an equal key after those it
  // has.
  std::multimap<float, Collider*> byDistance;
  for (Collider* collider : *active) {
    if (!IsOn(*collider, layer)) continue;
    // An affine map keeps the position along the ray, so entries found in different local spaces
    // can be compared.
    const Affine toLocal = collider->object().WorldTransform().Inverse();
    const auto entry = Entry(collider->LocalBounds(), toLocal.Apply(origin), toLocal.ApplyToVector(direction));
    if (entry) byDistance.emplace(*entry, collider);
  }
  std::vector<Collider*> hits;
  for (const auto& [distance, collider] : byDistance) hits.push_back(collider);
  return hits;
}

std::vector<Collider*> Physics::Overlapping(const Collider& collider) {
  const Rect box = collider.WorldBounds();
  std::vector<Collider*> hits = *active;
  std::erase_if(hits, [&](const Collider* other) { return other == &collider || !box.Overlaps(other->WorldBounds()); });
  return hits;
}

}  // namespace engine
