/*
 * Implements the tree node: its place in the world, its links to parent and siblings, searches by
 * name, copying and removal. World places are computed on demand by following the parents, with
 * nothing cached. Whatever changes the tree's structure or activity goes through the current
 * World, which also holds the sibling lists, so that roots and children are handled alike.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <stdexcept>

#include <boost/core/demangle.hpp>

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Affine TransformOf(const Object* object) { return object ? object->WorldTransform() : Affine(); }

// Goes depth first, an object's own components before those of its children, and does not skip
// inactive objects.
void CollectComponents(const Object& object, std::vector<Component*>& found) {
  for (const auto& component : object.components()) found.push_back(component.get());
  for (const Object* child : object.children()) CollectComponents(*child, found);
}

}  // namespace

// The name is set before Awaken gets the object, so whatever runs there already sees it. Clone
// does the same with its suffix.
Object& Object::Create(std::string name, Object* parent) {
  World& world = World::Current();
  Object& object = world.MakeDormant(nullptr);
  object.name = std::move(name);
  world.Awaken({&object}, parent);
  return object;
}

Object::~Object() = default;

Affine Object::WorldTransform() const { return TransformOf(parent_) * LocalTransform(); }

// Carries the single point outwards through each ancestor's transform. The object's own rotation
// and scale do not matter, as its position is already in the parent's space.
Vec2 Object::WorldPosition() const {
  Vec2 point = position;
  for (const Object* above = parent_; above; above = above->parent_) point = above->LocalTransform().Apply(point);
  return point;
}

void Object::SetWorldPosition(Vec2 world) { position = TransformOf(parent_).Inverse().Apply(world); }
// A plain sum of degrees that is not wrapped: 270 under a parent at 180 gives 450.
float Object::WorldRotation() const { return rotation + (parent_ ? parent_->WorldRotation() : 0); }
void Object::SetWorldRotation(float degrees) { rotation = degrees - (parent_ ? parent_->WorldRotation() : 0); }
Vec2 Object::WorldScale() const { return parent_ ? scale * parent_->WorldScale() : scale; }

void Object::SetActive(bool active) {
  // Stores the new switch first and refreshes only on a real change.
  if (std::exchange(activeSelf_, active) != active) World::Current().RefreshActivity(*this);
}

void Object::SetParent(Object* parent) {
  // Giving the same parent again returns here, so the object keeps its place among its siblings.
  if (parent == parent_ || removing_) return;
  // A cycle would make every walk up the parents endless. IsWithin counts the object itself, so it
  // cannot be its own parent either.
  if (parent && parent->IsWithin(*this)) throw std::logic_error(Path() + " cannot become its own descendant");
  World::Current().Move(*this, parent);
}

// Works out the new local values while the old parent is still linked, because WorldRotation reads
// it; SetParent must therefore come last. A world rotation of 90 under a new parent at 30 becomes
// a local 60. If the new parent's scale is zero on either axis, the local scale stays as it was,
// to avoid dividing by zero.
void Object::SetParentKeepingWorld(Object* parent) {
  const Vec2 worldPosition = WorldPosition(), worldScale = WorldScale();
  const Vec2 parentScale = parent ? parent->WorldScale() : Vec2(1);
  position = TransformOf(parent).Inverse().Apply(worldPosition);
  rotation = WorldRotation() - (parent ? parent->WorldRotation() : 0);
  if (parentScale.x != 0 && parentScale.y != 0) scale = worldScale / parentScale;
  SetParent(parent);
}

int Object::SiblingIndex() const {
  const auto& siblings = World::Current().SiblingsOf(*this);
  return static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

// The index counts after the object is taken out: in A, B, C, moving A to 1 gives B, A, C.
// Negative values mean the first place.
void Object::SetSiblingIndex(int index) {
  auto& siblings = World::Current().SiblingsOf(*this);
  if (std::erase(siblings, this) == 0) return;
  siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), this);
}

bool Object::IsWithin(const Object& ancestorOrSelf) const {
  return this == &ancestorOrSelf || (parent_ && parent_->IsWithin(ancestorOrSelf));
}

// Searches breadth first, with children appended behind the current level, so the nearest match
// wins and the object itself is not tested. The loop uses an index because the queue grows as it
// runs. For "A/B" the search commits to the first A: if that has no B below it, the result is null
// even when a farther A has one.
Object* Object::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  std::vector<Object*> queue = children_;
  for (size_t i = 0; i < queue.size(); ++i) {
    Object* candidate = queue[i];
    if (candidate->name == first) return slash == path.npos ? candidate : candidate->Find(path.substr(slash + 1));
    queue.insert(queue.end(), candidate->children_.begin(), candidate->children_.end());
  }
  return nullptr;
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

void Object::SetLayerRecursively(const std::string& newLayer) {
  layer = newLayer;
  for (Object* child : children_) child->SetLayerRecursively(newLayer);
}

Component& Object::Add(const ComponentType& type) { return World::Current().AddComponent(*this, type); }

std::vector<Component*> Object::ComponentsOfTree() const {
  std::vector<Component*> found;
  CollectComponents(*this, found);
  return found;
}

Object& Object::Clone(Object* parent) const {
  World& world = World::Current();
  Object& copy = world.TakeCopy(*this);
  copy.name += "(Clone)";
  world.Awaken({&copy}, parent);
  return copy;
}

void Object::Destroy() {
  // The flag lets only the first call queue the removal.
  if (!std::exchange(doomed_, true)) World::Current().RemoveAtEndOfFrame(*this);
}

void Object::DestroyNow() { World::Current().Remove(*this); }

void Object::DestroyChildren() {
  // Destroy leaves the removal to the end of the frame, so the list can be walked without a copy.
  for (Object* child : children_) child->Destroy();
}

void Object::KeepAcrossScenes() {
  kept_ = true;
  SetParentKeepingWorld(nullptr);
}

void Object::ThrowMissing(const std::type_info& type) const {
  throw std::runtime_error(Path() + " has no " + boost::core::demangle(type.name()));
}

}  // namespace engine
