/*
 * Owns the objects of a run and moves them through their lives: dormant when made or copied, live
 * once `Awaken` has put them into the tree, and garbage after `RemoveTrees` until `CollectGarbage`
 * frees them. `Reconcile` is where `OnActivate` and `OnDeactivate` are called: it compares what a
 * component was last told with what its flags now ask for, and keeps the phase lists in step.
 * Callbacks may change the tree while it is being worked on, so the methods gather components into
 * lists of their own and look at the flags again at each turn.
 */
#include "engine/scene/world.h"

#include "engine/base/diagnostics.h"
#include "engine/base/run_local.h"
#include "engine/scene/layering.h"

namespace engine {
namespace {

// A `std::exception` from a callback is reported and goes no further, so the components after it
// still get their calls.
template <class Call>
void Deliver(Component& component, Call call) {
  try {
    call();
  } catch (const std::exception& error) {
    ReportException(std::string(error.what()) + " (in " + std::string(component.componentType().name) + " of " +
                    component.object().Path() + ")");
  }
}

void CollectObjects(Object& object, std::vector<Object*>& found) {
  found.push_back(&object);
  for (Object* child : object.children()) CollectObjects(*child, found);
}

}  // namespace

World& World::Current() {
  static RunLocal<World> world;
  return *world;
}

World::~World() = default;

Object& World::MakeDormant(Object* dormantParent) {
  std::unique_ptr<Object> owned(new Object());
  Object& object = *owned;
  objects_.emplace(&object, std::move(owned));
  object.parent_ = dormantParent;
  if (dormantParent) dormantParent->children_.push_back(&object);
  return object;
}

// Makes the tree and notes each original with its twin in `copies`, leaving the components' fields
// to `CopyDormant`. Since the copy is dormant, `AddComponent` runs no callbacks.
Object& World::CopyStructure(const Object& original, Object* parent, CloneMap& copies) {
  Object& copy = MakeDormant(parent);
  copies[&original] = &copy;
  copy.name = original.name;
  copy.layer = original.layer;
  copy.tag = original.tag;
  copy.position = original.position;
  copy.rotation = original.rotation;
  copy.scale = original.scale;
  copy.activeSelf_ = original.activeSelf_;
  for (const auto& component : original.components_) {
    Component& twin = AddComponent(copy, component->componentType());
    twin.enabled_ = component->enabled_;
    copies[component.get()] = &twin;
  }
  for (const Object* child : original.children_) {
    if (!child->doomed_) CopyStructure(*child, &copy, copies);
  }
  return copy;
}

Object& World::CopyDormant(const Object& original) {
  CloneMap copies;
  Object& copy = CopyStructure(original, nullptr, copies);
  // A second pass, because a field may refer to an object or component later in the tree, whose
  // twin has to be in `copies` by then.
  for (Component* component : original.ComponentsOfTree()) {
    const auto twin = copies.find(component);
    if (twin == copies.end()) continue;
    for (const FieldInfo& field : component->componentType().fields) {
      field.copy(field.address(*component), field.address(static_cast<Component&>(*twin->second)), copies);
    }
  }
  return copy;
}

void World::CopyAhead(const Object& original) {
  if (!original.dormant_)
    throw std::logic_error(original.Path() + " is not a template: a copy made ahead would be stale");
  copiesAhead_[&original].push_back(&CopyDormant(original));
}

size_t World::CopiesAhead(const Object& original) const {
  const auto found = copiesAhead_.find(&original);
  return found != copiesAhead_.end() ? found->second.size() : 0;
}

Object& World::TakeCopy(const Object& original) {
  const auto found = copiesAhead_.find(&original);
  if (found == copiesAhead_.end() || found->second.empty()) return CopyDormant(original);
  Object& copy = *found->second.back();
  found->second.pop_back();
  // The template may have been switched since, as a pool does around a clone.
  copy.activeSelf_ = original.activeSelf_;
  return copy;
}

void World::Awaken(const std::vector<Object*>& trees, Object* parent) {
  if (parent && parent->dormant_) throw std::logic_error(parent->Path() + " is a template and cannot take children");
  std::vector<Object*> objects;
  for (Object* tree : trees) {
    if (tree->parent_) std::erase(tree->parent_->children_, tree);
    // What is made under a parent on its way out must not outlive that parent's memory.
    const bool orphan = parent && parent->removing_;
    tree->parent_ = orphan ? nullptr : parent;
    if (orphan) tree->activeSelf_ = false, tree->Destroy();
    SiblingsOf(*tree).push_back(tree);
    CollectObjects(*tree, objects);
  }
  std::vector<Component*> components;
  for (Object* object : objects) {
    object->dormant_ = false;
    // `CollectObjects` lists parents before their children, so the parent's flag is settled
    // already: under an inactive one the result is false whatever `activeSelf_` says.
    object->active_ = object->activeSelf_ && (!object->parent_ || object->parent_->active_);
    for (const auto& component : object->components_) components.push_back(component.get());
  }
  // Two rounds, so that an `OnActivate` called from here finds the other components of the trees
  // created.
  for (Component* component : components) Create(*component);
  for (Component* component : components) Reconcile(*component);
}

Component& World::AddComponent(Object& object, const ComponentType& type) {
  if (!type.create) throw std::logic_error(std::string(type.name) + " is abstract");
  Component& component = *object.components_.emplace_back(type.create());
  component.object_ = &object;
  if (auto* layered = dynamic_cast<Layered*>(&component)) object.layered_.push_back(layered);
  if (auto* panel = dynamic_cast<Panel*>(&component)) object.panel_ = panel;
  if (!object.entityId().IsAlive()) component.Retire();
  // A live object's component gets its callbacks here; a dormant one's wait for `Awaken`.
  if (!object.dormant_) {
    Create(component);
    Reconcile(component);
  }
  return component;
}

void World::Create(Component& component) {
  // Leaves `created_` false, so that the component gets neither `OnActivate` nor `OnRemoved`
  // later.
  if (component.object_->removing_) return;
  Deliver(component, [&] { component.OnCreate(); });
  component.created_ = true;
}

void World::Move(Object& object, Object* parent) {
  if (object.dormant_ || (parent && parent->dormant_)) throw std::logic_error("a template cannot be rearranged");
  if (parent && parent->removing_) return Remove(object);
  // `SiblingsOf` goes by the current parent, so the object has to leave the old list before
  // `parent_` changes.
  std::erase(SiblingsOf(object), &object);
  object.parent_ = parent;
  SiblingsOf(object).push_back(&object);
  RefreshActivity(object);
}

void World::UpdateFlags(Object& object, std::vector<Component*>& affected) {
  const bool active =
      object.activeSelf_ && !object.dormant_ && !object.removing_ && (!object.parent_ || object.parent_->active_);
  // An unchanged flag ends the descent, since nothing below can change through it. Switching off
  // an object under an inactive parent leaves `affected` empty.
  if (std::exchange(object.active_, active) == active) return;
  for (const auto& component : object.components_) affected.push_back(component.get());
  for (Object* child : object.children_) UpdateFlags(*child, affected);
}

// All flags change before the first callback runs. Each callback is then decided from the flags as they are at its
// turn, which keeps the calls paired whatever the earlier ones did.
void World::RefreshActivity(Object& object) {
  std::vector<Component*> affected;
  UpdateFlags(object, affected);
  if (!object.active_) {
    for (Component* component : affected) component->StopAllRoutines();
  }
  for (Component* component : affected) Reconcile(*component);
}

void World::Reconcile(Component& component) {
  const bool wanted = component.created_ && component.IsActiveAndEnabled();
  // Set before the callback, so that a nested call with the same outcome returns here.
  if (std::exchange(component.activated_, wanted) == wanted) return;
  const auto phases = component.componentType().phases;
  for (size_t phase = 0; phase < kFramePhaseCount; ++phase) {
    if (!phases[phase]) continue;
    if (wanted) {
      component.listIndex_[phase] = static_cast<uint32_t>(lists_[phase].size());
      lists_[phase].push_back(&component);
    } else {
      // The slot is emptied, not erased: a `RunPhase` in progress walks this list by index, and
      // the other components' `listIndex_` stay right.
      lists_[phase][component.listIndex_[phase]] = nullptr;
    }
  }
  // One that has begun is not queued again, so switching it off and on repeats `OnActivate` but
  // not `OnBegin`.
  if (wanted && !component.begun_) pendingBegin_.emplace_back(&component);
  Deliver(component, [&] { wanted ? component.OnActivate() : component.OnDeactivate(); });
}

void World::BeginPending() {
  // By index: an `OnBegin` may activate more.
  for (size_t i = 0; i < pendingBegin_.size(); ++i) {
    Component* component = pendingBegin_[i];
    // `activated_` is tested before `begun_` is set, so one switched off in the meantime keeps its
    // `OnBegin` for its next activation. One queued twice begins once.
    if (!component || !component->activated_ || std::exchange(component->begun_, true)) continue;
    Deliver(*component, [&] { component->OnBegin(); });
  }
  pendingBegin_.clear();
}

void World::RunPhase(FramePhase phase) {
  BeginPending();
  const auto index = static_cast<size_t>(phase);
  std::vector<Component*>& list = lists_[index];
  // `[A, null, C]` becomes `[A, C]`, and C's index goes from 2 to 1, since `Reconcile` empties the
  // slot that the index names.
  if (std::erase(list, nullptr) > 0) {
    for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex_[index] = static_cast<uint32_t>(i);
  }
  constexpr std::array kCalls = {&Component::OnFixedFrame, &Component::OnFrame, &Component::OnAnimate,
                                 &Component::OnLateFrame};
  // What is activated during the phase joins it on the next frame.
  for (size_t i = 0, count = list.size(); i < count; ++i) {
    if (Component* component = list[i]) Deliver(*component, [&] { (component->*kCalls[index])(); });
  }
}

void World::RemoveTrees(const std::vector<Object*>& trees) {
  std::vector<Object*> objects;
  for (Object* tree : trees) CollectObjects(*tree, objects);
  // Drops the objects that an earlier or enclosing removal has marked, so that each goes through
  // the steps below once.
  std::erase_if(objects, [](Object* object) { return std::exchange(object->removing_, true); });
  for (Object* tree : trees) RefreshActivity(*tree);

  std::vector<Component*> components;
  for (const Object* object : objects) {
    for (const auto& component : object->components_) components.push_back(component.get());
  }
  // Catches components whose flags a surrounding call has changed but not yet acted on, so that
  // their `OnDeactivate` comes before `OnRemoved`.
  for (Component* component : components) Reconcile(*component);
  for (Component* component : components) {
    if (component->created_) Deliver(*component, [&] { component->OnRemoved(); });
  }
  for (Object* object : objects) {
    object->doomed_ = true;
    object->Retire();
    for (const auto& component : object->components_) component->Retire();
  }
  for (Component* component : components) component->CancelCalls();
  for (Object* tree : trees) std::erase(SiblingsOf(*tree), tree);
  garbage_.insert(garbage_.end(), objects.begin(), objects.end());
}

void World::RemoveRoots(bool keptToo) {
  const auto leaving = [&] {
    // A copy, since `RemoveTrees` takes the trees out of `roots_` while going through them.
    std::vector<Object*> trees = roots_;
    std::erase_if(trees, [&](const Object* root) { return root->kept_ && !keptToo; });
    return trees;
  };
  // What the leaving objects create goes with them.
  for (auto trees = leaving(); !trees.empty(); trees = leaving()) RemoveTrees(trees);
}

void World::RemoveDoomed() {
  // By index, so that entries added during a removal are reached in the same pass.
  for (size_t i = 0; i < doomed_.size(); ++i) {
    if (Object* object = doomed_[i]) Remove(*object);
  }
  doomed_.clear();
}

void World::CollectGarbage() {
  while (!garbage_.empty()) {
    // The list is taken out first and the loop repeated, as a destructor may add garbage.
    // `extract` unlinks the object from the map before it is destroyed, so its destructor finds
    // `objects_` in order.
    for (const Object* object : std::exchange(garbage_, {})) objects_.extract(object);
  }
}

template <class Call>
void World::Broadcast(Call call) {
  std::vector<Component*> components;
  for (const Object* root : roots_) std::ranges::copy(root->ComponentsOfTree(), std::back_inserter(components));
  // Listed first because a callback may change the tree; one that an earlier callback deactivated
  // is passed over.
  for (Component* component : components) {
    if (component->activated_) Deliver(*component, [&] { call(*component); });
  }
}

void World::BroadcastPause(bool paused) {
  Broadcast([paused](Component& component) { component.OnApplicationPause(paused); });
}

void World::BroadcastFocus(bool focused) {
  Broadcast([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void World::BroadcastQuit() {
  Broadcast([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace engine
