#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/component_type.h"
#include "engine/scene/scheduler.h"

namespace engine {

/// Owns every object and makes every callback. For the engine's own use: the game goes through `Object`, `Component`
/// and `Scenes`.
class World {
 public:
  static World& Current();
  ~World();

  Scheduler scheduler;

  const std::vector<Object*>& roots() const { return roots_; }
  std::vector<Object*>& SiblingsOf(const Object& object) { return object.parent_ ? object.parent_->children_ : roots_; }
  size_t objectCount() const { return objects_.size(); }

  /// A dormant object is outside the scene and gets no callbacks: a template, or something still being put together.
  Object& MakeDormant(Object* dormantParent);
  Object& CopyDormant(const Object& original);
  /// Makes a dormant copy of a template now, for its next `Clone` to take rather than copy it then.
  void CopyAhead(const Object& original);
  /// The copies made ahead of that template and not yet taken.
  size_t CopiesAhead(const Object& original) const;
  /// A dormant copy of `original`: one made ahead, or a new one.
  Object& TakeCopy(const Object& original);
  /// Puts dormant trees into the scene: every `OnCreate`, then every `OnActivate`.
  void Awaken(const std::vector<Object*>& trees, Object* parent);

  Component& AddComponent(Object& object, const ComponentType& type);
  void Move(Object& object, Object* parent);
  void RefreshActivity(Object& object);
  /// Makes the call, if any, that brings a component's state in line with its switches.
  void Reconcile(Component& component);

  void RemoveAtEndOfFrame(Object& object) { doomed_.emplace_back(&object); }
  void Remove(Object& object) { RemoveTrees({&object}); }
  /// Removes the scene's objects, or those kept across scenes as well.
  void RemoveRoots(bool keptToo);

  void RunPhase(FramePhase phase);
  void RemoveDoomed();
  /// Frees what was removed. No callback may be under way.
  void CollectGarbage();

  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

 private:
  Object& CopyStructure(const Object& original, Object* parent, CloneMap& copies);
  void UpdateFlags(Object& object, std::vector<Component*>& affected);
  void Create(Component& component);
  void BeginPending();
  void RemoveTrees(const std::vector<Object*>& trees);
  template <class Call>
  void Broadcast(Call call);

  std::unordered_map<const Object*, std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  /// The active components that want each phase, in order of activation. One that leaves becomes a gap.
  std::array<std::vector<Component*>, kFramePhaseCount> lists_;
  std::vector<Ref<Component>> pendingBegin_;
  std::vector<Ref<Object>> doomed_;
  std::vector<Object*> garbage_;
  /// By template: dormant copies made ahead, taken last first.
  std::unordered_map<const Object*, std::vector<Object*>> copiesAhead_;
};

}  // namespace engine
